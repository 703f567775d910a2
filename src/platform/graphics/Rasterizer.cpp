/*
 * Draws a single triangle into a 32-bit colour buffer and, when there is one, a float depth
 * buffer. DrawTriangle snaps the corners to a 1/256-pixel grid, turns each interpolated value into
 * a plane over the screen, then cuts every row to the three edges and passes it on as a Span. A
 * row goes either to a specialised span, a template picked once for the triangle, or to
 * GeneralSpan, which works through the pipeline state pixel by pixel. Snapping and the winding
 * swap must come before the planes and edges, which are built from the snapped corners. Nothing is
 * kept between calls except what is written to the target.
 */
#include "platform/graphics/Rasterizer.h"

#include "platform/graphics/BlendRows.h"
#include "platform/graphics/TextureSampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// Sub-pixel steps in a pixel: x = 10.5 is held as 2688. Coverage is worked out in these integers,
// so it is exact.
constexpr std::int64_t kSubPixel = 256;
// 2^21 pixels, which is 2^29 in 1/256 pixel. Differences of two corners then stay within 2^30 and
// their products within 2^60, so the area and the edge functions fit in 64 bits. Raising this
// limit or kSubPixel uses up that margin.
constexpr double kMaxCoordinate = 2097152.0;
constexpr double kFixedOne = 4294967296.0;  // texel coordinates in 32.32

// Direct3D's numbers, as PixelPipeline carries them.
constexpr std::uint32_t kOpDisable = 1, kOpSelectArg1 = 2, kOpSelectArg2 = 3, kOpModulate = 4,
                        kOpModulate2x = 5, kOpModulate4x = 6, kOpAdd = 7;
constexpr std::uint32_t kArgDiffuse = 0, kArgCurrent = 1, kArgTexture = 2, kArgFactor = 3,
                        kArgSpecular = 4;
constexpr std::uint32_t kBlendZero = 1, kBlendOne = 2, kBlendSrcColor = 3, kBlendInvSrcColor = 4,
                        kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6, kBlendDestAlpha = 7,
                        kBlendInvDestAlpha = 8, kBlendDestColor = 9, kBlendInvDestColor = 10;
constexpr std::uint32_t kBlendOpAdd = 1, kBlendOpSubtract = 2, kBlendOpRevSubtract = 3,
                        kBlendOpMin = 4, kBlendOpMax = 5;
constexpr std::uint32_t kCmpNever = 1, kCmpLess = 2, kCmpEqual = 3, kCmpLessEqual = 4,
                        kCmpGreater = 5, kCmpNotEqual = 6, kCmpGreaterEqual = 7;
using blend_rows::BlendAdd;
using blend_rows::BlendAlpha;
using blend_rows::Channel;
using blend_rows::kOpaque;
using blend_rows::Modulate;

// Integer division in C++ truncates towards zero, which would move bounds left of pixel 0 the
// wrong way. FloorDiv(-1, 256) gets q = 0 with a remainder and differing signs, so it steps down
// to -1. The divisor may be negative but not zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) {
        --q;
    }
    return q;
}

// The counterpart rounding up: CeilDiv(1, 256) is 1, while CeilDiv(-1, 256) stays at 0, because
// truncation has already rounded a negative quotient up.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) == (b < 0)) {
        ++q;
    }
    return q;
}

// A value that varies linearly over the screen: c is its value at pixel (0, 0), dx and dy its
// change per pixel to the right and down. Pixels are sampled at whole coordinates, so At takes the
// column and row without a half-pixel offset.
struct Plane {
    double c = 0, dx = 0, dy = 0;
    double At(double x, double y) const { return c + dx * x + dy * y; }
};

// Shared by the alpha test (integers) and the depth test (floats). Numbers outside 1 to 7 pass,
// which is how D3DCMP_ALWAYS (8) is served.
template <typename T>
bool Compare(std::uint32_t func, T value, T reference) {
    switch (func) {
        case kCmpNever:
            return false;
        case kCmpLess:
            return value < reference;
        case kCmpEqual:
            return value == reference;
        case kCmpLessEqual:
            return value <= reference;
        case kCmpGreater:
            return value > reference;
        case kCmpNotEqual:
            return value != reference;
        case kCmpGreaterEqual:
            return value >= reference;
        default:
            return true;
    }
}

// What the spans need to know about one triangle, filled by DrawTriangle. Which planes are valid
// depends on the flags: u and v are set only when perspective is false, q, uq and vq only when it
// is true, and the channel planes only when the matching flat flag is false.
struct Triangle {
    double x[3], y[3];          // snapped positions in pixels
    std::int64_t fx[3], fy[3];  // the same in 1/256 pixel
    Plane z;
    bool perspective = false;
    Plane u, v;           // texels (affine)
    Plane q, uq, vq;      // rhw and texels x rhw (perspective)
    double leastRhw = 1;  // of the corners, above 0: q inside the triangle is not below it
    // Point sampling with wrap on both axes, stepped in fixed point along a row when affine.
    bool plainSampling = true;
    bool linearMin = false, linearMag = false;
    bool flatColour = true;
    std::uint32_t colour = 0;
    Plane channel[4];  // a, r, g, b
    bool flatSpecular = true;
    std::uint32_t specular = 0;
    Plane specularChannel[4];
};

// Solves for the plane through three corner values by Cramer's rule. Corners (0,0), (10,0), (0,10)
// with values 0, 10, 0 give area 100, dx = 1, dy = 0 and c = 0. The area must not be zero, and a0
// to a2 must be in the same corner order as t.x and t.y, hence after any winding swap.
Plane MakePlane(const Triangle& t, double a0, double a1, double a2) {
    const double x10 = t.x[1] - t.x[0], y10 = t.y[1] - t.y[0];
    const double x20 = t.x[2] - t.x[0], y20 = t.y[2] - t.y[0];
    const double area = x10 * y20 - y10 * x20;
    Plane p;
    p.dx = ((a1 - a0) * y20 - (a2 - a0) * y10) / area;
    p.dy = ((a2 - a0) * x10 - (a1 - a0) * x20) / area;
    p.c = a0 - p.dx * t.x[0] - p.dy * t.y[0];
    return p;
}

// The texel coordinate of a row's first pixel in 32.32. With size 64, -3 texels reduces to 61;
// without the reduction a texture repeated very often could overflow the integer part.
std::int64_t StartFixed(double texels, std::uint32_t size) {
    // Wrap first: only the position within the texture matters.
    const double reduced = texels - std::floor(texels / size) * size;
    return static_cast<std::int64_t>(std::floor(reduced * kFixedOne));
}

std::int64_t StepFixed(double texelsPerPixel) {
    // The limit holds a step to 2^48 in 32.32, so the conversion cannot overflow and adding the
    // step across a row of thousands of pixels stays within 64 bits.
    const double limited = std::clamp(texelsPerPixel, -65536.0, 65536.0);
    return std::llround(limited * kFixedOne);
}

// Nearest-texel lookup with wrap on both axes, by masks and a shift instead of division. This
// works only for sides that are powers of two: width 64 gives mask 63 and shift 6.
struct Sampler {
    const std::uint32_t* texels;
    std::uint32_t widthMask, heightMask, widthShift;

    std::uint32_t At(std::int64_t tx, std::int64_t ty) const {
        // No texture reads as opaque white, so modulating by it leaves the diffuse colour as it
        // was.
        if (texels == nullptr) {
            return 0xFFFFFFFFu;
        }
        // The mask also wraps negative coordinates, thanks to two's complement: -1 & 63 is 63, the
        // last column.
        const auto x = static_cast<std::uint32_t>(tx & widthMask);
        const auto y = static_cast<std::uint32_t>(ty & heightMask);
        return texels[y << widthShift | x];
    }
};

// One row of covered pixels. colour and depth point at its first pixel, not at the start of the
// target row; depth is null when the target has none. The texel coordinates are zero for a
// perspective triangle, which finds its own per pixel.
struct Span {
    std::uint32_t* colour;
    float* depth;
    int x;
    int y;
    int count;
    std::int64_t u, du, v, dv;  // affine texel coordinates, 32.32
};

// --- The specialised spans: affine, one colour, no depth, stage 0 modulating texture and
// diffuse, alpha test off or GREATER, blending off, alpha or additive.

enum class BlendKind { kNone, kAlpha, kAdd };

// Combines a shaded colour c with the target pixel d. Alpha 0 returns d untouched and, for alpha
// blending, 255 replaces it, both without blend arithmetic. Additive blending has no shortcut at
// 255, since the target still has to be added in.
template <BlendKind kBlend>
[[gnu::always_inline]] inline std::uint32_t Write(std::uint32_t c, std::uint32_t d) {
    const std::uint32_t a = c >> 24;
    if constexpr (kBlend == BlendKind::kNone) {
        return c | kOpaque;
    } else if constexpr (kBlend == BlendKind::kAlpha) {
        if (a == 255) {
            return c | kOpaque;
        }
        return a == 0 ? d : BlendAlpha(c, d, a);
    } else {
        return a == 0 ? d : BlendAdd(c, d, a);
    }
}

// How the diffuse colour changes a texel: not at all (opaque white), in alpha only (white with
// an alpha, as sprites fade), or in every channel.
enum class DiffuseKind { kWhite, kAlphaOnly, kFull };

template <DiffuseKind kDiffuse>
[[gnu::always_inline]] inline std::uint32_t ApplyDiffuse(std::uint32_t t, std::uint32_t diffuse) {
    if constexpr (kDiffuse == DiffuseKind::kWhite) {
        return t;
    } else if constexpr (kDiffuse == DiffuseKind::kAlphaOnly) {
        // The diffuse red, green and blue are all 255 here, so the texel's colour bits pass
        // through and one multiplication for alpha is enough.
        return MulDiv255(t >> 24, diffuse >> 24) << 24 | (t & 0xFFFFFF);
    } else {
        return Modulate(t, diffuse);
    }
}

template <DiffuseKind kDiffuse, BlendKind kBlend, bool kTest>
[[gnu::always_inline]] inline void Shade(std::uint32_t t, std::uint32_t diffuse,
                                         std::uint32_t reference, std::uint32_t& out) {
    const std::uint32_t c = ApplyDiffuse<kDiffuse>(t, diffuse);
    // The GREATER test, on the alpha after the diffuse colour is applied: with reference 8, an
    // alpha of 8 is dropped and 9 is drawn.
    if (kTest && (c >> 24) <= reference) {
        return;
    }
    out = Write<kBlend>(c, out);
}

template <DiffuseKind kDiffuse, BlendKind kBlend, bool kTest>
void ShadeRow(const std::uint32_t* texels, std::uint32_t diffuse, std::uint32_t reference,
              std::uint32_t* out, int count) {
    // With the diffuse colour limited to alpha, a whole row needs just one scale factor, 255
    // meaning unchanged, so the row routine can take it. The other combinations are shaded one
    // pixel at a time.
    if constexpr (kBlend == BlendKind::kAlpha && kDiffuse != DiffuseKind::kFull) {
        const std::uint32_t scale = kDiffuse == DiffuseKind::kWhite ? 255 : diffuse >> 24;
        blend_rows::AlphaRow<kTest>(texels, scale, reference, out, count);
    } else {
        for (int i = 0; i < count; ++i) {
            Shade<kDiffuse, kBlend, kTest>(texels[i], diffuse, reference, out[i]);
        }
    }
}

// Feeds ShadeRow with one texel per pixel, straight from the texture where possible, else through
// a small buffer. The sampler must have texels: there is no null check here, and DrawTriangle
// picks this function only when a texture is present.
template <DiffuseKind kDiffuse, BlendKind kBlend, bool kTest>
void TexturedSpan(const Span& s, const Sampler& sampler, std::uint32_t diffuse,
                  std::uint32_t reference) {
    const auto firstColumn = static_cast<std::uint32_t>((s.u >> 32) & sampler.widthMask);
    const auto firstRow = static_cast<std::uint32_t>((s.v >> 32) & sampler.heightMask);
    // One texel a pixel along a row without wrapping: the texels are read in place.
    if (s.dv == 0 && s.du == (std::int64_t{1} << 32) &&
        firstColumn + static_cast<std::uint32_t>(s.count) <= sampler.widthMask + 1) {
        // The texels of the row lie side by side in memory. In a texture 64 wide, starting at
        // column 60, four pixels can be read this way; a fifth would run into the next texture
        // row, so that span is gathered instead.
        ShadeRow<kDiffuse, kBlend, kTest>(
            sampler.texels + (firstRow << sampler.widthShift) + firstColumn, diffuse, reference,
            s.colour, s.count);
        return;
    }
    // Otherwise gathered, a chunk at a time.
    constexpr int kChunk = 64;
    std::uint32_t gathered[kChunk];
    std::int64_t u = s.u, v = s.v;
    for (int start = 0; start < s.count; start += kChunk) {
        const int n = std::min(kChunk, s.count - start);
        for (int i = 0; i < n; ++i) {
            // The shift drops the 32 fraction bits, rounding down, and the mask wraps the result.
            // u and v themselves run on unwrapped, so stepping over the texture's edge needs no
            // special case.
            const auto column = static_cast<std::uint32_t>((u >> 32) & sampler.widthMask);
            const auto row = static_cast<std::uint32_t>((v >> 32) & sampler.heightMask);
            gathered[i] = sampler.texels[row << sampler.widthShift | column];
            u += s.du;
            v += s.dv;
        }
        ShadeRow<kDiffuse, kBlend, kTest>(gathered, diffuse, reference, s.colour + start, n);
    }
}

// A row in one colour, for triangles without a texture. The alpha test has been settled by the
// caller, as one alpha holds for the whole row. Where blending is on, alpha 0 leaves the row as it
// is.
template <BlendKind kBlend>
void ConstantSpan(const Span& s, std::uint32_t c) {
    std::uint32_t* out = s.colour;
    const std::uint32_t a = c >> 24;
    if (kBlend == BlendKind::kNone || (kBlend == BlendKind::kAlpha && a == 255)) {
        std::fill(out, out + s.count, c | kOpaque);
    } else if (kBlend == BlendKind::kAlpha) {
        if (a != 0) {
            blend_rows::ConstantAlphaRow(c, out, s.count);
        }
    } else if (a != 0) {
        for (int i = 0; i < s.count; ++i) {
            out[i] = BlendAdd(c, out[i], a);
        }
    }
}

using TexturedSpanFunction = void (*)(const Span&, const Sampler&, std::uint32_t, std::uint32_t);

// The Pick functions turn run-time state into template arguments one at a time. The choice is made
// once per triangle, which keeps the tests for blend kind, diffuse kind and alpha test out of the
// pixel loops.
template <DiffuseKind kDiffuse, BlendKind kBlend>
TexturedSpanFunction PickTest(bool test) {
    return test ? TexturedSpan<kDiffuse, kBlend, true> : TexturedSpan<kDiffuse, kBlend, false>;
}

template <DiffuseKind kDiffuse>
TexturedSpanFunction PickBlend(BlendKind blend, bool test) {
    switch (blend) {
        case BlendKind::kNone:
            return PickTest<kDiffuse, BlendKind::kNone>(test);
        case BlendKind::kAlpha:
            return PickTest<kDiffuse, BlendKind::kAlpha>(test);
        default:
            return PickTest<kDiffuse, BlendKind::kAdd>(test);
    }
}

TexturedSpanFunction PickTexturedSpan(std::uint32_t diffuse, BlendKind blend, bool test) {
    // Opaque white must be checked first, as it would also match the next test. 0x80FFFFFF is
    // white with an alpha and takes kAlphaOnly; a colour such as 0xFF80FFFF needs the full
    // modulation.
    if (diffuse == 0xFFFFFFFFu) {
        return PickBlend<DiffuseKind::kWhite>(blend, test);
    }
    if ((diffuse & 0xFFFFFF) == 0xFFFFFF) {
        return PickBlend<DiffuseKind::kAlphaOnly>(blend, test);
    }
    return PickBlend<DiffuseKind::kFull>(blend, test);
}

// At the first stage the current colour is the diffuse colour, as in Argument. The whole number is
// compared, so an argument with further bits set does not match and leaves the triangle to the
// general span.
bool IsDiffuseArg(std::uint32_t arg) {
    return arg == kArgDiffuse || arg == kArgCurrent;
}

bool ModulatesTextureAndDiffuse(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2) {
    // Multiplication does not care about order, so texture and diffuse may be given either way
    // round.
    return op == kOpModulate && ((arg1 == kArgTexture && IsDiffuseArg(arg2)) ||
                                 (arg2 == kArgTexture && IsDiffuseArg(arg1)));
}

// Which specialised span serves the pipeline; false for the general one.
bool FastBlendKind(const PixelPipeline& p, BlendKind& kind) {
    if (!p.blend) {
        kind = BlendKind::kNone;
        return true;
    }
    // Both blending spans add, and both weigh the source by its alpha; they differ only in the
    // target's factor. When this returns false, kind is not set.
    if (p.blendOp != kBlendOpAdd || p.srcBlend != kBlendSrcAlpha) {
        return false;
    }
    if (p.destBlend == kBlendInvSrcAlpha) {
        kind = BlendKind::kAlpha;
        return true;
    }
    if (p.destBlend == kBlendOne) {
        kind = BlendKind::kAdd;
        return true;
    }
    return false;
}

// --- The general span: every supported state, pixel by pixel.

std::uint32_t Argument(std::uint32_t arg, std::uint32_t texel, std::uint32_t diffuse,
                       std::uint32_t specular, std::uint32_t factor) {
    // The low four bits name the source (D3DTA_SELECTMASK).
    switch (arg & 0xF) {
        case kArgTexture:
            return texel;
        case kArgFactor:
            return factor;
        case kArgDiffuse:
        case kArgCurrent:
            return diffuse;
        case kArgSpecular:
            return specular;
        default:
            return 0;  // the temporary register is black on this device
    }
}

// Works on a single channel, 0 to 255, where 255 stands for one. The doubling and quadrupling come
// after the scaled product and saturate: for modulate 2x, 100 with 255 gives 200, and 200 with 255
// gives 255. Operations not listed are treated as a plain modulate.
std::uint32_t Operate(std::uint32_t op, std::uint32_t a, std::uint32_t b) {
    switch (op) {
        case kOpSelectArg1:
            return a;
        case kOpSelectArg2:
            return b;
        case kOpModulate2x:
            return std::min<std::uint32_t>(255, 2 * MulDiv255(a, b));
        case kOpModulate4x:
            return std::min<std::uint32_t>(255, 4 * MulDiv255(a, b));
        case kOpAdd:
            return std::min<std::uint32_t>(255, a + b);
        default:
            return MulDiv255(a, b);
    }
}

std::uint32_t StageOutput(const PixelPipeline& p, std::uint32_t texel, std::uint32_t diffuse,
                          std::uint32_t specular) {
    // A disabled colour operation switches off the whole stage: the diffuse colour goes through
    // with its own alpha and alphaOp is not looked at.
    if (p.colorOp == kOpDisable) {
        return diffuse;
    }
    const std::uint32_t c1 = Argument(p.colorArg1, texel, diffuse, specular, p.textureFactor);
    const std::uint32_t c2 = Argument(p.colorArg2, texel, diffuse, specular, p.textureFactor);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= Operate(p.colorOp, Channel(c1, shift), Channel(c2, shift)) << shift;
    }
    // Alpha has its own operation and arguments. If just that one is disabled, the diffuse alpha
    // is kept while the colour is still computed.
    std::uint32_t alpha = diffuse >> 24;
    if (p.alphaOp != kOpDisable) {
        const std::uint32_t a1 = Argument(p.alphaArg1, texel, diffuse, specular, p.textureFactor);
        const std::uint32_t a2 = Argument(p.alphaArg2, texel, diffuse, specular, p.textureFactor);
        alpha = Operate(p.alphaOp, a1 >> 24, a2 >> 24);
    }
    return out | alpha << 24;
}

// The weight of one channel, 0 to 255 with 255 as one. src and dst are that channel's values, so
// the colour factors differ from channel to channel while srcAlpha is the same for all three. The
// target alpha counts as 255, which makes kBlendDestAlpha equal to kBlendOne.
std::uint32_t Factor(std::uint32_t blend, std::uint32_t src, std::uint32_t dst,
                     std::uint32_t srcAlpha) {
    switch (blend) {
        case kBlendZero:
        case kBlendInvDestAlpha:  // the target has no alpha: it reads as opaque
            return 0;
        case kBlendSrcColor:
            return src;
        case kBlendInvSrcColor:
            return 255 - src;
        case kBlendSrcAlpha:
            return srcAlpha;
        case kBlendInvSrcAlpha:
            return 255 - srcAlpha;
        case kBlendDestColor:
            return dst;
        case kBlendInvDestColor:
            return 255 - dst;
        case kBlendDestAlpha:
        case kBlendOne:
        default:
            return 255;
    }
}

std::uint32_t Blend(const PixelPipeline& p, std::uint32_t s, std::uint32_t d) {
    const std::uint32_t sa = s >> 24;
    std::uint32_t out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = Channel(s, shift), dc = Channel(d, shift);
        // Products are kept at 255 times the channel scale until the end, so rounding happens
        // once. Source 200 at alpha 128 over 100 with the usual alpha factors: 200 x 128 + 100 x
        // 127 = 38300, which rounds to 150. Signed 64-bit, because the subtracting operations can
        // go below zero.
        const std::int64_t left = std::int64_t{sc} * Factor(p.srcBlend, sc, dc, sa);
        const std::int64_t right = std::int64_t{dc} * Factor(p.destBlend, sc, dc, sa);
        std::int64_t value;
        switch (p.blendOp) {
            case kBlendOpSubtract:
                value = left - right;
                break;
            case kBlendOpRevSubtract:
                value = right - left;
                break;
            case kBlendOpMin:
                // Minimum and maximum ignore the blend factors; the 255 cancels the division
                // below.
                value = std::int64_t{std::min(sc, dc)} * 255;
                break;
            case kBlendOpMax:
                value = std::int64_t{std::max(sc, dc)} * 255;
                break;
            default:
                value = left + right;
                break;
        }
        // 255 x 510 is the largest possible sum, 255 x 255 twice. The lower bound turns negative
        // differences into 0, and the cap at 255 on the next line takes care of bright sums: 200 +
        // 100 at full weight comes out as 300 and is stored as 255.
        const std::int64_t rounded = (std::clamp<std::int64_t>(value, 0, 255 * 510) + 127) / 255;
        out |= static_cast<std::uint32_t>(std::min<std::int64_t>(255, rounded)) << shift;
    }
    return out;
}

std::uint32_t InterpolatedColour(const Plane* channel, double x, double y) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        // Rounds to nearest. The clamp is needed because rounding in the plane can push a value at
        // a corner slightly past 0 or 255, which would spill into the neighbouring channel.
        const double value = std::clamp(std::floor(channel[i].At(x, y) + 0.5), 0.0, 255.0);
        out |= static_cast<std::uint32_t>(value) << (24 - 8 * i);
    }
    return out;
}

// Adds the colour channels with saturation. The alpha of c is kept and the specular alpha ignored,
// so the alpha test and blending that follow see the stage's alpha.
std::uint32_t AddSpecular(std::uint32_t c, std::uint32_t specular) {
    std::uint32_t out = c & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= std::min<std::uint32_t>(255, Channel(c, shift) + Channel(specular, shift)) << shift;
    }
    return out;
}

// Whether the pixel at (x, y), at texel coordinates (tu, tv), samples linearly: the
// magnification filter when one pixel step moves at most one texel, else the minification one.
bool SamplesLinearly(const Triangle& t, double x, double y, double tu, double tv) {
    // With the same filter both ways the texel step does not matter, and its cost is avoided.
    if (t.linearMin == t.linearMag) {
        return t.linearMin;
    }
    double dudx = t.u.dx, dvdx = t.v.dx, dudy = t.u.dy, dvdy = t.v.dy;
    if (t.perspective) {
        const double q = std::max(t.q.At(x, y), t.leastRhw);
        // The quotient rule: u is uq / q, so its slope is (uq' - u q') / q. Unlike the affine
        // case, the slope changes from pixel to pixel.
        dudx = (t.uq.dx - tu * t.q.dx) / q;
        dvdx = (t.vq.dx - tv * t.q.dx) / q;
        dudy = (t.uq.dy - tu * t.q.dy) / q;
        dvdy = (t.vq.dy - tv * t.q.dy) / q;
    }
    // Squared lengths of the texel step for one pixel right and one pixel down; the larger one
    // decides. Comparing with 1 needs no square root. A texture drawn at half size steps 2 texels,
    // squared 4, and takes the minification filter.
    const double along = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
    return along <= 1 ? t.linearMag : t.linearMin;
}

std::uint32_t SampleAt(const Triangle& t, const TextureSampler& sampler, double x, double y) {
    double tu, tv;
    if (t.perspective) {
        // Texels x rhw and rhw are linear on the screen where the texel coordinates are not, so
        // both are interpolated and then divided. The lower bound stops rounding near a corner
        // with a tiny rhw from bringing the divisor to zero.
        const double q = std::max(t.q.At(x, y), t.leastRhw);
        tu = t.uq.At(x, y) / q;
        tv = t.vq.At(x, y) / q;
    } else {
        tu = t.u.At(x, y);
        tv = t.v.At(x, y);
    }
    return SamplesLinearly(t, x, y, tu, tv) ? sampler.Linear(tu, tv) : sampler.Point(tu, tv);
}

// Handles each pixel in a fixed order: texel, stage, specular, alpha test, depth test, blend. The
// fixed-point coordinates serve plain affine sampling; filtered, clamped or perspective lookups
// evaluate the planes at each pixel.
void GeneralSpan(const Span& s, const Triangle& t, const PixelPipeline& p, const Sampler& sampler,
                 const TextureSampler& fullSampler) {
    std::int64_t u = s.u, v = s.v;
    const double y = s.y;
    for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv) {
        const double x = s.x + i;
        std::uint32_t texel;
        if (t.perspective || !t.plainSampling) {
            texel = SampleAt(t, fullSampler, x, y);
        } else {
            texel = sampler.At(u >> 32, v >> 32);
        }
        const std::uint32_t diffuse = t.flatColour ? t.colour : InterpolatedColour(t.channel, x, y);
        const std::uint32_t specular =
            t.flatSpecular ? t.specular : InterpolatedColour(t.specularChannel, x, y);
        std::uint32_t c = StageOutput(p, texel, diffuse, specular);
        if (p.specularEnable) {
            c = AddSpecular(c, specular);
        }
        // Comes before the depth test, so a pixel dropped here leaves the depth buffer unchanged
        // and what lies behind a cut-out texel can still be drawn later.
        if (p.alphaTest && !Compare(p.alphaFunc, c >> 24, p.alphaRef & 0xFF)) {
            continue;
        }
        if (p.depthTest && s.depth != nullptr) {
            const float z = static_cast<float>(std::clamp(t.z.At(x, y), 0.0, 1.0));
            if (!Compare(p.depthFunc, z, s.depth[i])) {
                continue;
            }
            // Depth is written only inside the depth test: with the test off, depthWrite has no
            // effect.
            if (p.depthWrite) {
                s.depth[i] = z;
            }
        }
        s.colour[i] = p.blend ? Blend(p, c, s.colour[i]) : c | kOpaque;
    }
}

// Puts corner i on the 1/256-pixel grid. On false the corner is not stored and the caller gives up
// the whole triangle.
bool Snap(const RasterVertex& vertex, Triangle& t, int i) {
    // Texel coordinates become integers, so they must be finite as well as the position.
    if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.rhw) ||
        !std::isfinite(vertex.u) || !std::isfinite(vertex.v) ||
        std::fabs(vertex.x) > kMaxCoordinate || std::fabs(vertex.y) > kMaxCoordinate) {
        return false;
    }
    t.fx[i] = std::llround(static_cast<double>(vertex.x) * kSubPixel);
    t.fy[i] = std::llround(static_cast<double>(vertex.y) * kSubPixel);
    // The planes use the snapped position, not the original one, so they describe the same
    // triangle as the integer edges. x = 10.3 becomes 2637 / 256, about 10.3008.
    t.x[i] = static_cast<double>(t.fx[i]) / kSubPixel;
    t.y[i] = static_cast<double>(t.fy[i]) / kSubPixel;
    return true;
}

// E is positive on the inner side, zero on the line. All terms are integers in 1/256 pixel, so the
// sign is exact and a pixel on the line is recognised as such.
struct Edge {
    std::int64_t a, b;  // E(P) = a (Px - xi) + b (Py - yi)
    std::int64_t xi, yi;
    std::int64_t bias;  // 0 on top and left edges, which own the pixels they pass through
};

// The inside is positive because DrawTriangle has made the area positive, and y grows downwards.
// Then a > 0 means E grows to the right, a left edge; a = 0 with b > 0 means it grows downwards, a
// top edge. Two triangles on either side of a shared edge run along it in opposite directions, so
// just one of them owns its pixels and none is drawn twice or missed. The bias of 1 asks for E of
// at least 1, strictly inside.
Edge MakeEdge(const Triangle& t, int i, int j) {
    Edge e;
    e.a = -(t.fy[j] - t.fy[i]);
    e.b = t.fx[j] - t.fx[i];
    e.xi = t.fx[i];
    e.yi = t.fy[i];
    const bool topLeft = e.a > 0 || (e.a == 0 && e.b > 0);
    e.bias = topLeft ? 0 : 1;
    return e;
}

// Narrows [left, right] to the pixels of row py inside the edge.
void ClipToEdge(const Edge& e, std::int64_t py, std::int64_t& left, std::int64_t& right) {
    // E at column 0 of this row; each pixel to the right adds step. For the edge from (10,0) to
    // (0,10) on row 0, the constant is 6553600 and the step -655360, so needed is -6553599 and
    // right becomes 9: pixel 10 lies on the edge, which is neither top nor left.
    const std::int64_t constant = e.b * (py * kSubPixel - e.yi) - e.a * e.xi;
    const std::int64_t step = e.a * kSubPixel;
    const std::int64_t needed = e.bias - constant;  // step x px >= needed
    if (step > 0) {
        left = std::max(left, CeilDiv(needed, step));
    } else if (step < 0) {
        // Dividing by a negative step turns the inequality round, so this edge limits the right
        // end, rounded down.
        right = std::min(right, FloorDiv(needed, step));
    } else if (needed > 0) {
        // A horizontal edge takes the row whole or not at all. An empty range stays empty, as the
        // other edges can only raise left or lower right.
        right = left - 1;
    }
}

}  // namespace

void DrawTriangle(const RasterTarget& target, const PixelPipeline& pipeline,
                  const RasterTexture& texture, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c) {
    Triangle t;
    const RasterVertex* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        if (!Snap(*v[i], t, i)) {
            return;
        }
    }
    // Twice the signed area, in squared 1/256 pixels; its sign tells the winding. Zero is left out
    // because no pixel lies inside and MakePlane would divide by it.
    const std::int64_t area =
        (t.fx[1] - t.fx[0]) * (t.fy[2] - t.fy[0]) - (t.fy[1] - t.fy[0]) * (t.fx[2] - t.fx[0]);
    if (area == 0) {
        return;
    }
    const std::uint32_t flatColour = a.colour;
    // Both windings are drawn; nothing is culled here. Swapping two corners makes the area
    // positive, as MakeEdge needs. The vertices and all four coordinate arrays must change
    // together, or colours and texels would go to the wrong corners. Corner 0 remains a.
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(t.fx[1], t.fx[2]);
        std::swap(t.fy[1], t.fy[2]);
        std::swap(t.x[1], t.x[2]);
        std::swap(t.y[1], t.y[2]);
    }

    const double width = texture.width, height = texture.height;
    t.z = MakePlane(t, v[0]->z, v[1]->z, v[2]->z);
    // With equal rhw at all corners the division cancels out, so texel coordinates are linear on
    // the screen and can be stepped in fixed point.
    t.perspective = !(v[0]->rhw == v[1]->rhw && v[1]->rhw == v[2]->rhw);
    if (t.perspective) {
        t.leastRhw = std::min({v[0]->rhw, v[1]->rhw, v[2]->rhw});
        // SampleAt divides by the interpolated rhw, which has to stay above zero across the
        // triangle.
        if (!(t.leastRhw > 0)) {
            return;
        }
        t.q = MakePlane(t, v[0]->rhw, v[1]->rhw, v[2]->rhw);
        t.uq = MakePlane(t, double{v[0]->u} * width * v[0]->rhw,
                         double{v[1]->u} * width * v[1]->rhw, double{v[2]->u} * width * v[2]->rhw);
        t.vq =
            MakePlane(t, double{v[0]->v} * height * v[0]->rhw, double{v[1]->v} * height * v[1]->rhw,
                      double{v[2]->v} * height * v[2]->rhw);
    } else {
        t.u = MakePlane(t, v[0]->u * width, v[1]->u * width, v[2]->u * width);
        t.v = MakePlane(t, v[0]->v * height, v[1]->v * height, v[2]->v * height);
    }
    t.flatColour =
        pipeline.flatShade || (v[0]->colour == v[1]->colour && v[1]->colour == v[2]->colour);
    // Flat shading takes the colour of the first vertex passed in. Otherwise this matters only if
    // all corners agree, and then any of them will do.
    t.colour = pipeline.flatShade ? flatColour : v[0]->colour;
    if (!t.flatColour) {
        for (int i = 0; i < 4; ++i) {
            // Alpha first, then red, green and blue: the order in which InterpolatedColour puts
            // the channels back together.
            const int shift = 24 - 8 * i;
            t.channel[i] = MakePlane(t, Channel(v[0]->colour, shift), Channel(v[1]->colour, shift),
                                     Channel(v[2]->colour, shift));
        }
    }
    t.flatSpecular = pipeline.flatShade ||
                     (v[0]->specular == v[1]->specular && v[1]->specular == v[2]->specular);
    t.specular = pipeline.flatShade ? a.specular : v[0]->specular;
    if (!t.flatSpecular) {
        for (int i = 0; i < 4; ++i) {
            const int shift = 24 - 8 * i;
            t.specularChannel[i] =
                MakePlane(t, Channel(v[0]->specular, shift), Channel(v[1]->specular, shift),
                          Channel(v[2]->specular, shift));
        }
    }

    const PixelPipeline& p = pipeline;
    const auto linear = [](std::uint32_t filter) {
        return filter == kFilterLinear || filter == kFilterAnisotropic;
    };
    t.linearMin = linear(p.minFilter);
    t.linearMag = linear(p.magFilter);
    t.plainSampling =
        texture.texels == nullptr ||
        (!t.linearMin && !t.linearMag && p.addressU == kAddressWrap && p.addressV == kAddressWrap);
    const Sampler sampler{texture.texels, texture.width - 1, texture.height - 1,
                          static_cast<std::uint32_t>(std::countr_zero(texture.width))};
    const TextureSampler fullSampler(texture.texels, texture.width, texture.height, p.addressU,
                                     p.addressV, p.borderColour);
    const Edge edges[3] = {MakeEdge(t, 0, 1), MakeEdge(t, 1, 2), MakeEdge(t, 2, 0)};

    BlendKind blendKind = BlendKind::kNone;
    // An enabled specular colour that is black all over adds nothing, so it need not rule out the
    // specialised spans.
    const bool noSpecular = !p.specularEnable || (t.flatSpecular && (t.specular & 0xFFFFFF) == 0);
    // Each condition covers something the specialised spans do not handle, so state added to the
    // general span needs a condition here too. FastBlendKind comes last and sets blendKind only
    // when everything else allows it.
    const bool fast = p.allowFastSpans && !t.perspective && t.plainSampling && t.flatColour &&
                      noSpecular && !p.depthTest &&
                      ModulatesTextureAndDiffuse(p.colorOp, p.colorArg1, p.colorArg2) &&
                      ModulatesTextureAndDiffuse(p.alphaOp, p.alphaArg1, p.alphaArg2) &&
                      (!p.alphaTest || p.alphaFunc == kCmpGreater) && FastBlendKind(p, blendKind);
    const std::uint32_t reference = p.alphaRef & 0xFF;
    TexturedSpanFunction texturedSpan = nullptr;
    if (fast && texture.texels != nullptr) {
        texturedSpan = PickTexturedSpan(t.colour, blendKind, p.alphaTest);
    }

    const std::int64_t minY = std::min({t.fy[0], t.fy[1], t.fy[2]});
    const std::int64_t maxY = std::max({t.fy[0], t.fy[1], t.fy[2]});
    // Rows are sampled at whole y: a triangle from 2.3 to 5.0 gets rows 3 to 5, and the edge rule
    // then decides whether row 5 keeps any pixels. The bounds also clip to the target, as left and
    // right do for the columns.
    const std::int64_t firstRow = std::max<std::int64_t>(0, CeilDiv(minY, kSubPixel));
    const std::int64_t lastRow =
        std::min<std::int64_t>(target.height - 1, FloorDiv(maxY, kSubPixel));
    const std::int64_t du = t.perspective ? 0 : StepFixed(t.u.dx);
    const std::int64_t dv = t.perspective ? 0 : StepFixed(t.v.dx);
    for (std::int64_t py = firstRow; py <= lastRow; ++py) {
        std::int64_t left = 0, right = target.width - 1;
        for (const Edge& e : edges) {
            ClipToEdge(e, py, left, right);
        }
        if (left > right) {
            continue;
        }
        Span s;
        // Counted in pixels, for colour and depth alike: both buffers have target.width entries
        // per row without padding.
        const std::size_t offset = static_cast<std::size_t>(py) * target.width + left;
        s.colour = target.colour + offset;
        s.depth = target.depth != nullptr ? target.depth + offset : nullptr;
        s.x = static_cast<int>(left);
        s.y = static_cast<int>(py);
        s.count = static_cast<int>(right - left + 1);
        s.du = du;
        s.dv = dv;
        s.u = s.v = 0;
        if (!t.perspective) {
            // Taken from the plane afresh for every row, at the clipped left end, so the rounding
            // of du and dv builds up along one row at most and not down the triangle.
            s.u = StartFixed(t.u.At(s.x, s.y), texture.width);
            s.v = StartFixed(t.v.At(s.x, s.y), texture.height);
        }
        if (!fast) {
            GeneralSpan(s, t, p, sampler, fullSampler);
        } else if (texturedSpan != nullptr) {
            texturedSpan(s, sampler, t.colour, reference);
        } else if (!p.alphaTest || (t.colour >> 24) > reference) {
            // Without a texture the texel is white and the stage yields the diffuse colour itself,
            // so its alpha, tested once above, decides for the whole row.
            switch (blendKind) {
                case BlendKind::kNone:
                    ConstantSpan<BlendKind::kNone>(s, t.colour);
                    break;
                case BlendKind::kAlpha:
                    ConstantSpan<BlendKind::kAlpha>(s, t.colour);
                    break;
                case BlendKind::kAdd:
                    ConstantSpan<BlendKind::kAdd>(s, t.colour);
                    break;
            }
        }
    }
}

}  // namespace platform
