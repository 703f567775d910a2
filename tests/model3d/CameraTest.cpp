/*
 * Checks cameras on a running engine device. A camera is created as an integer handle, looked up
 * by it, given position, direction and up, and turned into a stored view matrix by UpdateView.
 * SetCurrentCamera then hands that matrix to the device, where the tests read it back. Each test
 * starts its own engine, so the first handle can be expected to be 0. The last test reads the
 * lighting switch back in the same way.
 */
#include "model3d/Camera.h"

#include <gtest/gtest.h>

#include "gfx/DeviceTransforms.h"
#include "gfx/EngineDevice.h"
#include "model3d/Lighting.h"

namespace {

using platform::D3DXMATRIX;
using platform::D3DXVECTOR3;
using platform::D3DXVECTOR4;

class Cameras : public ::testing::Test {
protected:
    void SetUp() override { engine_.StartOrFail(); }

    D3DXMATRIX DeviceView() {
        platform::D3DMATRIX view;
        GetDevice()->GetTransform(platform::D3DTS_VIEW, &view);
        return view;
    }

    gfx_test::EngineDevice engine_;
};

TEST_F(Cameras, DirectionAndUpAreStoredNormalised) {
    Camera* camera = GetCamera(CreateCamera());
    ASSERT_NE(camera, nullptr);
    // Both inputs have length 5, so (0, 0, 5) becomes (0, 0, 1) and (0, -3, 4) becomes (0, -0.6,
    // 0.8).
    camera->SetDirection(0, 0, 5);
    camera->SetUp(0, -3, 4);
    EXPECT_TRUE(camera->Direction() == D3DXVECTOR3(0, 0, 1));
    EXPECT_TRUE(camera->Up() == D3DXVECTOR3(0, -0.6f, 0.8f));
    // A zero vector has no length to divide by; it must stay zero and not turn into NaN.
    camera->SetDirection(0, 0, 0);
    EXPECT_TRUE(camera->Direction() == D3DXVECTOR3(0, 0, 0));
}

TEST_F(Cameras, TheMainCameraLooksAtTheScreenCentre) {
    const int handle = CreateCamera();
    ASSERT_EQ(handle, 0);
    Camera* camera = GetCamera(handle);
    camera->SetPosition(320, 240, -1);
    camera->SetDirection(0, 0, 1);
    camera->SetUp(0, -1, 0);
    camera->UpdateView();
    D3DXMATRIX expected;
    // With direction +z and up -y, the right axis is up x direction = (-1, 0, 0), hence the two -1
    // entries. The last row is minus the eye's dot product with each axis: 320, 240 and -(-1) = 1.
    expected(0, 0) = -1;
    expected(1, 1) = -1;
    expected(2, 2) = 1;
    expected(3, 0) = 320;
    expected(3, 1) = 240;
    expected(3, 2) = 1;
    expected(3, 3) = 1;
    EXPECT_TRUE(camera->View() == expected);

    SetCurrentCamera(handle);
    EXPECT_TRUE(DeviceView() == expected);
    EXPECT_TRUE(*GetView() == expected);
    // The screen centre lies one unit in front of the eye; the top-left corner is to the
    // camera's right and up, because up points to -y.
    D3DXVECTOR4 centre;
    const D3DXVECTOR3 point(320, 240, 0);
    platform::D3DXVec3Transform(&centre, &point, &camera->View());
    EXPECT_TRUE(centre == (D3DXVECTOR4{0, 0, 1, 1}));
}

TEST_F(Cameras, ViewChangesOnlyAtUpdateView) {
    Camera* camera = GetCamera(CreateCamera());
    camera->SetPosition(1, 2, 3);
    camera->SetDirection(0, 0, 1);
    camera->SetUp(0, 1, 0);
    camera->UpdateView();
    const D3DXMATRIX before = camera->View();
    camera->SetPosition(9, 9, 9);
    EXPECT_TRUE(camera->View() == before);
    D3DXMATRIX computed;
    camera->ComputeView(&computed);
    EXPECT_FALSE(computed == before);
}

TEST_F(Cameras, ABadHandleLeavesTheDevicesView) {
    D3DXMATRIX view;
    platform::D3DXMatrixTranslation(&view, 1, 2, 3);
    SetView(view);
    SetCurrentCamera(-1);
    // Handle 0 is just as bad as -1 here, because this test creates no camera.
    SetCurrentCamera(0);
    EXPECT_TRUE(DeviceView() == view);
    EXPECT_EQ(GetCamera(-1), nullptr);
    EXPECT_EQ(GetCamera(0), nullptr);
}

TEST_F(Cameras, DeleteAllCamerasRestartsAtZero) {
    CreateCamera();
    CreateCamera();
    DeleteAllCameras();
    EXPECT_EQ(GetCamera(1), nullptr);
    EXPECT_EQ(CreateCamera(), 0);
}

TEST_F(Cameras, DisableLightingSwitchesTheRenderState) {
    GetDevice()->SetRenderState(platform::D3DRS_LIGHTING, 1);
    DisableLighting();
    // Starts at the wrong value, so a read that writes nothing fails the test.
    std::uint32_t lighting = 1;
    GetDevice()->GetRenderState(platform::D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 0u);
}

}  // namespace
