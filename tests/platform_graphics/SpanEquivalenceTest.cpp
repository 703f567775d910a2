// The specialised spans must give the general span's pixels exactly: random triangles, texels
// with every alpha value, every blend the specialised spans take, over random backgrounds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graphics/Rasterizer.h"

namespace platform {
namespace {

// Adding 127 before the division rounds to the nearest whole number; a tie cannot occur because
// 255 is odd. For 200 * 128 the exact quotient is about 100.4, and 25727 / 255 gives 100.
TEST(MulDiv255, IsRoundedDivisionForEveryPairOfChannels) {
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t b = 0; b < 256; ++b) {
            ASSERT_EQ(MulDiv255(a, b), (a * b + 127) / 255) << a << " " << b;
        }
    }
}

// One drawing surface with its own copy of the background. The target points into colour, so a
// Frame is used where it is built: a copy's target would still point at the first one's pixels.
struct Frame {
    std::vector<std::uint32_t> colour;
    RasterTarget target;
    explicit Frame(const std::vector<std::uint32_t>& background) : colour(background) {
        target = {colour.data(), nullptr, 64, 64};
    }
};

TEST(SpanEquivalence, SpecialisedSpansMatchTheGeneralSpan) {
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::uint32_t> word;
    std::uniform_real_distribution<float> coordinate(-8.0f, 72.0f);
    std::uniform_real_distribution<float> texCoordinate(-2.0f, 2.0f);

    // 64 x 8 texels: four rows whose alphas run through 0 to 255, an opaque row, a clear row
    // and two rows of random alphas.
    std::vector<std::uint32_t> texels(512);
    for (std::uint32_t i = 0; i < 512; ++i) {
        const std::uint32_t row = i / 64;
        const std::uint32_t alpha = row < 4    ? i
                                    : row == 4 ? 255
                                    : row == 5 ? 0
                                               : word(random) & 0xFF;
        texels[i] = alpha << 24 | (word(random) & 0xFFFFFF);
    }
    const RasterTexture textured{texels.data(), 64, 8};
    const RasterTexture white{};

    struct Blend {
        bool on;
        std::uint32_t dest;
    };
    const Blend blends[] = {{false, 1}, {true, 6}, {true, 2}};
    const std::uint32_t diffuses[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF336699u, 0x00FFFFFFu,
                                      0xC0808080u};

    int drawn = 0;
    for (int round = 0; round < 48; ++round) {
        std::vector<std::uint32_t> background(64 * 64);
        for (std::uint32_t& p : background) {
            p = word(random) | 0xFF000000u;
        }
        RasterVertex v[3];
        for (RasterVertex& vertex : v) {
            // Colour 0 is filled in later by the diffuse loop; rhw 1 at every corner keeps the
            // texture mapping linear.
            vertex = {coordinate(random),    coordinate(random),   0.5f, 1.0f, 0,
                      texCoordinate(random), texCoordinate(random)};
        }
        if (round % 2 == 1) {
            // Texel centres on pixel centres, one texel a pixel: rows read in place.
            const float x = static_cast<float>(round % 7), y = static_cast<float>(round % 5);
            const float width = 41.0f + round % 4;
            const float top = static_cast<float>(round % 8) + 0.5f;
            // Round 1, for example, puts the corner at (1, 1) with width 42 and top 1.5: pixel (1,
            // 1) reads texel (0, 1), and the rows below go on to the opaque row 4 and the clear
            // row 5. u stays below 1, while v passes 1 and wraps.
            v[0] = {x, y, 0.5f, 1.0f, 0, 0.5f / 64, top / 8};
            v[1] = {x + width, y, 0.5f, 1.0f, 0, (0.5f + width) / 64, top / 8};
            v[2] = {x, y + 8, 0.5f, 1.0f, 0, 0.5f / 64, (top + 8) / 8};
        }
        for (const Blend& blend : blends) {
            for (std::uint32_t diffuse : diffuses) {
                for (bool test : {false, true}) {
                    for (const RasterTexture* texture : {&textured, &white}) {
                        // All three corners share the colour, so only flat-coloured triangles are
                        // compared here.
                        for (RasterVertex& vertex : v) {
                            vertex.colour = diffuse;
                        }
                        // A new pipeline each time, because allowFastSpans is switched off between
                        // the two draws.
                        PixelPipeline p;
                        p.colorOp = p.alphaOp = 4;
                        p.colorArg1 = p.alphaArg1 = 2;
                        p.colorArg2 = p.alphaArg2 = 0;
                        p.blend = blend.on;
                        p.srcBlend = 5;
                        p.destBlend = blend.dest;
                        p.alphaTest = test;
                        p.alphaFunc = 5;
                        // The reference cycles over three rounds and the kind of triangle over
                        // two, so six rounds pair each reference with both kinds.
                        p.alphaRef = round % 3 == 0 ? 0 : round % 3 == 1 ? 100 : 255;
                        // Both frames begin from the same background, so any difference comes from
                        // the spans.
                        Frame fast(background), general(background);
                        DrawTriangle(fast.target, p, *texture, v[0], v[1], v[2]);
                        p.allowFastSpans = false;
                        DrawTriangle(general.target, p, *texture, v[0], v[1], v[2]);
                        ASSERT_EQ(fast.colour, general.colour)
                            << "round " << round << " blend " << blend.dest << " diffuse "
                            << std::hex << diffuse << " test " << test;
                        // The loops make 2880 comparisons, and one whose draw leaves the
                        // background unchanged adds nothing.
                        drawn += fast.colour != background;
                    }
                }
            }
        }
    }
    EXPECT_GT(drawn, 500);  // the comparison saw pixels, not empty triangles
}

TEST(Rasterizer, RefusesVerticesBeyondTheCoordinateRange) {
    std::vector<std::uint32_t> colour(16 * 16, 0xFF000000u);
    const RasterTarget target{colour.data(), nullptr, 16, 16};
    PixelPipeline p;
    const RasterVertex a{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0};
    const RasterVertex b{16, 0, 0, 1, 0xFFFFFFFFu, 0, 0};
    // The two other corners are in range, so one bad corner must be enough to drop the whole
    // triangle.
    const RasterVertex far{0, 3e6f, 0, 1, 0xFFFFFFFFu, 0, 0};
    // A NaN compares false with everything, so a test for values outside the range would let it
    // through; the check must ask whether the value lies inside.
    const RasterVertex nan{0, std::numeric_limits<float>::quiet_NaN(), 0, 1, 0xFFFFFFFFu, 0, 0};
    DrawTriangle(target, p, RasterTexture{}, a, b, far);
    DrawTriangle(target, p, RasterTexture{}, a, b, nan);
    for (std::uint32_t pixel : colour) {
        ASSERT_EQ(pixel, 0xFF000000u);
    }
}

TEST(Rasterizer, RefusesVerticesWithNonFiniteTextureCoordinatesOrRhw) {
    std::vector<std::uint32_t> colour(16 * 16, 0xFF000000u);
    const RasterTarget target{colour.data(), nullptr, 16, 16};
    const std::vector<std::uint32_t> texels(4, 0xFFFFFFFFu);
    const RasterTexture texture{texels.data(), 2, 2};
    PixelPipeline p;
    p.colorOp = p.alphaOp = 2;  // SELECTARG1 TEXTURE
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const RasterVertex a{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0};
    const RasterVertex b{16, 0, 0, 1, 0xFFFFFFFFu, 1, 0};
    const RasterVertex c{0, 16, 0, 1, 0xFFFFFFFFu, 0, 1};
    // Each of these replaces b in an otherwise drawable triangle. Turning a NaN or infinite
    // coordinate into a texel index would be undefined in C++, so the triangle has to be dropped
    // before any sampling.
    const RasterVertex bad[] = {{16, 0, 0, 1, 0xFFFFFFFFu, nan, 0},
                                {16, 0, 0, 1, 0xFFFFFFFFu, 0, inf},
                                {16, 0, 0, nan, 0xFFFFFFFFu, 1, 0},
                                {16, 0, 0, -inf, 0xFFFFFFFFu, 1, 0}};
    for (const RasterVertex& vertex : bad) {
        for (bool fast : {true, false}) {
            p.allowFastSpans = fast;
            DrawTriangle(target, p, texture, a, vertex, c);
        }
    }
    // Nothing is wiped between the draws, so one check at the end covers all eight.
    for (std::uint32_t pixel : colour) {
        ASSERT_EQ(pixel, 0xFF000000u);
    }
    // allowFastSpans is still false from the last pass of the loop, so this draw takes the general
    // span.
    DrawTriangle(target, p, texture, a, b, c);
    EXPECT_EQ(colour[0], 0xFFFFFFFFu);  // the same triangle with finite values draws
}

}  // namespace
}  // namespace platform
