// Text drawn into textures through the glyph rasteriser, with the synthetic glyph source: at
// height 24 a one-byte character is a box 12 wide, a two-byte one 24 wide, both from the line's
// top down to the baseline 18 pixels below, at full coverage.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/EngineDevice.h"
#include "gfx/GlyphRasterizer.h"
#include "gfx/Texture.h"
#include "gfx/TextureText.h"
#include "gfx/Textures.h"
#include "platform/glyphs/SyntheticGlyphSource.h"
#include "support/InstalledGlyphs.h"

namespace {

// The synthetic glyphs reach three quarters of the height above the baseline, 24 * 3 / 4 = 18, so
// a box with kAscent as its vertical origin starts on the line's first pixel row.
constexpr int kHeight = 24;
constexpr int kAscent = 18;
// Opaque and unlike any text colour used here, so a pixel the text left alone can be told from one
// it wrote. Its alpha of 255 is not kMarkAlpha, so MarkAt passes over it.
constexpr std::uint32_t kPrefill = 0xFF102030;
// 'B' is drawn at level 40 (alpha 160), so it stands out from the full boxes beside it.
constexpr std::uint32_t kMarkAlpha = 160;

// A level is coverage with 64 as full, one byte per pixel. originY counts upwards from the
// baseline to the box's top, and the pen moves by advance whatever the box's width, so the tests
// can vary the two apart.
platform::SyntheticGlyphSource::Glyph Box(int width, int height, int originX, int originY,
                                          int advance, std::uint8_t level) {
    platform::SyntheticGlyphSource::Glyph glyph;
    glyph.metrics = platform::GlyphMetrics{width, height, originX, originY, advance, 0};
    glyph.levels.assign(static_cast<std::size_t>(width) * height, level);
    return glyph;
}

// Members are built in the order declared and destroyed in reverse: the glyph source comes after
// the engine's platform bundle is in place and goes before the engine puts the former bundle back.
class GlyphText : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.StartOrFail();
        glyphs().Define('B', Box(12, kAscent, 0, kAscent, 12, 40));
        handle_ = CreateTexture(TextureTypeA8R8G8B8, 256, 128, 0, platform::D3DPOOL_MANAGED);
        ASSERT_GE(handle_, 0);
    }

    // The rasteriser outlives the fixture, and its buffer keeps the size of the largest glyph
    // drawn. Without this, the 255-pixel glyphs of one test would spoil the exact buffer size
    // another expects.
    void TearDown() override { GetGlyphRasterizer().FreeBuffer(); }

    platform::SyntheticGlyphSource& glyphs() { return glyphs_.Glyphs(); }
    Texture& texture() { return *GetTexture(handle_); }

    void Prefill() {
        // The shifts bind tighter than the mask, so 0xFF102030 splits into red 0x10, green 0x20,
        // blue 0x30 and alpha 0xFF.
        FillTextureRect(handle_, 0, 0, 256, 128, kPrefill >> 16 & 0xFF, kPrefill >> 8 & 0xFF,
                        kPrefill & 0xFF, kPrefill >> 24);
    }

    void ClearTextureForCase() { FillTextureRect(handle_, 0, 0, 256, 128, 0, 0, 0, 0); }

    // The default limits of 1000 lie far outside the 256 x 128 texture, so neither wrapping nor
    // the height check acts unless a test passes its own. The text is white, which leaves alpha as
    // the sign of coverage.
    void Draw(const std::string& text, bool wrap, int maxWidth = 1000, int maxHeight = 1000,
              int height = kHeight) {
        if (wrap) {
            DrawTextIntoTexture(handle_, 0, 0, text.c_str(), maxWidth, maxHeight, 255, 255, 255,
                                height, "face", 0, 0, 0);
        } else {
            DrawTextLinesIntoTexture(handle_, 0, 0, text.c_str(), maxWidth, maxHeight, 255, 255,
                                     255, height, "face", 0, 0, 0);
        }
    }

    std::uint32_t Pixel(int x, int y) { return gfx_test::ArgbPixel(texture(), x, y); }
    std::uint32_t Alpha(int x, int y) { return Pixel(x, y) >> 24; }

    // The left edge of the 'B' on the row, or -1.
    int MarkAt(int row) {
        // Scanning from the left makes the first match the left edge of the box, which is where
        // the pen stood, because 'B' has a horizontal origin of 0.
        for (int x = 0; x < 256; ++x) {
            if (Alpha(x, row) == kMarkAlpha) {
                return x;
            }
        }
        return -1;
    }

    gfx_test::EngineDevice engine_;
    test_support::InstalledGlyphs<platform::SyntheticGlyphSource> glyphs_;
    int handle_ = -1;
};

TEST_F(GlyphText, CharactersAdvanceByTheirKind) {
    const struct {
        const char* label;
        // Literals are split before the B because a hex escape takes in every hex digit that
        // follows, and B is one.
        std::string text;
        int row;
        int x;
    } cases[] = {
        {"one-byte", "AB", 0, 12},
        {"space: half the height", "A B", 0, 24},
        {"ideographic space: the height",
         "A\x81\x40"
         "B",
         0, 36},
        {"line feed first", "\nB", kHeight, 0},
        {"line feed", "AA\nAB", kHeight, 12},
        {"two-byte from lead 0x82",
         "\x82\xA0"
         "B",
         0, 24},
        {"two-byte from lead 0x9F",
         "\x9F\x40"
         "B",
         0, 24},
        {"two-byte from lead 0xE0",
         "\xE0\x40"
         "B",
         0, 24},
        {"two-byte from lead 0xFC",
         "\xFC\x40"
         "B",
         0, 24},
        {"half-width kana are one byte",
         "\xB1\xDF"
         "B",
         0, 24},
        {"0xA0 and 0xFD are one byte",
         "\xA0\xFD"
         "B",
         0, 24},
        {"a trail byte 0x5C is no character",
         "\x95\x5C"
         "B",
         0, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A 'B' left by the case before could lie further left than the new one and be found
        // first, for example at 12 when 24 is expected.
        ClearTextureForCase();
        Draw(c.text, false);
        EXPECT_EQ(MarkAt(c.row), c.x);
    }
}

TEST_F(GlyphText, DrawTextWrapsPastTheWidthAndDrawTextLinesDoesNot) {
    // Four full-width boxes, then B: after the fourth the pen stands at 96, and 96 + 24 > 100.
    const std::string text =
        "\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
        "B";
    Draw(text, true, 100);
    EXPECT_EQ(MarkAt(0), -1);
    EXPECT_EQ(MarkAt(kHeight), 0);
    EXPECT_EQ(Alpha(72, 0), 255u) << "the glyph that passes the width stays on its line";

    // The wrapped 'B' still stands at the start of the second line; left there, it would make the
    // check for an empty second row fail.
    ClearTextureForCase();
    Draw(text, false, 100);
    EXPECT_EQ(MarkAt(0), 96);
    EXPECT_EQ(MarkAt(kHeight), -1);
}

// A pen left at 76 by width 100 and height 24 still fits the next character (76 + 24 = 100);
// at 77 the next character starts the next line.
TEST_F(GlyphText, TheWrapComesWhenThePenPassesTheWidthLessTheHeight) {
    const struct {
        char glyph;
        int advance;
        int row;
        int x;
    } cases[] = {{'s', 76, 0, 76}, {'t', 77, kHeight, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.advance);
        // The box is one pixel wide, so only the advance can bring the pen to 76 or 77.
        glyphs().Define(c.glyph, Box(1, kAscent, 0, kAscent, c.advance, 255));
        ClearTextureForCase();
        Draw(std::string(1, c.glyph) + "B", true, 100);
        EXPECT_EQ(MarkAt(c.row), c.x);
    }
}

TEST_F(GlyphText, DrawingStopsOnTheFirstLineBelowTheHeight) {
    // Level 20 gives alpha 80, which MarkAt does not take for a 'B'.
    glyphs().Define('C', Box(12, kAscent, 0, kAscent, 12, 20));
    for (const bool wrap : {false, true}) {
        ClearTextureForCase();
        // Lines start at 0, 24 and 48. With a height of 30 the second is drawn, since 24 does not
        // pass 30, and the third is not.
        Draw("A\nB\nC", wrap, 1000, 30);
        EXPECT_EQ(MarkAt(kHeight), 0) << "a line starting above the height is drawn";
        EXPECT_EQ(Alpha(0, kHeight + kAscent - 1), kMarkAlpha) << "whole, even below it";
        EXPECT_EQ(Alpha(0, 2 * kHeight), 0u) << "the line below is not drawn";

        // A height of exactly three lines: the fourth line starts at the height, still drawn.
        ClearTextureForCase();
        Draw("A\nA\nA\nB", wrap, 1000, 3 * kHeight);
        EXPECT_EQ(MarkAt(3 * kHeight), 0) << "the line at the height is drawn";
    }
}

TEST_F(GlyphText, LevelsBecomeAlphasAndEveryBoxPixelIsWritten) {
    platform::SyntheticGlyphSource::Glyph levels = Box(4, 1, 0, kAscent, 12, 0);
    // Alpha is four times the level, held to 255: 40 gives 160, 63 gives 252, and 64 gives 255
    // rather than 256.
    levels.levels = {0, 40, 63, 64};
    glyphs().Define('L', levels);
    Prefill();
    Draw("L", false);
    EXPECT_EQ(Pixel(0, 0), 0x00FFFFFFu) << "coverage 0 replaces the pixel below";
    EXPECT_EQ(Alpha(1, 0), 160u);
    EXPECT_EQ(Alpha(2, 0), 252u);
    EXPECT_EQ(Pixel(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(4, 0), kPrefill) << "outside the box";

    // One bit of alpha: any coverage is opaque.
    const int oneBit = CreateTexture(TextureTypeA1R5G5B5, 16, 16, 0, platform::D3DPOOL_MANAGED);
    ASSERT_GE(oneBit, 0);
    DrawTextLinesIntoTexture(oneBit, 0, 0, "L", 100, 100, 255, 255, 255, kHeight, "face", 0, 0, 0);
    int pitch = 0;
    const std::uint8_t* bits = GetTexture(oneBit)->Lock(&pitch);
    // Without coverage the whole 16-bit pixel is zero, colour bits included, although the text is
    // white; the level 40 beside it sets the alpha bit and all fifteen colour bits.
    EXPECT_EQ(bits[0] | bits[1] << 8, 0);
    EXPECT_EQ(bits[2] | bits[3] << 8, 0xFFFF);
    GetTexture(oneBit)->Unlock();
}

TEST_F(GlyphText, TheGlyphOriginPlacesTheBox) {
    // The top row is the ascent less the vertical origin, 18 - 14 = 4, so the box covers columns 5
    // to 7 and rows 4 to 5. The pixels checked are two of its corners and its neighbours to the
    // left, above and right.
    glyphs().Define('O', Box(3, 2, 5, kAscent - 4, 12, 64));
    Draw("O", false);
    EXPECT_EQ(Alpha(5, 4), 255u);
    EXPECT_EQ(Alpha(7, 5), 255u);
    EXPECT_EQ(Alpha(4, 4), 0u);
    EXPECT_EQ(Alpha(5, 3), 0u);
    EXPECT_EQ(Alpha(8, 4), 0u);
}

TEST_F(GlyphText, BlankAndMissingGlyphsWriteNothingAndStillAdvance) {
    glyphs().Define('Z', Box(5, 0, 0, 0, 7, 0));  // blank: no bitmap
    glyphs().Fail('E');
    // A two-byte character is looked up by one code with the lead byte in the high half.
    glyphs().Fail(0x82A0);
    const struct {
        const char* label;
        std::string text;
        int x;
    } cases[] = {
        {"blank glyph: its own advance", "ZB", 7},
        {"missing one-byte glyph: half the height", "EB", 12},
        {"missing two-byte glyph: the height",
         "\x82\xA0"
         "B",
         24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Prefill();
        Draw(c.text, false);
        EXPECT_EQ(Pixel(0, 0), kPrefill);
        EXPECT_EQ(MarkAt(0), c.x);
    }
}

TEST_F(GlyphText, ATextEndsAtALeadByteBeforeTheTerminator) {
    Prefill();
    // The lead byte has only the terminator after it. Taking that as a trail byte would carry the
    // reading past the end of the string, so the text ends there and only the 'B' is drawn.
    Draw("B\x82", false);
    EXPECT_EQ(MarkAt(0), 0);
    EXPECT_EQ(Pixel(12, 0), kPrefill);
    EXPECT_EQ(glyphs().GlyphsDrawn(), 1);
}

TEST_F(GlyphText, NothingIsDrawnForAnEmptyTextABadHandleOrNoGlyphSource) {
    Prefill();
    Draw("", false);
    DrawTextIntoTexture(handle_, 0, 0, nullptr, 100, 100, 0, 0, 0, kHeight, "face", 0, 0, 0);
    DrawTextIntoTexture(-1, 0, 0, "B", 100, 100, 0, 0, 0, kHeight, "face", 0, 0, 0);
    DrawTextLinesIntoTexture(9999, 0, 0, "B", 100, 100, 0, 0, 0, kHeight, "face", 0, 0, 0);
    EXPECT_EQ(Pixel(0, 0), kPrefill);
    EXPECT_EQ(glyphs().GlyphsDrawn(), 0);

    // This comes after the count of drawn glyphs is checked, as every later draw runs without a
    // source. The fixture's engine puts the earlier bundle back when it ends.
    platform::Platform bundle = platform::Current();
    bundle.glyphs = nullptr;
    platform::Install(bundle);
    Draw("B", false);
    EXPECT_EQ(Pixel(0, 0), kPrefill);
}

TEST_F(GlyphText, FontHeightsAreClampedAndStylesPassedOn) {
    const struct {
        // Heights are held to the range 1 to 255, so zero and negative values become 1.
        int given;
        int used;
    } cases[] = {{24, 24}, {0, 1}, {-7, 1}, {255, 255}, {1000, 255}, {INT_MIN, 1}};
    for (const auto& c : cases) {
        DrawTextLinesIntoTexture(handle_, 0, 0, "A", 100, 100, 0, 0, 0, c.given, "face", 1, 0, 1);
        // Taking the last element of an empty list would be undefined, so the test stops here if
        // no request was made.
        ASSERT_FALSE(glyphs().Requests().empty());
        const auto& request = glyphs().Requests().back();
        EXPECT_EQ(request.height, c.used) << c.given;
        EXPECT_EQ(request.face, "face");
        EXPECT_TRUE(request.italic);
        EXPECT_FALSE(request.underline);
        EXPECT_TRUE(request.strikeOut);
    }
    // The clamped height also spaces the text: a space is 255 / 2 pixels. (At 255 the
    // synthetic ascent is 192: this B starts at the line's top.)
    ClearTextureForCase();
    // The fixture's 'B' has its top 18 above the baseline, which at this height is row 192 - 18 =
    // 174, below the texture's 128 rows. An origin of 192 brings it to row 0.
    glyphs().Define('B', Box(12, 4, 0, 192, 12, 40));
    Draw(" B", false, 1000, 1000, 100000);
    EXPECT_EQ(MarkAt(0), 127);
}

TEST_F(GlyphText, TheGlyphBufferGrowsToTheLargestGlyphOnly) {
    // The buffer holds one byte per pixel: 24 * 18 = 432 here, while the one-byte glyph needs only
    // 216 and leaves the size as it is.
    Draw("\x82\xA0", false);  // 24 x 18
    const std::uint32_t large = GetGlyphRasterizer().GlyphBufferSize();
    EXPECT_EQ(large, 24u * kAscent);
    Draw("A", false);  // 12 x 18
    EXPECT_EQ(GetGlyphRasterizer().GlyphBufferSize(), large);
}

}  // namespace
