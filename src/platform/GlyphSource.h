// Gray-level glyph outlines of the system fonts, in the shape the engine's glyph rasteriser
// asks for them: a font is opened by face name, height and style, and gives its metrics and
// the glyph of any code page 932 code as rows of coverage levels.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Coverage levels run from 0 (none) to kGlyphFullLevel (whole pixel).
inline constexpr int kGlyphFullLevel = 64;
// What GetGlyph answers for a code the font cannot draw.
inline constexpr std::uint32_t kGlyphError = 0xFFFFFFFF;

struct GlyphFontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
};

// Pixels; the origin is the box's top-left corner relative to the pen on the baseline, y up.
struct GlyphMetrics {
    int blackBoxWidth = 0;
    int blackBoxHeight = 0;
    int originX = 0;
    int originY = 0;
    int cellIncX = 0;
    int cellIncY = 0;
};

// Each row of a glyph bitmap is (width + 3) rounded down to a multiple of 4 bytes long.
inline int GlyphPitch(int width) {
    return (width + 3) & ~3;
}

class GlyphFont {
public:
    virtual ~GlyphFont() = default;
    virtual const GlyphFontMetrics& Metrics() const = 0;
    // The glyph of a code (a byte, or lead << 8 | trail): the bitmap's byte size, with the
    // bitmap written into the buffer when it is at least that large (null asks only for the
    // size). 0 for a blank glyph, which still has its metrics; kGlyphError when the font has
    // no glyph for the code.
    virtual std::uint32_t GetGlyph(std::uint32_t code, GlyphMetrics& metrics, std::uint32_t size,
                                   std::uint8_t* buffer) = 0;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The font of the face (a Shift-JIS name; empty for the default face) with an em of the
    // height and a width of half of it, normal weight. Underline and strike-out are not part
    // of glyph outlines. The source owns the font and keeps it while it lives; null when it
    // has none.
    virtual GlyphFont* OpenFont(int height, std::string_view face, bool italic, bool underline,
                                bool strikeOut) = 0;
};

}  // namespace platform
