/*
 * Checks that animation files load or are refused as a whole, and that the loaded keys turn into
 * the right poses, skin matrices and node lookups. Each test describes a file in memory, writes it
 * to a temporary folder and loads it from there. For matrices the order is to set the skin world
 * and view, pick a pose with SetFrame or Interpolate, and then call BuildBoneMatrices, which
 * combines all of these. The two-level test computes its expected matrices separately, in double
 * precision and from angles, so that it shares no arithmetic with the code under test.
 */
#include "model3d/Animation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "model3d/AnimationFileWriter.h"
#include "model3d/SkinShaders.h"
#include "support/TempProgramFolder.h"

namespace {

using model3d_test::AnimationFile;
using model3d_test::Identity;
using model3d_test::Key;
using model3d_test::Node;
using model3d_test::NodeRecord;
using model3d_test::OneBoneFile;
using platform::D3DXMATRIX;

// Both helpers overwrite the same a.anm, so a test can load several files in turn, into one
// animation or into different ones. LoadBytes takes raw bytes for files that are cut short or
// altered after writing.
class Animations : public ::testing::Test {
protected:
    int LoadFile(const AnimationFile& file, Animation& animation) {
        folder_.WriteHostFile("a.anm", model3d_test::Write(file));
        return animation.Load("a.anm");
    }
    int LoadBytes(const std::vector<std::uint8_t>& bytes, Animation& animation) {
        folder_.WriteHostFile("a.anm", bytes);
        return animation.Load("a.anm");
    }

    test_support::TempProgramFolder folder_;
};

TEST_F(Animations, TheOneBoneFileLoadsAndAWrongBoneCountIsRefused) {
    Animation animation;
    ASSERT_EQ(LoadFile(OneBoneFile(), animation), 1);
    EXPECT_EQ(animation.FrameCount(), 2u);
    EXPECT_EQ(animation.BoneCount(), 1u);
    EXPECT_EQ(animation.SkinCount(), 1u);
    EXPECT_EQ(animation.Reserved(), 0x12345678u);
    EXPECT_EQ(animation.Root().Name(), "root");
    EXPECT_EQ(animation.Root().SkinIndex(), 0);

    // Four keys match 2 frames x 2 bones, so the key count agrees with the header. What remains
    // wrong is the tree, which still holds a single node for two declared bones.
    AnimationFile twoBones = OneBoneFile();
    twoBones.bones = 2;
    twoBones.keys.resize(4, Key());
    Animation other;
    EXPECT_EQ(LoadFile(twoBones, other), 0);
    EXPECT_EQ(other.BoneCount(), 0u);
}

TEST_F(Animations, MalformedFilesLeaveTheAnimationAsItWas) {
    const auto withFile = [](auto change) {
        AnimationFile file = OneBoneFile();
        change(file);
        return model3d_test::Write(file);
    };
    std::vector<std::uint8_t> wholeFile = model3d_test::Write(OneBoneFile());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Large counts also probe 32-bit sizes: 0x04000000 offset matrices of 64 bytes each come to
    // exactly 2^32, which would wrap to 0 and seem to fit.
    std::vector<Case> cases = {
        {"another signature",
         [&] {
             // A copy, because later cases cut their bytes from the unchanged file.
             auto b = wholeFile;
             b[0] = 'X';
             return b;
         }()},
        {"a short header", {wholeFile.begin(), wholeFile.begin() + 28}},
        {"offset matrices beyond the end",
         withFile([](AnimationFile& f) { f.skins = 0x04000000u; })},
        {"the last key cut short", {wholeFile.begin(), wholeFile.end() - 1}},
        {"more frames than keys", withFile([](AnimationFile& f) { f.frames = 3; })},
        {"frames times bones beyond 32 bits", withFile([](AnimationFile& f) {
             // 0x80000000 x 2 is 2^32, which wraps to 0 in 32 bits, so a narrow product would ask
             // for no keys at all. The added child keeps the tree in line with two bones.
             f.frames = 0x80000000u;
             f.bones = 2;
             f.root.children = {Node(1, -1, "b")};
         })},
        {"a name of 256 bytes", withFile([](AnimationFile& f) { f.root.name.assign(256, 'n'); })},
        {"a name length beyond the file",
         withFile([](AnimationFile& f) { f.root.declaredNameLength = 0x7FFFFFF0u; })},
        {"a matrix index not below B", withFile([](AnimationFile& f) { f.root.matrixIndex = 1; })},
        {"a skin index not below M", withFile([](AnimationFile& f) { f.root.skinIndex = 1; })},
        {"a skin index below -1", withFile([](AnimationFile& f) { f.root.skinIndex = -2; })},
        {"more children than nodes",
         withFile([](AnimationFile& f) { f.root.declaredChildren = 0x40000000u; })},
        {"more children than the file has bytes for", withFile([](AnimationFile& f) {
             // One root plus 0x40000000 children equals the declared bone count, so comparing
             // children with bones finds nothing wrong. Only the bytes left in the file show that
             // the children cannot be there.
             f.bones = 0x40000001u;
             f.root.declaredChildren = 0x40000000u;
         })},
        {"no bones", withFile([](AnimationFile& f) {
             f.bones = 0;
             f.keys.clear();
         })},
        {"a tree deeper than any skeleton", withFile([](AnimationFile& f) {
             // A single chain of 300 nodes with valid indices and 2 x 300 keys, so counts and
             // sizes agree and the depth is what gets it refused.
             f.bones = 300;
             NodeRecord* node = &f.root;
             for (std::uint32_t i = 1; i < 300; ++i) {
                 node->children = {Node(i, -1, "d")};
                 // The pointer stays valid because a node's children are not changed again once
                 // the walk has moved into them.
                 node = &node->children[0];
             }
             f.keys.assign(2 * 300, Key());
         })},
    };
    for (const Case& c : cases) {
        Animation animation;
        ASSERT_EQ(LoadFile(OneBoneFile(), animation), 1);
        // Frame 1 has x = 10 and frame 0 has x = 0, so a failed load that reset the pose, and not
        // just one that replaced the keys, would show in the translation below.
        animation.SetFrame(1);
        EXPECT_EQ(LoadBytes(c.bytes, animation), 0) << c.what;
        EXPECT_EQ(animation.FrameCount(), 2u) << c.what;
        EXPECT_EQ(animation.BoneCount(), 1u) << c.what;
        EXPECT_EQ(animation.Root().Name(), "root") << c.what;
        ASSERT_EQ(animation.Pose().size(), 1u) << c.what;
        EXPECT_EQ(animation.Pose()[0].translation.x, 10.0f) << c.what;
    }
    Animation animation;
    EXPECT_EQ(animation.Load("missing.anm"), 0);
}

TEST_F(Animations, NamesStopAtAnEmbeddedZero) {
    // The explicit length 8 keeps the zero and the letters after it in the string, and the loaded
    // name must be "hip". For the empty name, find returns npos and substr yields the empty
    // string.
    for (const std::string& name : {std::string("hip\0bone", 8), std::string()}) {
        AnimationFile file = OneBoneFile();
        file.root.name = name;
        Animation animation;
        ASSERT_EQ(LoadFile(file, animation), 1);
        EXPECT_EQ(animation.Root().Name(), name.substr(0, name.find('\0')));
    }
}

TEST_F(Animations, FramesAndInterpolation) {
    Animation animation;
    ASSERT_EQ(LoadFile(OneBoneFile(), animation), 1);
    // Halfway between x = 0 and x = 10. The values are exact in float, so the vectors can be
    // compared for equality.
    animation.Interpolate(0, 1, 0.5f);
    EXPECT_TRUE(animation.Pose()[0].translation == platform::D3DXVECTOR3(5, 0, 0));
    animation.Interpolate(0, 1, 1.0f);
    EXPECT_TRUE(animation.Pose()[0].translation == platform::D3DXVECTOR3(10, 0, 0));
    animation.SetFrame(0);
    EXPECT_TRUE(animation.Pose()[0].translation == platform::D3DXVECTOR3(0, 0, 0));
    animation.SetFrame(2);  // beyond the file: the pose stays
    // Frame 5 does not exist. One missing frame is enough for the call to leave the pose alone,
    // even though frame 0 is valid.
    animation.Interpolate(0, 5, 0.5f);
    EXPECT_TRUE(animation.Pose()[0].translation == platform::D3DXVECTOR3(0, 0, 0));
}

TEST_F(Animations, SkinMatricesCombineOffsetBonesParentsWorldAndView) {
    Animation animation;
    ASSERT_EQ(LoadFile(OneBoneFile(), animation), 1);
    // World and view are set through free functions rather than on the animation, so each matrix
    // test sets both before building and does not depend on what an earlier test left.
    SetSkinWorld(Identity());
    SetSkinView(Identity());
    animation.SetFrame(0);
    animation.BuildBoneMatrices();
    EXPECT_TRUE(animation.SkinMatrices()[0] == Identity());

    // A child bone under the root: its skin matrix is offset x own bone x root bone x world x
    // view, each a translation here.
    AnimationFile file = OneBoneFile();
    file.bones = 2;
    file.skins = 2;
    D3DXMATRIX offset;
    platform::D3DXMatrixTranslation(&offset, 0, 0, -1);
    // One offset per skin, picked by a node's skin index: the root uses the identity, the child
    // the shift of -1 along z.
    file.offsets = {Identity(), offset};
    file.root.children = {Node(1, 1, "child")};
    // Keys run frame by frame, and by bone within a frame: the first two are the root and child in
    // frame 0, the last two belong to frame 1.
    file.keys = {Key(1, 0, 0), Key(0, 2, 0), Key(), Key()};
    ASSERT_EQ(LoadFile(file, animation), 1);
    D3DXMATRIX world, view;
    platform::D3DXMatrixTranslation(&world, 100, 0, 0);
    platform::D3DXMatrixTranslation(&view, 0, 0, 50);
    SetSkinWorld(world);
    SetSkinView(view);
    animation.SetFrame(0);
    animation.BuildBoneMatrices();
    D3DXMATRIX expected;
    // The translations add up: x is 1 from the root plus 100 from the world, y is 2 from the
    // child, and z is -1 from the offset plus 50 from the view.
    platform::D3DXMatrixTranslation(&expected, 101, 2, 49);
    EXPECT_TRUE(animation.SkinMatrices()[1] == expected);
    // The root takes nothing from its child, so y is 0, and its identity offset leaves z at 50.
    platform::D3DXMatrixTranslation(&expected, 101, 0, 50);
    EXPECT_TRUE(animation.SkinMatrices()[0] == expected);
}

// Row-vector 4 x 4 matrices in double precision, built from angles rather than quaternions.
using Matrix = std::array<std::array<double, 4>, 4>;

// With row vectors the left factor acts first, so Times(a, b) applies a and then b. The result
// starts zeroed because the inner loop adds to it.
Matrix Times(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 4; ++k) {
                out[r][c] += a[r][k] * b[k][c];
            }
        }
    }
    return out;
}

Matrix Scaled(double x, double y, double z) {
    return {{{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}}};
}

// A turn by degrees about z: x goes toward y.
Matrix TurnedAboutZ(double degrees) {
    const double a = degrees * M_PI / 180;
    return {{{std::cos(a), std::sin(a), 0, 0},
             {-std::sin(a), std::cos(a), 0, 0},
             {0, 0, 1, 0},
             {0, 0, 0, 1}}};
}

// The translation sits in the last row, as row vectors need.
Matrix Moved(double x, double y, double z) {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

// One bone's key: a turn about z, a scale and a translation.
struct BoneKey {
    double degrees;
    double scale[3];
    double move[3];
};

AnimKey KeyOf(const BoneKey& bone) {
    // A quaternion holds half the angle, hence 360 and not 180: a turn of 90 degrees gives z = w =
    // 0.7071, with x and y zero for the z axis.
    const double half = bone.degrees * M_PI / 360;
    AnimKey key;
    key.rotation = {0, 0, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))};
    key.scale = {static_cast<float>(bone.scale[0]), static_cast<float>(bone.scale[1]),
                 static_cast<float>(bone.scale[2])};
    key.translation = {static_cast<float>(bone.move[0]), static_cast<float>(bone.move[1]),
                       static_cast<float>(bone.move[2])};
    return key;
}

// The bone's matrix between two keys: scaled, then turned, then moved, each part blended.
Matrix BoneBetween(const BoneKey& a, const BoneKey& b, double t) {
    // Blending the angle evenly matches a spherical blend of the quaternions, since both keys turn
    // about the same axis and lie less than 180 degrees apart. A normalized straight blend would
    // give the root about 26.2 degrees instead of 27 at t = 0.3, which is beyond the tolerance of
    // ExpectNear.
    const auto lerp = [t](double from, double to) { return from + (to - from) * t; };
    return Times(
        Times(Scaled(lerp(a.scale[0], b.scale[0]), lerp(a.scale[1], b.scale[1]),
                     lerp(a.scale[2], b.scale[2])),
              TurnedAboutZ(lerp(a.degrees, b.degrees))),
        Moved(lerp(a.move[0], b.move[0]), lerp(a.move[1], b.move[1]), lerp(a.move[2], b.move[2])));
}

void ExpectNear(const D3DXMATRIX& actual, const Matrix& expected, const std::string& what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The tolerance covers the gap between the float results and the double expectations.
            EXPECT_NEAR(actual(r, c), expected[r][c], 1e-3)
                << what << " (" << r << ", " << c << ")";
        }
    }
}

// A root and its child, both turning, scaled unevenly and moving between two frames; the
// child feeds its skin matrix through an offset that moves and turns.
TEST_F(Animations, TwoLevelSkinMatricesBetweenTwoFrames) {
    const BoneKey root[2] = {{0, {2, 1, 1}, {1, 2, 3}}, {90, {1, 2, 1}, {3, 2, 1}}};
    const BoneKey tip[2] = {{90, {1, 3, 1}, {10, 0, 0}}, {30, {2, 1, 1}, {0, 10, 0}}};
    const Matrix offset = Times(Moved(-5, 0, 0), TurnedAboutZ(90));
    AnimationFile file;
    file.frames = 2;
    file.bones = 2;
    file.skins = 2;
    D3DXMATRIX tipOffset;
    // The same offset in float for the file, while the double version stays for the expected
    // product.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            tipOffset(r, c) = static_cast<float>(offset[r][c]);
        }
    }
    file.offsets = {Identity(), tipOffset};
    file.root = Node(0, 0, "root", {Node(1, 1, "tip")});
    file.keys = {KeyOf(root[0]), KeyOf(tip[0]), KeyOf(root[1]), KeyOf(tip[1])};
    Animation animation;
    ASSERT_EQ(LoadFile(file, animation), 1);
    D3DXMATRIX world, view;
    platform::D3DXMatrixTranslation(&world, 100, 0, 0);
    platform::D3DXMatrixTranslation(&view, 0, 0, 10);
    SetSkinWorld(world);
    SetSkinView(view);
    // World then view, a shift of (100, 0, 10). It enters only at the root; the tip gets it
    // through the root's matrix, so it is applied once.
    const Matrix parent = Times(Moved(100, 0, 0), Moved(0, 0, 10));

    // 0.0 and 1.0 check the two keys themselves. 0.3 is off centre, so swapped blend weights would
    // show: the root's x scale is 1.7 and its turn 27 degrees, the tip's turn 72.
    for (const double t : {0.0, 0.3, 1.0}) {
        const std::string what = "t = " + std::to_string(t);
        animation.Interpolate(0, 1, static_cast<float>(t));
        animation.BuildBoneMatrices();
        ASSERT_EQ(animation.SkinMatrices().size(), 2u);
        const Matrix rootCombined = Times(BoneBetween(root[0], root[1], t), parent);
        const Matrix tipCombined = Times(BoneBetween(tip[0], tip[1], t), rootCombined);
        // The root's offset is the identity, so its skin matrix equals its combined matrix and
        // needs no extra factor.
        ExpectNear(animation.SkinMatrices()[0], rootCombined, what + " root");
        ExpectNear(animation.SkinMatrices()[1], Times(offset, tipCombined), what + " tip");
    }
}

TEST_F(Animations, NodesAreFoundDepthFirst) {
    AnimationFile file = OneBoneFile();
    file.bones = 4;
    // Two nodes share the name "hand": id 2 below arm and id 3 directly below the root. Depth
    // first meets id 2 before id 3, while a search level by level would return id 3.
    file.root.children = {Node(1, -1, "arm", {Node(2, -1, "hand")}), Node(3, -1, "hand")};
    // 2 frames x 4 bones.
    file.keys.assign(8, Key());
    Animation animation;
    ASSERT_EQ(LoadFile(file, animation), 1);
    BoneNode* hand = animation.Root().FindByName("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->MatrixIndex(), 2);
    EXPECT_EQ(hand->Depth(), 2);
    ASSERT_NE(animation.Root().FindById(3), nullptr);
    EXPECT_EQ(animation.Root().FindById(3)->Depth(), 1);
    EXPECT_EQ(animation.Root().FindById(0), &animation.Root());
    EXPECT_EQ(animation.Root().FindByName("leg"), nullptr);
    // The ids run from 0 to 3, so 4 is the first one past the tree.
    EXPECT_EQ(animation.Root().FindById(4), nullptr);
}

TEST_F(Animations, ReleaseEmptiesEverything) {
    Animation animation;
    ASSERT_EQ(LoadFile(OneBoneFile(), animation), 1);
    // Released after a successful load, so the zeros below come from Release and not from an
    // animation that was never filled.
    animation.Release();
    EXPECT_EQ(animation.FrameCount(), 0u);
    EXPECT_EQ(animation.BoneCount(), 0u);
    EXPECT_TRUE(animation.SkinMatrices().empty());
    animation.BuildBoneMatrices();  // nothing to walk
}

}  // namespace
