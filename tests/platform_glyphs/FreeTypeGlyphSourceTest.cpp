// The FreeType glyph source on the fonts of this machine (setup.sh installs the IPA fonts).
#include "platform/glyphs/FreeTypeGlyphSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "shift_jis_texts.h"

namespace {

// Codes are Shift_JIS values with the lead byte in the high byte: 0x82A0 stands for the bytes 0x82
// 0xA0. Single-byte characters are passed as their plain byte value, as 'A' and 0xB1 are further
// down.
constexpr std::uint32_t kHiraganaA = 0x82A0;  // あ
constexpr std::uint32_t kIdeograph = 0x8E9A;  // 字

// The size starts as the error value and the levels stay empty unless there is a bitmap to fetch,
// so an error and a blank glyph differ only in size.
struct Drawn {
    std::uint32_t size = platform::kGlyphError;
    platform::GlyphMetrics metrics;
    std::vector<std::uint8_t> levels;
};

// GetGlyph is called twice, as its interface is built for: first with a null buffer to learn the
// size and metrics, then with a buffer of exactly that size. The second call has to report the
// same size again.
Drawn Draw(platform::GlyphFont& font, std::uint32_t code) {
    Drawn drawn;
    drawn.size = font.GetGlyph(code, drawn.metrics, 0, nullptr);
    if (drawn.size != platform::kGlyphError && drawn.size != 0) {
        // The filler 0xEE is 238, far above the top level of 64, so a byte the second call left
        // unwritten would show up in the test that checks the maximum level.
        drawn.levels.assign(drawn.size, 0xEE);
        EXPECT_EQ(font.GetGlyph(code, drawn.metrics, drawn.size, drawn.levels.data()), drawn.size);
    }
    return drawn;
}

TEST(FreeTypeGlyphSource, TheSystemFacesResolveToJapaneseFonts) {
    platform::FreeTypeGlyphSource source;
    const struct {
        const char* face;
        const char* family;
    } cases[] = {{sjis::kFontGothic, "IPAGothic"}, {sjis::kFontMincho, "IPAMincho"}};
    // The name lookup and the opening of a font are checked separately: FamilyOf gives the family
    // a face resolves to, and drawing a kana shows that the opened font really has Japanese
    // glyphs.
    for (const auto& c : cases) {
        EXPECT_EQ(source.FamilyOf(c.face), c.family);
        platform::GlyphFont* font = source.OpenFont(24, c.face, false, false, false);
        ASSERT_NE(font, nullptr) << c.family;
        EXPECT_GT(Draw(*font, kHiraganaA).size, 0u) << c.family;
    }
    // A face this machine does not have falls back to a font that still has kana.
    platform::GlyphFont* other = source.OpenFont(24, "No Such Face", false, false, false);
    // This has to be an assertion, since the next line dereferences the pointer.
    ASSERT_NE(other, nullptr);
    EXPECT_GT(Draw(*other, kHiraganaA).size, 0u);
}

TEST(FreeTypeGlyphSource, TheEmIsTheHeightAndLevelsRunFromZeroTo64) {
    platform::FreeTypeGlyphSource source;
    platform::GlyphFont* font = source.OpenFont(24, sjis::kFontGothic, false, false, false);
    ASSERT_NE(font, nullptr);
    // The ascent is a part of the 24-pixel height: more than half of it, and no more than the
    // whole.
    EXPECT_GT(font->Metrics().ascent, 12);
    EXPECT_LE(font->Metrics().ascent, 24);
    // Two-byte codes advance by the full em of 24 pixels and single-byte codes by half of it, 12,
    // including the half-width katakana 0xB1.
    const struct {
        std::uint32_t code;
        int advance;
    } cases[] = {{kHiraganaA, 24}, {kIdeograph, 24}, {'A', 12}, {0xB1, 12}, {0x8160, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Drawn glyph = Draw(*font, c.code);
        // An error leaves the levels empty, and max_element would then return an end iterator that
        // must not be dereferenced below.
        ASSERT_NE(glyph.size, platform::kGlyphError);
        EXPECT_EQ(glyph.metrics.cellIncX, c.advance);
        EXPECT_EQ(glyph.metrics.cellIncY, 0);
        EXPECT_GT(glyph.metrics.blackBoxWidth, 0);
        // The two extra pixels leave room for ink that reaches slightly outside the advance.
        EXPECT_LE(glyph.metrics.blackBoxWidth, c.advance + 2);
        // The buffer holds whole rows of GlyphPitch bytes, so its size follows from the pitch and
        // not directly from the black box width.
        EXPECT_EQ(glyph.size,
                  static_cast<std::uint32_t>(platform::GlyphPitch(glyph.metrics.blackBoxWidth) *
                                             glyph.metrics.blackBoxHeight));
        EXPECT_LE(*std::max_element(glyph.levels.begin(), glyph.levels.end()),
                  platform::kGlyphFullLevel);
        EXPECT_EQ(*std::max_element(glyph.levels.begin(), glyph.levels.end()),
                  platform::kGlyphFullLevel)
            << "a 24-pixel stroke covers whole pixels";
    }
}

TEST(FreeTypeGlyphSource, BlanksAndMissingGlyphsAndFontsAreTold) {
    platform::FreeTypeGlyphSource source;
    platform::GlyphFont* font = source.OpenFont(24, sjis::kFontGothic, false, false, false);
    ASSERT_NE(font, nullptr);
    // A blank is a success with size 0: there is no bitmap, but the metrics still carry the
    // advance that moves the pen by 24 pixels. The codes further down give kGlyphError instead.
    const Drawn space = Draw(*font, 0x8140);
    EXPECT_EQ(space.size, 0u);
    EXPECT_EQ(space.metrics.cellIncX, 24);
    EXPECT_EQ(Draw(*font, 0x8540).size, platform::kGlyphError);  // not a code of the code page
    EXPECT_EQ(Draw(*font, 0x81).size, platform::kGlyphError);    // a lead byte alone
    // Heights of zero and below give no font at all; a negative height is not taken as its
    // absolute value.
    EXPECT_EQ(source.OpenFont(0, sjis::kFontGothic, false, false, false), nullptr);
    EXPECT_EQ(source.OpenFont(-24, sjis::kFontGothic, false, false, false), nullptr);
}

TEST(FreeTypeGlyphSource, FontsAreKeptByFaceHeightAndSlant) {
    platform::FreeTypeGlyphSource source;
    platform::GlyphFont* upright = source.OpenFont(24, sjis::kFontGothic, false, false, false);
    // Pointer equality shows that the font was reused. The last two flags take no part in the
    // choice, while slant, height and face each lead to a different font below.
    EXPECT_EQ(source.OpenFont(24, sjis::kFontGothic, false, true, true), upright);
    platform::GlyphFont* italic = source.OpenFont(24, sjis::kFontGothic, true, false, false);
    EXPECT_NE(italic, upright);
    EXPECT_NE(source.OpenFont(25, sjis::kFontGothic, false, false, false), upright);
    EXPECT_NE(source.OpenFont(24, sjis::kFontMincho, false, false, false), upright);

    // The slant leans the top right: the top rows' ink lies further right than upright.
    const auto topInk = [](const Drawn& glyph) {
        // Gives the average column of the ink in the top quarter of the glyph, weighted by level
        // and measured from the pen position. With level 64 in columns 3 and 5 and an originX of
        // 1, that is (64 * 4 + 64 * 6) / 128 = 5.
        const int pitch = platform::GlyphPitch(glyph.metrics.blackBoxWidth);
        long sum = 0;
        long count = 0;
        for (int row = 0; row < glyph.metrics.blackBoxHeight / 4; ++row) {
            for (int column = 0; column < glyph.metrics.blackBoxWidth; ++column) {
                // Rows are pitch bytes apart, so indexing by the black box width would drift
                // wherever the two differ.
                const int level = glyph.levels[row * pitch + column];
                sum += level * (column + glyph.metrics.originX);
                count += level;
            }
        }
        // Without ink in those rows the weight is 0, and the early result avoids dividing by it.
        return count != 0 ? static_cast<double>(sum) / count : 0.0;
    };
    const Drawn straight = Draw(*upright, 'l');
    const Drawn leaning = Draw(*italic, 'l');
    // Adding originX makes the two glyphs comparable although their black boxes may start at
    // different columns. The slant has to move the top by more than one pixel and yet leave the
    // advance alone.
    EXPECT_GT(topInk(leaning), topInk(straight) + 1.0);
    EXPECT_EQ(leaning.metrics.cellIncX, straight.metrics.cellIncX);
}

}  // namespace
