/*
 * Turns glyphs of the platform's font into alpha bitmaps. A drawing call opens a font, which also
 * records its metrics and height, then asks for glyphs one at a time, and closes the font at the
 * end. All glyphs share one buffer that grows to the largest bitmap so far and outlives the font.
 */
#include "gfx/GlyphRasterizer.h"

#include <algorithm>
#include <new>

#include "platform/Platform.h"

int ClampFontHeight(int height) {
    return std::clamp(height, kMinFontHeight, kMaxFontHeight);
}

GlyphRasterizer::~GlyphRasterizer() {
    FreeBuffer();
}

void GlyphRasterizer::CreateFont(int height, std::string_view face, int italic, int underline,
                                 int strikeOut) {
    height = ClampFontHeight(height);
    platform::GlyphSource* source = platform::Current().glyphs;
    font_ = source != nullptr
                ? source->OpenFont(height, face, italic != 0, underline != 0, strikeOut != 0)
                : nullptr;
    metrics_ = font_ != nullptr ? font_->Metrics() : platform::GlyphFontMetrics{};
    fontHeight_ = height;
    // GetGlyphBitmap subtracts a glyph's originY from this: ascent 20 and originY 15 put the
    // bitmap 5 rows below the line's top.
    ascent_ = metrics_.ascent;
}

void GlyphRasterizer::Release() {
    // Only the pointer is dropped: the font is not deleted here, and the height stays, so later
    // glyph requests still get a cell advance.
    font_ = nullptr;
}

const std::uint8_t* GlyphRasterizer::GetGlyphBitmap(std::uint32_t code, int* width, int* height,
                                                    int* originX, int* top, int* advanceX,
                                                    int* advanceY, int* pitch) {
    *width = *height = *originX = *top = *advanceY = *pitch = 0;
    *advanceX = code < 0x100 ? fontHeight_ / 2 : fontHeight_;
    if (font_ == nullptr) {
        return nullptr;
    }
    platform::GlyphMetrics glyph;
    // With no buffer the call only reports the byte count and fills the metrics, so the advance is
    // known before any bitmap is fetched.
    const std::uint32_t size = font_->GetGlyph(code, glyph, 0, nullptr);
    if (size == platform::kGlyphError) {
        return nullptr;
    }
    *advanceX = glyph.cellIncX;
    *advanceY = glyph.cellIncY;
    const int rowBytes = platform::GlyphPitch(glyph.blackBoxWidth);
    // A bitmap smaller than its box would be read past its end.
    if (size == 0 || glyph.blackBoxWidth <= 0 || glyph.blackBoxHeight <= 0 ||
        static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(glyph.blackBoxHeight) >
            size) {
        return nullptr;
    }
    // The buffer never shrinks here. FreeBuffer also zeroes the size, so a failed allocation
    // leaves a null buffer of size 0 and the next call tries again.
    if (size > glyphBufferSize_) {
        FreeBuffer();
        glyphBuffer_ = new (std::nothrow) std::uint8_t[size];
        if (glyphBuffer_ == nullptr) {
            return nullptr;
        }
        glyphBufferSize_ = size;
    }
    if (font_->GetGlyph(code, glyph, glyphBufferSize_, glyphBuffer_) != size) {
        return nullptr;
    }
    // Levels become alphas in place, 32 giving 128. The min keeps a byte above the full level from
    // indexing past the table.
    for (std::uint32_t i = 0; i < size; ++i) {
        glyphBuffer_[i] =
            GlyphLevelTable[std::min<int>(glyphBuffer_[i], platform::kGlyphFullLevel)];
    }
    *width = glyph.blackBoxWidth;
    *height = glyph.blackBoxHeight;
    *pitch = rowBytes;
    *originX = glyph.originX;
    *top = ascent_ - glyph.originY;
    return glyphBuffer_;
}

void GlyphRasterizer::FreeBuffer() {
    delete[] glyphBuffer_;
    glyphBuffer_ = nullptr;
    glyphBufferSize_ = 0;
}

GlyphRasterizer& GetGlyphRasterizer() {
    static GlyphRasterizer rasterizer;
    return rasterizer;
}

void OpenGlyphFont(int height, std::string_view face, int italic, int underline, int strikeOut) {
    GetGlyphRasterizer().CreateFont(height, face, italic, underline, strikeOut);
}

void CloseGlyphFont() {
    GetGlyphRasterizer().Release();
}
