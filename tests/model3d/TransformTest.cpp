/*
 * Checks the matrices a Transform builds by pushing points through them or comparing them whole.
 * Position, scale and rotation go in through setters, World() or BillboardWorld() combines them,
 * and WorldMatrix() gives back the stored result. The last two tests start an engine device first,
 * because they go through the view and the device's world transform.
 */
#include "model3d/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gfx/DeviceTransforms.h"
#include "gfx/EngineDevice.h"

namespace {

using platform::D3DXMATRIX;
using platform::D3DXVECTOR3;
using platform::D3DXVECTOR4;

D3DXMATRIX Identity() {
    D3DXMATRIX identity;
    platform::D3DXMatrixIdentity(&identity);
    return identity;
}

// Treats the point as a row vector with w = 1, so the matrix's translation row counts and w comes
// back for checking.
D3DXVECTOR4 Transformed(const D3DXVECTOR3& point, const D3DXMATRIX& matrix) {
    D3DXVECTOR4 out;
    platform::D3DXVec3Transform(&out, &point, &matrix);
    return out;
}

TEST(Transforms, ResetThenWorldIsTheIdentity) {
    Transform transform;
    transform.SetPosition(5, 6, 7);
    transform.SetScale(2, 2, 2);
    transform.Reset();
    EXPECT_TRUE(transform.World() == Identity());
}

TEST(Transforms, WorldScalesRotatesThenTranslates) {
    Transform transform;
    transform.Reset();
    transform.SetPosition(10, 20, 0);
    transform.SetScale(2, 2, 1);
    EXPECT_TRUE(Transformed({1, 1, 0}, transform.World()) == (D3DXVECTOR4{12, 22, 0, 1}));

    // A quarter turn about z takes x to y: (1, 0, 0) scales to (2, 0, 0), turns to (0, 2, 0) and
    // moves to (10, 22, 0). The float cosine is not exactly 0, hence the tolerance.
    transform.SetRotationYawPitchRoll(0, 0, static_cast<float>(M_PI / 2));
    const D3DXVECTOR4 turned = Transformed({1, 0, 0}, transform.World());
    EXPECT_NEAR(turned.x, 10, 1e-5);
    EXPECT_NEAR(turned.y, 22, 1e-5);
    // Unequal scales: x is scaled by 2 before the quarter turn takes it to y (rotating first
    // would scale it by 3), and y by 3 before it turns to -x.
    transform.SetScale(2, 3, 1);
    const D3DXVECTOR4 x = Transformed({1, 0, 0}, transform.World());
    EXPECT_NEAR(x.x, 10, 1e-5);
    EXPECT_NEAR(x.y, 22, 1e-5);
    const D3DXVECTOR4 y = Transformed({0, 1, 0}, transform.World());
    EXPECT_NEAR(y.x, 7, 1e-5);
    EXPECT_NEAR(y.y, 20, 1e-5);
    EXPECT_TRUE(transform.WorldMatrix() == transform.World());
}

TEST(Transforms, RotationFromVectorsHasColumnsCrossUpDirection) {
    Transform transform;
    transform.Reset();
    // Lengths 2 and 3 show that both vectors are normalised; z cross y gives -x, hence the -1.
    transform.SetRotationFromVectors(0, 0, 2, 0, 3, 0);
    D3DXMATRIX expected;
    expected(0, 0) = -1;
    expected(1, 1) = 1;
    expected(2, 2) = 1;
    expected(3, 3) = 1;
    EXPECT_TRUE(transform.Rotation() == expected);

    // Up is not made orthogonal to the direction.
    transform.SetRotationFromVectors(1, 0, 0, 1, 1, 0);
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(transform.Rotation()(0, 1), s, 1e-6);
    EXPECT_NEAR(transform.Rotation()(1, 1), s, 1e-6);
    // The raw product of (1, 0, 0) and (s, s, 0) is (0, 0, s), so 1 here means the cross column is
    // normalised too.
    EXPECT_NEAR(transform.Rotation()(2, 0), 1, 1e-6);  // c = d x u = (0, 0, 1)
}

TEST(Transforms, BillboardTurnsWithTheCamera) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    D3DXMATRIX view;
    platform::D3DXMatrixRotationYawPitchRoll(&view, static_cast<float>(M_PI / 2), 0, 0);
    view(3, 0) = 100;  // the view's translation plays no part
    SetView(view);
    Transform transform;
    transform.Reset();
    transform.SetPosition(1, 2, 3);
    const D3DXMATRIX& world = transform.BillboardWorld();
    // The object's x axis becomes the camera's x axis in the world.
    const D3DXVECTOR4 axis = Transformed({1, 0, 0}, world);
    // Subtracting the transformed origin leaves only the rotation. The inverse turns x to +z,
    // where the view itself would give -z, so the two cannot be confused.
    const D3DXVECTOR4 expected = Transformed({1, 0, 0}, *GetInverseView());
    const D3DXVECTOR4 origin = Transformed({0, 0, 0}, *GetInverseView());
    EXPECT_NEAR(axis.x - 1, expected.x - origin.x, 1e-5);
    EXPECT_NEAR(axis.y - 2, expected.y - origin.y, 1e-5);
    EXPECT_NEAR(axis.z - 3, expected.z - origin.z, 1e-5);
    EXPECT_TRUE(Transformed({0, 0, 0}, world) == (D3DXVECTOR4{1, 2, 3, 1}));
}

TEST(Transforms, ApplyWorldSendsTheStoredMatrix) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    Transform& shared = GetSharedTransform();
    shared.Reset();
    shared.SetPosition(4, 5, 6);
    // Called for its effect: it refreshes the stored matrix that ApplyWorld sends.
    shared.World();
    shared.ApplyWorld();
    platform::D3DMATRIX onDevice;
    GetDevice()->GetTransform(platform::D3DTS_WORLD, &onDevice);
    EXPECT_TRUE(D3DXMATRIX(onDevice) == shared.WorldMatrix());
}

}  // namespace
