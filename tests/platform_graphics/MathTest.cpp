// D3DX conventions: row vectors, left-handed, matrices stored row by row.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/graphics/D3DXMath.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// Compares element by element with an absolute tolerance and names the row and column that differ.
// The default suits values near 1; products of several matrices need a wider one.
void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance = 1e-5f) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << "element " << r << "," << c;
        }
    }
}

// Fills the matrix row by row, so a list reads as the matrix is written on paper: value 12 goes to
// row 3, column 0, where the translation is. Pass exactly 16 values, since the loop does not check
// the count.
D3DXMATRIX Rows(std::initializer_list<float> values) {
    D3DXMATRIX m;
    int i = 0;
    for (float v : values) {
        m.m[i / 4][i % 4] = v;
        ++i;
    }
    return m;
}

// The point is taken with w = 1, so the translation row applies, and the result is not divided by
// its w.
D3DXVECTOR4 Transform(float x, float y, float z, const D3DXMATRIX& m) {
    const D3DXVECTOR3 v(x, y, z);
    D3DXVECTOR4 out;
    D3DXVec3Transform(&out, &v, &m);
    return out;
}

TEST(Matrix, OrthoLHOfTheScreen) {
    D3DXMATRIX m;
    D3DXMatrixOrthoLH(&m, 640, 480, 1, 2);
    // Depth 1 to 2 maps to 0 to 1: the scale is 1 / (2 - 1) = 1 and the offset -1 / (2 - 1) = -1.
    // In the row-vector layout that offset sits in the last row.
    ExpectNear(m, Rows({2.0f / 640, 0, 0, 0, 0, 2.0f / 480, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1}));
}

TEST(Matrix, LookAtLHOfTheMainCamera) {
    // Eye (320, 240, -1) looking along +z with up (0, -1, 0).
    const D3DXVECTOR3 eye(320, 240, -1), at(320, 240, 0), up(0, -1, 0);
    D3DXMATRIX m;
    D3DXMatrixLookAtLH(&m, &eye, &at, &up);
    // The view axes are the columns. Forward is (0, 0, 1), right is up x forward = (-1, 0, 0), and
    // the third axis is (0, -1, 0). The last row holds the negated dot products of each axis with
    // the eye: 320, 240 and 1.
    ExpectNear(m, Rows({-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 320, 240, 1, 1}));
    const D3DXVECTOR4 seen = Transform(330, 250, 0.5f, m);
    EXPECT_NEAR(seen.x, -10, 1e-4);
    EXPECT_NEAR(seen.y, -10, 1e-4);
    EXPECT_NEAR(seen.z, 1.5f, 1e-6);
    EXPECT_EQ(seen.w, 1.0f);
}

TEST(Matrix, MultiplyAppliesTheLeftMatrixFirstAndMayAlias) {
    D3DXMATRIX scale, move, both;
    D3DXMatrixScaling(&scale, 2, 2, 1);
    D3DXMatrixTranslation(&move, 10, 20, 0);
    D3DXMatrixMultiply(&both, &scale, &move);
    // Scaling first gives 1 * 2 + 10 = 12 and 1 * 2 + 20 = 22. The other order would give 22 and
    // 42.
    const D3DXVECTOR4 p = Transform(1, 1, 0, both);
    EXPECT_EQ(p.x, 12.0f);
    EXPECT_EQ(p.y, 22.0f);
    // The output is also an input here, so the product must not be written over elements still to
    // be read. From this line on scale holds the combined matrix, which is why the next product
    // moves by 20 and 40.
    D3DXMatrixMultiply(&scale, &scale, &move);
    EXPECT_EQ(scale, both);
    EXPECT_EQ(scale * move, Rows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 20, 40, 0, 1}));
}

TEST(Matrix, InverseUndoesAndRefusesSingularMatrices) {
    // A fixed seed repeats the same matrices on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-3, 3);
    for (int round = 0; round < 20; ++round) {
        D3DXMATRIX rotation, move, m;
        D3DXMatrixRotationYawPitchRoll(&rotation, value(random), value(random), value(random));
        D3DXMatrixTranslation(&move, value(random), value(random), value(random));
        D3DXMatrixMultiply(&m, &rotation, &move);
        // A nonzero element in the last column means an inverse that assumes the column (0, 0, 0,
        // 1) would fail.
        m(0, 3) = value(random) * 0.1f;  // not affine either
        D3DXMATRIX inverse, product, identity;
        float determinant = 0;
        ASSERT_NE(D3DXMatrixInverse(&inverse, &determinant, &m), nullptr);
        EXPECT_NE(determinant, 0.0f);
        D3DXMatrixMultiply(&product, &m, &inverse);
        ExpectNear(product, *D3DXMatrixIdentity(&identity), 1e-4f);
    }
    // The second row is twice the first, so the determinant is 0. The output is filled with 9 and
    // the determinant set to 1 beforehand, to show that a refusal reports the determinant but
    // leaves the output matrix untouched.
    D3DXMATRIX singular = Rows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 0, 1});
    D3DXMATRIX out = Rows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    float determinant = 1;
    EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &singular), nullptr);
    EXPECT_EQ(determinant, 0.0f);
    EXPECT_EQ(out(0, 0), 9.0f);
}

TEST(Matrix, TransposeSwapsRowsAndColumns) {
    D3DXMATRIX m = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Done in place, so each pair has to be swapped rather than copied one way.
    D3DXMatrixTranspose(&m, &m);
    EXPECT_EQ(m, Rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
}

TEST(Matrix, YawPitchRollTurnsRollThenPitchThenYaw) {
    struct Case {
        float yaw, pitch, roll;
        D3DXVECTOR3 in, out;
    };
    const Case cases[] = {
        {kPi / 2, 0, 0, {1, 0, 0}, {0, 0, -1}},  // yaw about y
        {0, kPi / 2, 0, {0, 1, 0}, {0, 0, 1}},   // pitch about x
        {0, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},   // roll about z
        // Roll takes x to y, pitch takes y to z, yaw takes z to x.
        {kPi / 2, kPi / 2, kPi / 2, {1, 0, 0}, {1, 0, 0}},
    };
    // The single turns fix the direction of each angle, and the combined case fixes the order, as
    // another order would not bring x back to x.
    for (const Case& c : cases) {
        D3DXMATRIX m;
        D3DXMatrixRotationYawPitchRoll(&m, c.yaw, c.pitch, c.roll);
        const D3DXVECTOR4 p = Transform(c.in.x, c.in.y, c.in.z, m);
        EXPECT_NEAR(p.x, c.out.x, 1e-6) << c.yaw << " " << c.pitch << " " << c.roll;
        EXPECT_NEAR(p.y, c.out.y, 1e-6);
        EXPECT_NEAR(p.z, c.out.z, 1e-6);
    }
}

TEST(Quaternion, RotationMatchesTheAxisRotation) {
    // A quarter turn about z.
    const float s = std::sin(kPi / 4), c = std::cos(kPi / 4);
    const D3DXQUATERNION q{0, 0, s, c};
    D3DXMATRIX fromQuaternion, fromRoll;
    D3DXMatrixRotationQuaternion(&fromQuaternion, &q);
    D3DXMatrixRotationYawPitchRoll(&fromRoll, 0, 0, kPi / 2);
    ExpectNear(fromQuaternion, fromRoll);
    // An eighth turn about y, as yaw.
    const D3DXQUATERNION qy{0, std::sin(kPi / 8), 0, std::cos(kPi / 8)};
    D3DXMATRIX fromYaw;
    D3DXMatrixRotationQuaternion(&fromQuaternion, &qy);
    D3DXMatrixRotationYawPitchRoll(&fromYaw, kPi / 4, 0, 0);
    ExpectNear(fromQuaternion, fromYaw);
}

TEST(Quaternion, SlerpInterpolatesAlongTheShorterArc) {
    const D3DXQUATERNION identity{0, 0, 0, 1};
    const D3DXQUATERNION half{0, 0, 1, 0};  // half a turn about z
    const D3DXQUATERNION quarter{0, 0, std::sin(kPi / 4), std::cos(kPi / 4)};
    D3DXQUATERNION out;
    // The two inputs are perpendicular as four-vectors, and halfway between no turn and a half
    // turn lies the quarter turn.
    D3DXQuaternionSlerp(&out, &identity, &half, 0.5f);
    EXPECT_NEAR(out.z, quarter.z, 1e-6);
    EXPECT_NEAR(out.w, quarter.w, 1e-6);
    D3DXQuaternionSlerp(&out, &identity, &quarter, 0);
    EXPECT_EQ(out, identity);
    D3DXQuaternionSlerp(&out, &identity, &quarter, 1);
    EXPECT_NEAR(out.z, quarter.z, 1e-6);
    // -q is the same rotation: the shorter arc goes to it, not the long way round.
    const D3DXQUATERNION negated{0, 0, -quarter.z, -quarter.w};
    // The dot product of the inputs is negative, so one end has to be negated first. Half of the
    // quarter turn is an eighth, whose half angle is pi / 8.
    D3DXQuaternionSlerp(&out, &identity, &negated, 0.5f);
    EXPECT_NEAR(out.z, std::sin(kPi / 8), 1e-6);
    EXPECT_NEAR(out.w, std::cos(kPi / 8), 1e-6);
    // Nearly equal quaternions interpolate without dividing by a vanishing sine.
    const D3DXQUATERNION close{0, 0, 1e-5f, 1};
    D3DXQuaternionSlerp(&out, &identity, &close, 0.5f);
    EXPECT_TRUE(std::isfinite(out.w));
    EXPECT_NEAR(out.z, 0.5e-5f, 1e-9);
}

TEST(Vector, NormalizeAndTransform) {
    D3DXVECTOR3 v(0, 0, 5);
    D3DXVec3Normalize(&v, &v);
    EXPECT_EQ(v, D3DXVECTOR3(0, 0, 1));
    D3DXVECTOR3 zero;
    // A vector of length 0 has no direction and must stay zero instead of turning into NaN from a
    // division by its length.
    D3DXVec3Normalize(&zero, &zero);
    EXPECT_EQ(zero, D3DXVECTOR3(0, 0, 0));
    D3DXVECTOR3 cross;
    const D3DXVECTOR3 d(0, 0, 1), u(0, 1, 0);
    D3DXVec3Cross(&cross, &d, &u);
    // The order of the operands matters: z cross y is -x, while y cross z would be +x.
    EXPECT_EQ(cross, D3DXVECTOR3(-1, 0, 0));

    D3DXVECTOR4 w{3, 0, 4, 0};
    D3DXVec4Normalize(&w, &w);
    EXPECT_EQ(w, (D3DXVECTOR4{0.6f, 0, 0.8f, 0}));
    D3DXVECTOR4 none{};
    D3DXVec4Normalize(&none, &none);
    EXPECT_EQ(none, D3DXVECTOR4{});

    // The last column takes w from z, so w becomes 3, and the last row adds 5, 6 and 7 to give 6,
    // 8 and 10. The result is not divided by w, and input and output are the same vector.
    const D3DXMATRIX m = Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 5, 6, 7, 0});
    D3DXVECTOR4 p{1, 2, 3, 1};
    D3DXVec4Transform(&p, &p, &m);
    EXPECT_EQ(p, (D3DXVECTOR4{6, 8, 10, 3}));
}

}  // namespace
}  // namespace platform
