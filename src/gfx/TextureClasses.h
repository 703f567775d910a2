// The six texture classes, one per TextureType and Direct3D format. Colour arguments count by
// their low 8 bits; 16-bit formats keep the top bits of each channel.
#pragma once

#include <cstdint>

#include "gfx/PixelFormatTexture.h"

struct R8G8B8Pixel {
    static constexpr platform::D3DFORMAT kFormat = platform::D3DFMT_R8G8B8;
    static constexpr int kBytes = 3;
    static std::uint32_t Value(int r, int g, int b, int) {
        using texture_pixels::Low8;
        return Low8(r) << 16 | Low8(g) << 8 | Low8(b);
    }
};

struct X8R8G8B8Pixel {
    static constexpr platform::D3DFORMAT kFormat = platform::D3DFMT_X8R8G8B8;
    static constexpr int kBytes = 4;
    static std::uint32_t Value(int r, int g, int b, int) {
        using texture_pixels::Low8;
        return Low8(r) << 16 | Low8(g) << 8 | Low8(b);
    }
};

struct A8R8G8B8Pixel {
    static constexpr platform::D3DFORMAT kFormat = platform::D3DFMT_A8R8G8B8;
    static constexpr int kBytes = 4;
    static std::uint32_t Value(int r, int g, int b, int a) {
        using texture_pixels::Low8;
        return Low8(a) << 24 | Low8(r) << 16 | Low8(g) << 8 | Low8(b);
    }
};

struct X1R5G5B5Pixel {
    static constexpr platform::D3DFORMAT kFormat = platform::D3DFMT_X1R5G5B5;
    static constexpr int kBytes = 2;
    static std::uint32_t Value(int r, int g, int b, int) {
        return texture_pixels::Pack555(r, g, b);
    }
};

struct R5G6B5Pixel {
    static constexpr platform::D3DFORMAT kFormat = platform::D3DFMT_R5G6B5;
    static constexpr int kBytes = 2;
    static std::uint32_t Value(int r, int g, int b, int) {
        return texture_pixels::Pack565(r, g, b);
    }
};

// Any alpha but 0 is opaque; a transparent pixel is 0 whatever its colour.
struct A1R5G5B5Pixel {
    static constexpr platform::D3DFORMAT kFormat = platform::D3DFMT_A1R5G5B5;
    static constexpr int kBytes = 2;
    static std::uint32_t Value(int r, int g, int b, int a) {
        return texture_pixels::Low8(a) != 0 ? texture_pixels::Pack555(r, g, b) | 0x8000 : 0;
    }
};

class TextureR8G8B8 final : public PixelFormatTexture<R8G8B8Pixel> {};
class TextureX8R8G8B8 final : public PixelFormatTexture<X8R8G8B8Pixel> {};
class TextureX1R5G5B5 final : public PixelFormatTexture<X1R5G5B5Pixel> {};
class TextureR5G6B5 final : public PixelFormatTexture<R5G6B5Pixel> {};

class TextureA8R8G8B8 final : public PixelFormatTexture<A8R8G8B8Pixel> {
public:
    void SetColorKey(int red, int green, int blue) override;
    // An alpha-plane file ("QUILMAR_ALPHA_LF", width, height, one byte a pixel) written into
    // the alpha bytes of the overlapping area; colours stay. A file shorter than its sizes
    // promise is refused.
    int LoadAlpha(std::string_view fileName) override;
};

class TextureA1R5G5B5 final : public PixelFormatTexture<A1R5G5B5Pixel> {
public:
    void SetColorKey(int red, int green, int blue) override;
};
