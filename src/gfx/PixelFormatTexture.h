// The pixel writing shared by the six texture classes: one packed value per pixel, stored
// little-endian in the format's byte count. A pixel written by PutPixel and a pixel of FillRect
// have the same value in every format.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "gfx/Texture.h"

namespace texture_pixels {

// Wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
inline std::uint32_t Low8(int value) {
    return static_cast<std::uint32_t>(value) & 0xFF;
}

// Red lands in bits 10 to 14, green in 5 to 9, blue in 0 to 4, and bit 15 stays clear. (255, 128,
// 8) gives 0x7C00 | 0x200 | 1 = 0x7E01.
inline std::uint32_t Pack555(int red, int green, int blue) {
    return (Low8(red) & 0xF8) << 7 | (Low8(green) & 0xF8) << 2 | Low8(blue) >> 3;
}

// Green keeps six bits here, which moves red up by one: (255, 128, 8) gives 0xF800 | 0x400 | 1 =
// 0xFC01.
inline std::uint32_t Pack565(int red, int green, int blue) {
    return (Low8(red) & 0xF8) << 8 | (Low8(green) & 0xFC) << 3 | Low8(blue) >> 3;
}

// Spelt out byte by byte so that the compiler merges the stores into one: a text's glyphs and
// its cleared rectangles are written through here pixel by pixel.
template <int kBytes>
inline void Store(std::uint8_t* pixel, std::uint32_t value) {
    [&]<std::size_t... kByte>(std::index_sequence<kByte...>) {
        ((pixel[kByte] = static_cast<std::uint8_t>(value >> (8 * kByte))), ...);
    }
    (std::make_index_sequence<kBytes>{});
}

}  // namespace texture_pixels

// Format: kFormat, kBytes and Value(r, g, b, a).
template <typename Format>
class PixelFormatTexture : public Texture {
public:
    platform::HRESULT Create(int width, int height, int renderTarget,
                             platform::D3DPOOL pool) override {
        return CreateInFormat(Format::kFormat, width, height, renderTarget, pool);
    }

    int Load(std::string_view fileName, platform::D3DPOOL pool) override {
        return LoadInFormat(Format::kFormat, fileName, pool);
    }

    void PutPixel(int x, int y, int red, int green, int blue, int alpha, std::uint8_t* bits,
                  int pitch) override {
        if (x < 0 || y < 0 || x >= RequestedWidth() || y >= RequestedHeight()) {
            return;
        }
        texture_pixels::Store<Format::kBytes>(PixelAt(bits, pitch, x, y),
                                              Format::Value(red, green, blue, alpha));
    }

    void ClearPixels() override {
        int pitch = 0;
        std::uint8_t* bits = Lock(&pitch);
        if (bits == nullptr) {
            return;
        }
        const int width = CoveredWidth();
        const int height = CoveredHeight();
        for (int y = 0; y < height; ++y) {
            // Cleared row by row because the pitch may be larger than the bytes of a row; the
            // padding is left alone.
            std::memset(PixelAt(bits, pitch, 0, y), 0,
                        static_cast<std::size_t>(width) * Format::kBytes);
        }
        Unlock();
    }

    void FillRect(int x, int y, int width, int height, int red, int green, int blue,
                  int alpha) override {
        int pitch = 0;
        std::uint8_t* bits = LockRect(x, y, width, height, &pitch);
        if (bits == nullptr) {
            return;
        }
        const std::uint32_t value = Format::Value(red, green, blue, alpha);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                texture_pixels::Store<Format::kBytes>(PixelAt(bits, pitch, column, row), value);
            }
        }
        Unlock();
    }

protected:
    // Widened before multiplying, so a large offset cannot overflow int. With pitch 1024 and
    // two-byte pixels, (3, 2) is at 2 * 1024 + 3 * 2 = 2054.
    static std::uint8_t* PixelAt(std::uint8_t* bits, int pitch, int x, int y) {
        return bits + static_cast<std::ptrdiff_t>(y) * pitch +
               static_cast<std::ptrdiff_t>(x) * Format::kBytes;
    }
};
