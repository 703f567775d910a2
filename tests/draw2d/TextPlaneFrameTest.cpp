// A text plane drawn with the game's gothic face through FreeType reaches the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "draw2d/Drawable.h"
#include "draw2d/RenderListFixture.h"
#include "draw2d/ScreenPart.h"
#include "gfx/Device.h"
#include "platform/glyphs/FreeTypeGlyphSource.h"
#include "shift_jis_texts.h"
#include "support/InstalledGlyphs.h"
#include "support/SjisLiteral.h"

namespace {

using draw2d_test::RenderListTest;

// The glyph source is a member, so it is installed before SetUp starts the device.
class TextPlaneFrame : public RenderListTest {
protected:
    test_support::InstalledGlyphs<platform::FreeTypeGlyphSource> glyphs_;
};

TEST_F(TextPlaneFrame, JapaneseTextIsDrawnCentredOnTheSprite) {
    // The plane's number is also its cut number in slot 0, which is why DrawSprite takes it below.
    // The cut's offset is half the size, (-240, -40), and puts the plane's corner at (80, 200).
    const int plane = list().AddTextPlane(0, 0, 0, 480, 80, 24, sjis::kFontGothic);
    const std::string text = "日本語の文字を描く。\n「ＭＳ ゴシック」、２４ピクセル"_sjis;
    list().SetTextPlaneText(0, plane, text.c_str(), 255, 255, 255, 0, 0, 0);
    UpdateAll();
    ScreenPart part;
    part.DrawSprite(320, 240, 0, plane, 255, 0.5f);
    ASSERT_EQ(BeginFrame(0, 0, 64), 0);
    DrawAll();
    EndFrame();
    const std::vector<std::uint32_t>& frame = engine_.Graphics().LastFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);

    // The plane covers (80, 200)-(560, 280); its two lines of 24-pixel glyphs are inked there
    // and nowhere else.
    int inside = 0;
    int outside = 0;
    int rowsInked = 0;
    for (int y = 0; y < 480; ++y) {
        bool inked = false;
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t pixel = frame[static_cast<std::size_t>(y) * 640 + x];
            // The clear colour has no red, so red above 0x80 picks out the white text and leaves
            // out the faint edges of the glyphs.
            const bool lit = (pixel >> 16 & 0xFF) > 0x80;
            const bool inPlane = x >= 80 && x < 560 && y >= 200 && y < 280;
            inside += lit && inPlane;
            outside += lit && !inPlane;
            inked = inked || lit;
        }
        // Counts a row once however many of its pixels are lit; two lines of height 24 span at
        // most 48 rows, of which 36 must have ink.
        rowsInked += inked;
    }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(rowsInked, 36) << "two lines of text";
    EXPECT_EQ(frame[0] & 0xFFFFFF, 0x000040u) << "the clear colour around it";

    // The frame is saved as a PNG only when the variable is set; a folder that cannot be written
    // to then fails the test.
    if (const char* folder = std::getenv("ENGINE_TEST_CAPTURE_DIR")) {
        const test_images::Bytes png =
            test_images::WritePng(640, 480, frame, test_images::PngKind::kRgb);
        FILE* file = std::fopen((std::string(folder) + "/text_plane.png").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
}

}  // namespace
