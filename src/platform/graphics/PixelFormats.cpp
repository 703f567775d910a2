/*
 * Converts pixels one at a time between 0xAARRGGBB words and packed texture bytes. EncodePixels
 * and DecodePixels mirror each other case by case, so a change to one layout has to be made in
 * both. The 16-bit formats pass through Store16 and Load16, with Widen5 and Widen6 filling the
 * bits that encoding dropped. Callers supply buffers big enough for count pixels, as no length is
 * checked.
 */
#include "platform/graphics/PixelFormats.h"

#include <cstring>

namespace platform {
namespace {

std::uint32_t Widen5(std::uint32_t v) {
    // 0x10 becomes 0x80 | 0x04 = 0x84; a plain shift would leave full intensity at 0xF8.
    return v << 3 | v >> 2;
}
std::uint32_t Widen6(std::uint32_t v) {
    // Six bits need only two more: 0x20 becomes 0x80 | 0x02 = 0x82.
    return v << 2 | v >> 4;
}

std::uint16_t Load16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void Store16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

bool IsTextureColourFormat(D3DFORMAT format) {
    // Relies on the six formats having consecutive values in D3DFORMAT.
    return format >= D3DFMT_R8G8B8 && format <= D3DFMT_A1R5G5B5;
}

void EncodePixels(D3DFORMAT format, const std::uint32_t* argb, std::uint8_t* out,
                  std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t c = argb[i];
        const std::uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        switch (format) {
            case D3DFMT_R8G8B8:
                out[i * 3] = static_cast<std::uint8_t>(b);
                out[i * 3 + 1] = static_cast<std::uint8_t>(g);
                out[i * 3 + 2] = static_cast<std::uint8_t>(r);
                break;
            case D3DFMT_A8R8G8B8:
                std::memcpy(out + i * 4, &c, 4);
                break;
            case D3DFMT_X8R8G8B8: {
                // The unused byte is stored as 0xFF whatever alpha came in.
                const std::uint32_t x = c | 0xFF000000u;
                std::memcpy(out + i * 4, &x, 4);
                break;
            }
            case D3DFMT_R5G6B5:
                // Red FF, green 80, blue 08 give F800 | 0400 | 0001 = 0xFC01.
                Store16(out + i * 2, (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
                break;
            case D3DFMT_X1R5G5B5:
                // Red moves one bit less than in 5-6-5, as green has five bits here; bit 15 stays
                // clear.
                Store16(out + i * 2, (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
                break;
            case D3DFMT_A1R5G5B5:
                Store16(out + i * 2,
                        (a >= 128 ? 0x8000u : 0u) | (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
                break;
            // Other formats leave out untouched, whereas DecodePixels writes zero for them.
            default:
                break;
        }
    }
}

void DecodePixels(D3DFORMAT format, const std::uint8_t* in, std::uint32_t* argb,
                  std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t c = 0;
        switch (format) {
            case D3DFMT_R8G8B8:
                c = 0xFF000000u | static_cast<std::uint32_t>(in[i * 3 + 2]) << 16 |
                    static_cast<std::uint32_t>(in[i * 3 + 1]) << 8 | in[i * 3];
                break;
            case D3DFMT_A8R8G8B8:
                std::memcpy(&c, in + i * 4, 4);
                break;
            case D3DFMT_X8R8G8B8:
                std::memcpy(&c, in + i * 4, 4);
                c |= 0xFF000000u;
                break;
            case D3DFMT_R5G6B5: {
                const std::uint32_t p = Load16(in + i * 2);
                c = 0xFF000000u | Widen5(p >> 11) << 16 | Widen6((p >> 5) & 0x3F) << 8 |
                    Widen5(p & 0x1F);
                break;
            }
            case D3DFMT_X1R5G5B5:
            case D3DFMT_A1R5G5B5: {
                const std::uint32_t p = Load16(in + i * 2);
                // Bit 15 counts as alpha only in A1R5G5B5; in X1R5G5B5 it is ignored, so stray
                // values there still read as opaque.
                const bool opaque = format == D3DFMT_X1R5G5B5 || (p & 0x8000) != 0;
                c = (opaque ? 0xFF000000u : 0u) | Widen5((p >> 10) & 0x1F) << 16 |
                    Widen5((p >> 5) & 0x1F) << 8 | Widen5(p & 0x1F);
                break;
            }
            default:
                break;
        }
        argb[i] = c;
    }
}

}  // namespace platform
