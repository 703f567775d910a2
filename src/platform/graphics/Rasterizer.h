// Triangles in screen space drawn by Direct3D 8's rules: pixel centres at integer coordinates,
// positions snapped to 1/256 pixel, the top-left fill rule, point or linear sampling with the
// address modes (TextureSampler.h), then texture stage 0, alpha test, depth test and write,
// and blending. Colour arithmetic is exact:
// a product of two channels is round(a x b / 255).
#pragma once

#include <cstdint>

namespace platform {

struct RasterVertex {
    float x = 0, y = 0;  // pixels
    float z = 0;         // 0 near to 1 far
    float rhw = 1;       // 1 / w: texture coordinates are interpolated perspective-correct
    std::uint32_t colour = 0xFFFFFFFFu;
    float u = 0, v = 0;
    std::uint32_t specular = 0;  // its red, green and blue are D3DTA_SPECULAR and the added colour
};

struct RasterTarget {
    std::uint32_t* colour = nullptr;  // width x height, rows packed; alpha is kept at 0xFF
    float* depth = nullptr;           // null: no depth buffer
    int width = 0;
    int height = 0;
};

// Power-of-two sides; texels null draws as opaque white.
struct RasterTexture {
    const std::uint32_t* texels = nullptr;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
};

// The render and stage-0 states that decide a pixel, with Direct3D's numbers.
struct PixelPipeline {
    std::uint32_t colorOp = 4, colorArg1 = 2, colorArg2 = 1;  // MODULATE TEXTURE CURRENT
    std::uint32_t alphaOp = 2, alphaArg1 = 2, alphaArg2 = 1;  // SELECTARG1 TEXTURE CURRENT
    std::uint32_t textureFactor = 0xFFFFFFFFu;
    bool alphaTest = false;
    std::uint32_t alphaFunc = 8;  // ALWAYS
    std::uint32_t alphaRef = 0;
    bool blend = false;
    std::uint32_t srcBlend = 2, destBlend = 1, blendOp = 1;  // ONE ZERO ADD
    bool depthTest = false;
    bool depthWrite = false;
    std::uint32_t depthFunc = 4;  // LESSEQUAL
    bool flatShade = false;
    bool specularEnable = false;  // the specular colour added to stage 0's, saturated
    // Stage 0's sampling: the filter where a pixel covers more than one texel (min) and where
    // it covers at most one (mag), each axis's address mode, and the border colour.
    std::uint32_t minFilter = 1, magFilter = 1;  // POINT
    std::uint32_t addressU = 1, addressV = 1;    // WRAP
    std::uint32_t borderColour = 0;
    // Tests turn the specialised spans off to compare them with the general one.
    bool allowFastSpans = true;
};

// Vertices beyond +-2^21 pixels, or with a position, rhw or texture coordinate that is not
// finite, leave the triangle undrawn, and so do rhw that differ with one of them at or below 0
// (a corner at or behind the eye, which only clipping could draw). Both windings are drawn:
// culling is the caller's.
void DrawTriangle(const RasterTarget& target, const PixelPipeline& pipeline,
                  const RasterTexture& texture, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c);

// round(a x b / 255) for channels 0 to 255.
inline std::uint32_t MulDiv255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace platform
