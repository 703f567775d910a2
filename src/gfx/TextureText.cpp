/*
 * Draws Shift-JIS text into a texture by rasterising one character at a time and storing each
 * glyph bitmap as alpha. The wrapping and the non-wrapping call both end in DrawGlyphText, which
 * opens the font, locks the texture, moves a pen through the text and passes each bitmap to
 * PutGlyph. The font stays open and the texture locked for the whole string, and both are given
 * back before returning. The functions taking a handle look up the texture and forward their
 * arguments.
 */
#include "gfx/TextureText.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "gfx/GlyphRasterizer.h"
#include "gfx/Texture.h"
#include "gfx/Textures.h"
#include "platform/Text.h"

namespace {

constexpr std::uint32_t kLineFeed = 0x0A;
constexpr std::uint32_t kSpace = 0x20;
// The full-width space is a two-byte character, 0x81 then 0x40, held with its lead byte high.
constexpr std::uint32_t kIdeographicSpace = 0x8140;

struct TextStyle {
    int red, green, blue;
    int fontHeight;
    const char* face;
    int italic, underline, strikeOut;
};

// Pen and line positions grow with the text and start from script coordinates: 64-bit, and
// only pixels within int reach the texture (which clips them to its size).
void PutGlyph(Texture& texture, std::uint8_t* bits, int pitch, std::int64_t left, std::int64_t top,
              const std::uint8_t* bitmap, int width, int height, int bitmapPitch,
              const TextStyle& style) {
    // Pixels left of or above the texture are skipped one by one, so a glyph can be cut by the
    // edge: with left = -3, columns 0 to 2 are dropped and column 3 lands on x = 0.
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    for (int j = 0; j < height; ++j) {
        const std::int64_t y = top + j;
        if (y < 0 || y > kIntMax) {
            continue;
        }
        for (int i = 0; i < width; ++i) {
            const std::int64_t x = left + i;
            if (x < 0 || x > kIntMax) {
                continue;
            }
            // Empty pixels of the box are written as well, with alpha 0, so a glyph replaces what
            // lay under its box instead of blending with it.
            texture.PutPixel(static_cast<int>(x), static_cast<int>(y), style.red, style.green,
                             style.blue, bitmap[j * bitmapPitch + i], bits, pitch);
        }
    }
}

void DrawGlyphText(Texture& texture, int x, int y, const char* text, int maxWidth, int maxHeight,
                   const TextStyle& given, bool wrap) {
    TextStyle style = given;
    // The clamped height sizes the font and also the line step and the spaces, so layout and
    // glyphs agree.
    style.fontHeight = ClampFontHeight(style.fontHeight);
    const std::int64_t h = style.fontHeight;
    OpenGlyphFont(style.fontHeight, style.face != nullptr ? style.face : "", style.italic,
                  style.underline, style.strikeOut);
    int pitch = 0;
    std::uint8_t* bits = texture.Lock(&pitch);
    if (bits == nullptr) {
        // The font is already open here, so this early exit has to close it too.
        CloseGlyphFont();
        return;
    }
    GlyphRasterizer& rasterizer = GetGlyphRasterizer();
    const std::string_view characters = text != nullptr ? std::string_view(text) : "";
    std::int64_t penX = 0;
    std::int64_t lineY = 0;
    std::size_t length;
    // A length of 0 ends the text; otherwise pos moves on by the length of the character just
    // read. Null text was turned into an empty view and draws nothing.
    for (std::size_t pos = 0; (length = platform::SjisCharacterOrEnd(characters, pos)) != 0;
         pos += length) {
        const std::uint32_t code = platform::SjisCode(characters, pos, length);
        if (code == kLineFeed) {
            lineY += h;
            penX = 0;
        } else if (code == kSpace) {
            // Spaces move the pen without asking the rasteriser: half the height for an ASCII
            // space, rounded down, so 15 gives 7, and the full height for a full-width one.
            penX += h / 2;
        } else if (code == kIdeographicSpace) {
            penX += h;
        } else {
            int width, height, originX, top, advanceX, advanceY, bitmapPitch;
            const std::uint8_t* bitmap = rasterizer.GetGlyphBitmap(
                code, &width, &height, &originX, &top, &advanceX, &advanceY, &bitmapPitch);
            if (bitmap != nullptr) {
                PutGlyph(texture, bits, pitch, x + penX + originX, y + lineY + top, bitmap, width,
                         height, bitmapPitch, style);
            }
            // The pen advances even when the character has no bitmap.
            penX += advanceX;
        }
        // Tested after each character, asking whether one more full-width cell would fit. With h =
        // 16 and maxWidth = 100, a pen at 84 stays on the line (84 + 16 = 100) and one at 85
        // wraps. A line feed straight after a wrap moves down once more.
        if (wrap && penX + h > maxWidth) {
            lineY += h;
            penX = 0;
        }
        // lineY counts from y, not from the texture's top. With h = 16 and maxHeight = 32, lines
        // at 0, 16 and 32 are drawn and the one at 48 stops the loop.
        if (lineY > maxHeight) {
            break;
        }
    }
    texture.Unlock();
    CloseGlyphFont();
}

}  // namespace

void Texture::DrawText(int x, int y, const char* text, int maxWidth, int maxHeight, int red,
                       int green, int blue, int fontHeight, const char* face, int italic,
                       int underline, int strikeOut) {
    DrawGlyphText(*this, x, y, text, maxWidth, maxHeight,
                  TextStyle{red, green, blue, fontHeight, face, italic, underline, strikeOut},
                  true);
}

void Texture::DrawTextLines(int x, int y, const char* text, int maxWidth, int maxHeight, int red,
                            int green, int blue, int fontHeight, const char* face, int italic,
                            int underline, int strikeOut) {
    // Without wrapping, maxWidth has no effect and only line feeds start a new line.
    DrawGlyphText(*this, x, y, text, maxWidth, maxHeight,
                  TextStyle{red, green, blue, fontHeight, face, italic, underline, strikeOut},
                  false);
}

void DrawTextIntoTexture(int handle, int x, int y, const char* text, int maxWidth, int maxHeight,
                         int red, int green, int blue, int fontHeight, const char* face, int italic,
                         int underline, int strikeOut) {
    if (Texture* texture = GetTexture(handle)) {
        texture->DrawText(x, y, text, maxWidth, maxHeight, red, green, blue, fontHeight, face,
                          italic, underline, strikeOut);
    }
}

void DrawTextLinesIntoTexture(int handle, int x, int y, const char* text, int maxWidth,
                              int maxHeight, int red, int green, int blue, int fontHeight,
                              const char* face, int italic, int underline, int strikeOut) {
    if (Texture* texture = GetTexture(handle)) {
        texture->DrawTextLines(x, y, text, maxWidth, maxHeight, red, green, blue, fontHeight, face,
                               italic, underline, strikeOut);
    }
}
