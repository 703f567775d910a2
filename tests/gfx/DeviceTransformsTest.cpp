/*
 * Checks that the transform functions keep the engine's own matrices and the device's in step, and
 * that state tables reach the device in array order. SetupOrtho and SetView are each followed by a
 * look at the kept copy and at the one read back with GetTransform. The table test compares the
 * trace instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/DeviceTransforms.h"
#include "gfx/EngineDevice.h"
#include "gfx/RenderStates.h"

namespace {

using platform::D3DXMATRIX;
using platform::D3DXPLANE;

TEST(DeviceTransforms, OrthoScreenPlanesAndProjection) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    SetupOrtho(640, 480, 1, 2);
    const D3DXPLANE* planes = GetFrustumPlanes();
    // A plane is a, b, c, d. The side planes are zero at half the screen size, 640 / 2 = 320 and
    // 480 / 2 = 240, and positive inside: x + 320 is 0 at the left edge, x = -320.
    const std::vector<D3DXPLANE> expected = {{0, 0, 1, 1},    {0, 0, -1, 2},   {1, 0, 0, 320},
                                             {-1, 0, 0, 320}, {0, -1, 0, 240}, {0, 1, 0, 240}};
    EXPECT_EQ(std::vector<D3DXPLANE>(planes, planes + 6), expected);

    D3DXMATRIX ortho;
    platform::D3DXMatrixOrthoLH(&ortho, 640, 480, 1, 2);
    EXPECT_TRUE(*GetProjection() == ortho);
    platform::D3DMATRIX onDevice;
    GetDevice()->GetTransform(platform::D3DTS_PROJECTION, &onDevice);
    EXPECT_TRUE(D3DXMATRIX(onDevice) == ortho);
}

TEST(DeviceTransforms, ViewKeepsItsInverse) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    D3DXMATRIX view;
    platform::D3DXMatrixTranslation(&view, 10, -20, 5);
    SetView(view);
    EXPECT_TRUE(*GetView() == view);
    const D3DXMATRIX product = *GetView() * *GetInverseView();
    D3DXMATRIX identity;
    platform::D3DXMatrixIdentity(&identity);
    // Exact comparison works because a translation by whole numbers inverts without rounding. A
    // rotated view would need a tolerance.
    EXPECT_TRUE(product == identity);
    platform::D3DMATRIX onDevice;
    GetDevice()->GetTransform(platform::D3DTS_VIEW, &onDevice);
    EXPECT_TRUE(D3DXMATRIX(onDevice) == view);
}

TEST(RenderStateTables, AppliedInArrayOrder) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    engine.Trace();
    ApplyRenderStates(QuadAlphaStates);
    ApplyTextureStageStates(0, QuadStageStates);
    // A count of 0 or below applies nothing, so neither call adds a line to the expected trace.
    // Without a count, as above, the table is applied.
    ApplyRenderStates(QuadAddStates, 0);
    ApplyRenderStates(QuadAddStates, -1);
    EXPECT_EQ(
        engine.TraceLines(),
        (std::vector<std::string>{"SetRenderState 22 1", "SetRenderState 27 1",
                                  "SetRenderState 19 5", "SetRenderState 20 6",
                                  "SetTextureStageState 0 17 1", "SetTextureStageState 0 16 1",
                                  "SetTextureStageState 0 1 4", "SetTextureStageState 0 4 4"}));
}

}  // namespace
