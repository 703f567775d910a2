// What the window submits to the render list: the opening fade, the two tints, the background
// images and their depths, and the shake that moves them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MessageWindowFixture.h"

namespace msgwin_test {
namespace {

struct Quad {
    int slot;
    std::uint32_t colour;
    float z;
    bool operator==(const Quad&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Quad& q) {
    return out << "{" << q.slot << ", " << std::hex << q.colour << std::dec << ", " << q.z << "}";
}

// This frame's quads whose top-left corner lies at (x, y): the whole-screen dims at (0, 0),
// the background images at (-0.5, -0.5) moved by the shake.
std::vector<Quad> QuadsAt(float x, float y) {
    RenderList& list = GetRenderList();
    std::vector<Quad> quads;
    for (int i = 0; i < list.ScreenQuadsTaken(); ++i) {
        const ScreenQuadItem& quad = list.ScreenQuad(i);
        const ScreenVertex& corner = quad.Vertices()[0];
        if (corner.x == x && corner.y == y) {
            quads.push_back({quad.TextureSlot(), corner.colour, corner.z});
        }
    }
    return quads;
}

std::vector<Quad> Dims() {
    return QuadsAt(0.0f, 0.0f);
}

constexpr float kFarDim = 0.0625f;
constexpr float kNearDim = 0.953125f;

// Eight frames from black to clear without the tints; then the page wait draws both tints.
TEST_F(MessageWindowTest, AReopenedWindowFadesInOverEightFramesAndThenDrawsItsTints) {
    BindSavedSets();
    WriteMessage("msg.bin", "result 2\n .word 0\n");
    CurrentNovelFileMgrInfo().PushFile()->Open("msg.bin");
    CurrentAVGVCPManager().AddBacklogEntry(0, -1, -1);
    SceneBlock& scene = CurrentAVGVCPManager().Scene();
    scene.backgroundId = -1;
    scene.tintValue[0] = 128 << 16;
    scene.tintRed[0] = 10;
    scene.tintGreen[0] = 20;
    scene.tintBlue[0] = 30;
    scene.tintValue[1] = 64 << 16;
    scene.tintRed[1] = 1;
    scene.tintGreen[1] = 2;
    scene.tintBlue[1] = 3;
    auto* owner = new ScriptTask(nullptr);
    owner->AttachAsRootFirst();
    auto* window = new MessageWindow(owner);
    window->Attach();
    window->BeginScripted();
    // 255 x (8 - k) / 8 in 16.16, the fraction dropped.
    const int alphas[] = {223, 191, 159, 127, 95, 63, 31, 0};
    for (const int alpha : alphas) {
        SCOPED_TRACE(alpha);
        Frame();
        const std::vector<Quad> fade = {{-1, std::uint32_t(alpha) << 24, kFarDim}};
        EXPECT_EQ(Dims(), fade);
    }
    Frame();
    ASSERT_EQ(window->Mode(), kModePageWait);
    EXPECT_EQ(Dims(), (std::vector<Quad>{{-1, 0x800A141Eu, kFarDim}, {-1, 0x40010203u, kNearDim}}));
}

// Ids 0 and 1 are texture slots 11 and 12, 2 black, 3 white; the next image stands behind.
TEST_F(MessageWindowTest, TheBackgroundDrawsTheCurrentImageAtItsAlphaBeforeTheNextOne) {
    struct Case {
        int current;
        int alpha;
        int next;
        std::vector<Quad> quads;
    };
    const Case cases[] = {
        {0, 128, -1, {{11, 0x80FFFFFFu, 0.9f}}},
        {1, 255, 0, {{12, 0xFFFFFFFFu, 0.9f}, {11, 0xFFFFFFFFu, 1.0f}}},
        {2, 64, 3, {{-1, 0x40000000u, 0.9f}, {-1, 0xFFFFFFFFu, 1.0f}}},
        {3, 16, 2, {{-1, 0x10FFFFFFu, 0.9f}, {-1, 0xFF000000u, 1.0f}}},
        {-1, 255, 4, {}},
    };
    Open(kPlainPages);
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        SceneBlock& scene = CurrentAVGVCPManager().Scene();
        scene.backgroundId = c.current;
        scene.backgroundAlpha = c.alpha << 16;
        scene.backgroundNextId = c.next;
        Frame();
        EXPECT_EQ(QuadsAt(-0.5f, -0.5f), c.quads);
    }
}

// From angle 30 by 60 degrees a frame, amplitudes 10 and 6 falling by 2.5 and 1.5: x is the
// cosine, y the sine, each of the amplitude before it falls; the last frame is at rest.
TEST_F(MessageWindowTest, AShakeMovesTheBackgroundByTheCosineAndSineOfFallingAmplitudes) {
    Open("showbg 0\n bgalpha 255\n result 2\n .word 0\n");
    Frame();
    SceneBlock& scene = CurrentAVGVCPManager().Scene();
    scene.shakeFramesLeft = 4;
    scene.shakeAngle = 30;
    scene.shakeAngleStep = 60;
    scene.shakeAmplitudeX = 10.0f;
    scene.shakeAmplitudeY = 6.0f;
    scene.shakeAmplitudeStepX = -2.5f;
    scene.shakeAmplitudeStepY = -1.5f;
    struct Offset {
        float x, y;
    };
    const Offset offsets[] = {{8.6602540f, 3.0f}, {0.0f, 4.5f}, {-4.3301270f, 1.5f}, {0, 0}};
    for (const Offset& expected : offsets) {
        SCOPED_TRACE(&expected - offsets);
        Frame();
        float x = 1.0f, y = 1.0f;
        CurrentAVGVCPManager().GetShakeOffset(&x, &y);
        EXPECT_NEAR(x, expected.x, 1e-4);
        EXPECT_NEAR(y, expected.y, 1e-4);
        EXPECT_EQ(QuadsAt(-0.5f + x, -0.5f + y).size(), 1u);
    }
    float x = 1.0f, y = 1.0f;
    CurrentAVGVCPManager().GetShakeOffset(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

}  // namespace
}  // namespace msgwin_test
