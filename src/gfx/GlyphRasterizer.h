// The glyph rasteriser: one global object that holds the font of the current drawing call and
// one reusable buffer for glyph bitmaps, whose gray levels it turns into alphas. The font comes
// from the platform's glyph source; without one, or without the face, every glyph is missing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/GlyphSource.h"

// The gray levels 0 to 64 of a glyph bitmap as alphas: 4 x level, and 255 for level 64.
inline constexpr std::array<std::uint8_t, platform::kGlyphFullLevel + 1> GlyphLevelTable = [] {
    std::array<std::uint8_t, platform::kGlyphFullLevel + 1> table{};
    for (int level = 0; level < platform::kGlyphFullLevel; ++level) {
        table[level] = static_cast<std::uint8_t>(4 * level);
    }
    table[platform::kGlyphFullLevel] = 255;
    return table;
}();

// Font heights reach the rasteriser from scripts; they are kept within 1..255.
inline constexpr int kMinFontHeight = 1;
inline constexpr int kMaxFontHeight = 255;
int ClampFontHeight(int height);

class GlyphRasterizer {
public:
    GlyphRasterizer() = default;
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;
    virtual ~GlyphRasterizer();

    // The height is clamped first; the face is a Shift-JIS name. Style flags: non-zero is on.
    void CreateFont(int height, std::string_view face, int italic, int underline, int strikeOut);
    void Release();

    // The bitmap of the code's glyph as alphas, rows pitch bytes apart, valid until the next
    // call; top is the distance from the line's top to the bitmap's. Null for a blank glyph,
    // a glyph the font cannot draw and a failed allocation, none of which writes a pixel; the
    // advance of a glyph that cannot be drawn is that of its cell, half the height for a
    // one-byte code and the height for a two-byte one.
    const std::uint8_t* GetGlyphBitmap(std::uint32_t code, int* width, int* height, int* originX,
                                       int* top, int* advanceX, int* advanceY, int* pitch);

    std::uint32_t GlyphBufferSize() const { return glyphBufferSize_; }

    // The buffer freed, as at the start.
    void FreeBuffer();

private:
    int fontHeight_ = 0;
    std::uint8_t* glyphBuffer_ = nullptr;
    std::uint32_t glyphBufferSize_ = 0;
    platform::GlyphFont* font_ = nullptr;
    platform::GlyphFontMetrics metrics_;
    int ascent_ = 0;
};

GlyphRasterizer& GetGlyphRasterizer();

// The global rasteriser's font for one drawing call, and its release.
void OpenGlyphFont(int height, std::string_view face, int italic, int underline, int strikeOut);
void CloseGlyphFont();
