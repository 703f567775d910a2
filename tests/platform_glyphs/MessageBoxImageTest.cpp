/*
 * Paints message boxes with the synthetic glyph source and checks the returned image: how the text
 * is broken into lines, how large the image is and where the ink lies. Each test opens a font from
 * a local source, passes it with the text to PaintMessageBox and inspects the result. The source
 * has to outlive the use of its font, which the tests never release themselves.
 */
#include "platform/MessageBoxImage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/glyphs/SyntheticGlyphSource.h"

namespace {

constexpr std::uint32_t kBackground = 0xFFF0F0F0;

// Counts the opaque black pixels over the full width of the rows from top up to, but not
// including, bottom. Pixels of other shades do not count as ink.
int InkInRows(const platform::MessageBoxImage& image, int top, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
            ink += image.pixels[static_cast<std::size_t>(y) * image.width + x] == 0xFF000000u;
        }
    }
    return ink;
}

TEST(MessageBoxImage, LinesBreakAtLineFeedsAndAtTheWidestText) {
    platform::SyntheticGlyphSource source;
    platform::GlyphFont& font =
        *source.OpenFont(platform::kMessageBoxFontHeight, "", false, false, false);
    // An empty line between two line feeds counts as a line. In the last case the 71 bytes pair up
    // as 17 times 88 88, once 88 9F and 17 times 9F 9F, which makes 35 characters and leaves one
    // 9F over.
    const struct {
        std::string text;
        int lines;
    } cases[] = {
        {"short", 1},
        {"one\n\nthree", 3},
        {std::string(70, 'x'), 1},  // 70 half-width characters of 8 pixels: 560
        {std::string(71, 'x'), 2},
        // 35 two-byte characters of 16 pixels fill the line; the lone lead byte after them
        // is left out, not drawn as an eight-pixel character on the next line.
        {std::string(35, '\x88') + std::string(36, '\x9F'), 1},
    };
    for (const auto& c : cases) {
        const platform::MessageBoxImage image = platform::PaintMessageBox(c.text, font);
        EXPECT_EQ(image.lines, c.lines) << c.text;
        // The image may be wider than the widest text by at most 32 pixels.
        EXPECT_LE(image.width, platform::kMessageBoxTextWidth + 32);
        EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height);
    }
}

TEST(MessageBoxImage, TheTextIsInkedAboveTheButton) {
    platform::SyntheticGlyphSource source;
    platform::GlyphFont& font =
        *source.OpenFont(platform::kMessageBoxFontHeight, "", false, false, false);
    const platform::MessageBoxImage image = platform::PaintMessageBox("\x83\x47\x83\x89", font);
    // The text is two two-byte characters, and the bound of 288 asks for more than a 12 x 12 block
    // of black pixels for each of them.
    EXPECT_GT(InkInRows(image, 0, image.button.top), 2 * 12 * 12);
    EXPECT_GT(InkInRows(image, image.button.top, image.button.bottom), 0) << "the OK label";
    // The first pixel is the top left corner, which neither the text nor the button may cover.
    EXPECT_EQ(image.pixels.front(), kBackground);
    EXPECT_LE(image.button.bottom, image.height);
    EXPECT_GE(image.button.left, 0);
    EXPECT_LE(image.button.right, image.width);
}

}  // namespace
