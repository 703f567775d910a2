/*
 * Draws whole frames and compares the finished pixels with colours worked out here in integer
 * arithmetic. The fixture loads a 4 x 4 image with two cuts into slot 4, and RunFrame submits a
 * background, a dimming layer and two sprites before it draws them. The tests change the layer
 * stack, or submit nothing, and read the last frame back. Blending is recomputed per channel by
 * Over, so an error of one step in a channel fails the exact comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw2d/ModalLayer.h"
#include "draw2d/RenderListFixture.h"
#include "draw2d/ScreenPart.h"

namespace {

using draw2d_test::CutFile;
using draw2d_test::RenderListTest;

std::uint32_t Channel(std::uint32_t colour, int shift) {
    return (colour >> shift) & 0xFF;
}

// round(x / 255), exactly.
std::uint32_t Divide255(std::uint32_t x) {
    // Adds one half before the division, with both sides doubled to stay in integers: 127 gives
    // 509 / 510 = 0 and 128 gives 511 / 510 = 1. As 255 is odd, no x lies exactly halfway.
    return (2 * x + 255) / 510;
}

// The source over the destination with the alpha: SRCALPHA, INVSRCALPHA.
std::uint32_t Over(std::uint32_t source, std::uint32_t destination, std::uint32_t alpha) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        out |=
            Divide255(Channel(source, shift) * alpha + Channel(destination, shift) * (255 - alpha))
            << shift;
    }
    return out;
}

// Opaque corners, then falling alphas; one fully transparent texel.
const test_images::Pixels kTexels = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,  //
    0x80FF8000, 0x40102030, 0x00FFFFFF, 0xC0808080,  //
    0xFF123456, 0x80654321, 0x20FFFF00, 0xFF00FFFF,  //
    0x01FFFFFF, 0xFE000000, 0x7F7F7F7F, 0xFF445566,
};

class SceneReadback : public RenderListTest {
protected:
    void SetUp() override {
        RenderListTest::SetUp();
        engine_.Folder().WriteHostFile(
            "sprite.png", test_images::WritePng(4, 4, kTexels, test_images::PngKind::kRgba));
        // Cut 0 is the whole image. Cut 1 is its middle 2 x 2 texels with offset (-1, -1), so
        // drawing it at (101, 101) fills the pixels from (100, 100).
        engine_.Folder().WriteHostFile("sprite.cut",
                                       CutFile({{0, 0, 4, 4, 0, 0}, {1, 1, 2, 2, -1, -1}}));
        ASSERT_EQ(list().LoadSlotTexture(4, "sprite.png"), 1);
        ASSERT_EQ(list().LoadCuts(4, "sprite.cut"), 1);
        ResetLayerStack();
    }

    // One frame as the game runs it: update, the objects' drawing, begin, draw all, end.
    const std::vector<std::uint32_t>& RunFrame(ModalLayer& layer) {
        // Has to come before the submissions: the update takes back the items of the previous
        // frame, and would drop these too if it ran after them.
        UpdateAll();
        // Direct3D 8 puts pixel centres at whole coordinates, so edges at -0.5 and 639.5 cover
        // exactly the columns 0 to 639. The zero colours are replaced by the colour argument.
        const ScreenVertex background[4] = {{-0.5f, -0.5f, 0, 1, 0, 0, 0},
                                            {639.5f, -0.5f, 0, 1, 0, 0, 0},
                                            {-0.5f, 479.5f, 0, 1, 0, 0, 0},
                                            {639.5f, 479.5f, 0, 1, 0, 0, 0}};
        part_.DrawVertexSprite(background, -1, kBackground, 1.0f, 0, 0);
        layer.DrawDim(1, 0, 0, 0, kDimAlpha);
        part_.DrawSprite(10, 20, 4, 0, 255, 0.5f);
        part_.DrawSprite(101, 101, 4, 1, kFadedAlpha, 0.25f);
        EXPECT_EQ(BeginFrame(0, 0, 0), 0);
        DrawAll();
        EndFrame();
        return engine_.Graphics().LastFrame();
    }

    static constexpr std::uint32_t kBackground = 0xFF336699u;
    static constexpr int kDimAlpha = 64;
    static constexpr int kFadedAlpha = 128;
    ScreenPart part_;
};

TEST_F(SceneReadback, TheSceneIsPixelExact) {
    ModalLayer layer;
    layer.Push();
    const std::vector<std::uint32_t>& frame = RunFrame(layer);
    ASSERT_EQ(frame.size(), 640u * 480u);

    // With alpha 64 the background 0xFF336699 becomes 0xFF264C73; its red, for example, is 51 *
    // 191 / 255 = 38.2, rounded to 38.
    const std::uint32_t dimmed = Over(0, kBackground, kDimAlpha);
    std::vector<std::uint32_t> expected(640 * 480, dimmed);
    auto at = [&](int x, int y) -> std::uint32_t& { return expected[y * 640 + x]; };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t texel = kTexels[y * 4 + x];
            at(10 + x, 20 + y) = Over(texel, dimmed, texel >> 24);
        }
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const std::uint32_t texel = kTexels[(1 + y) * 4 + 1 + x];
            // The texel's alpha is scaled by the sprite's and rounded before the blend, so there
            // are two roundings: 0x80 gives 128 * 128 / 255 = 64.25, hence 64.
            const std::uint32_t alpha = Divide255((texel >> 24) * kFadedAlpha);
            at(100 + x, 100 + y) = Over(texel, dimmed, alpha);
        }
    }
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The count rises only on a mismatch and covers them all, but only the first five are
            // printed.
            if (frame[y * 640 + x] != at(x, y) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << frame[y * 640 + x] << ", expected " << at(x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Only the dimming depends on being topmost; the sprites are still drawn, as the opaque red texel
// at (10, 20) shows.
TEST_F(SceneReadback, ALayerThatIsNotTopmostLeavesTheBackgroundUndimmed) {
    ModalLayer layer, top;
    layer.Push();
    top.Push();
    const std::vector<std::uint32_t>& frame = RunFrame(layer);
    ASSERT_EQ(frame.size(), 640u * 480u);
    EXPECT_EQ(frame[0], kBackground);
    EXPECT_EQ(frame[639 + 479 * 640], kBackground);
    EXPECT_EQ(frame[10 + 20 * 640], 0xFFFF0000u);
}

TEST_F(SceneReadback, TheNextFrameDrawsOnlyWhatWasSubmittedAgain) {
    ModalLayer layer;
    layer.Push();
    RunFrame(layer);
    UpdateAll();
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    DrawAll();
    EndFrame();
    for (std::uint32_t pixel : engine_.Graphics().LastFrame()) {
        ASSERT_EQ(pixel, 0xFF000000u);
    }
}

}  // namespace
