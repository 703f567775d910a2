/*
 * Draws and measures text through one shared walk over its glyphs. The UTF-8 text is converted to
 * Shift-JIS, each character code is looked up in the font, and a callback receives the bitmap with
 * the current pen position. Letter's callback blends the bitmap into a canvas, while
 * LetteringWidth's does nothing, so both return the same width for the same text and height.
 */
#include "demoassets/Lettering.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/Text.h"
#include "platform/glyphs/FreeTypeGlyphSource.h"
#include "shift_jis_texts.h"

namespace demoassets {
namespace {

platform::GlyphFont* GothicFont(int height) {
    // Being static, the source is created on the first call and outlives it, so later calls reuse
    // it.
    static platform::FreeTypeGlyphSource source;
    return source.OpenFont(height, sjis::kFontGothic, false, false, false);
}

// Walks the glyphs of the text, handing each with its pen position to draw; the width.
template <typename Draw>
int WalkGlyphs(int height, const std::string& utf8, Draw&& draw) {
    platform::GlyphFont* font = GothicFont(height);
    const std::optional<std::string> sjis = platform::Utf8ToSjisExact(utf8);
    // Checked before the first glyph, so a failure returns -1 with nothing drawn.
    if (font == nullptr || !sjis) {
        return -1;
    }
    int pen = 0;
    std::vector<std::uint8_t> bitmap;
    for (std::size_t i = 0; i < sjis->size();) {
        const std::size_t length = platform::SjisCharacterLength(*sjis, i);
        std::uint32_t code = static_cast<std::uint8_t>((*sjis)[i]);
        if (length == 2) {
            // A two-byte character puts its lead byte high: 0x82 followed by 0xA0 becomes 0x82A0.
            code = code << 8 | static_cast<std::uint8_t>((*sjis)[i + 1]);
        }
        i += length;
        platform::GlyphMetrics metrics;
        // The first call passes no buffer and only asks for the size; the second fills a buffer of
        // that size. A glyph without a bitmap skips the drawing, yet the pen still advances below.
        const std::uint32_t size = font->GetGlyph(code, metrics, 0, nullptr);
        if (size != platform::kGlyphError && size > 0) {
            bitmap.assign(size, 0);
            font->GetGlyph(code, metrics, size, bitmap.data());
            draw(pen, font->Metrics().ascent, metrics, bitmap);
        }
        pen += metrics.cellIncX;
    }
    return pen;
}

}  // namespace

int Letter(Canvas& canvas, int x, int y, int height, const std::string& utf8, Rgba colour) {
    return WalkGlyphs(height, utf8,
                      [&](int pen, int ascent, const platform::GlyphMetrics& m,
                          const std::vector<std::uint8_t>& bitmap) {
                          const int pitch = platform::GlyphPitch(m.blackBoxWidth);
                          const int left = x + pen + m.originX;
                          // originY counts upwards from the baseline, which lies ascent below the
                          // top of the text. With y = 10, ascent 14 and originY 12, the bitmap
                          // starts at row 12.
                          const int top = y + ascent - m.originY;
                          for (int row = 0; row < m.blackBoxHeight; ++row) {
                              for (int col = 0; col < m.blackBoxWidth; ++col) {
                                  // Rows are pitch bytes apart, which can exceed the glyph's
                                  // width, so indexing by width would skew the picture.
                                  const int level =
                                      bitmap[static_cast<std::size_t>(row) * pitch + col];
                                  canvas.Blend(left + col, top + row, colour,
                                               level / double(platform::kGlyphFullLevel));
                              }
                          }
                      });
}

int LetteringWidth(int height, const std::string& utf8) {
    return WalkGlyphs(
        height, utf8,
        [](int, int, const platform::GlyphMetrics&, const std::vector<std::uint8_t>&) {});
}

}  // namespace demoassets
