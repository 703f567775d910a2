// Stage 0's filters and address modes: a 2 x 2 texture sampled by point and linearly in each
// address mode, per axis, and the choice between the minification and magnification filters.
#include <cmath>
#include <vector>

#include "platform_graphics/DeviceFixture.h"

namespace graphics_test {
namespace {

// Texel (i, j) at index j * 2 + i.
const std::vector<std::uint32_t> kTexels = {0xFF102030u, 0xFFF04080u, 0xFF608020u, 0xFF20C0F0u};
constexpr std::uint32_t kBorder = 0xFF5A3C1Eu;
constexpr int kOutside = -1;  // the border colour

class TextureSamplingTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        BeginBlackScene();
        texture_ = MakeTexture(2, 2, kTexels);
        device_->SetTexture(0, texture_);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_BORDERCOLOR, kBorder);
    }

    void TearDown() override {
        device_->EndScene();
        device_->SetTexture(0, nullptr);
        texture_->Release();
        DeviceTest::TearDown();
    }

    void Sampling(std::uint32_t minFilter, std::uint32_t magFilter, std::uint32_t addressU,
                  std::uint32_t addressV) {
        device_->SetTextureStageState(0, D3DTSS_MINFILTER, minFilter);
        device_->SetTextureStageState(0, D3DTSS_MAGFILTER, magFilter);
        device_->SetTextureStageState(0, D3DTSS_ADDRESSU, addressU);
        device_->SetTextureStageState(0, D3DTSS_ADDRESSV, addressV);
    }

    // 64 x 64 pixels over texture coordinates -1 to 3: pixel x samples at texel coordinate
    // -2 + x / 8, an eighth of a texel a pixel (magnified).
    void DrawMagnified() {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
        ASSERT_EQ(DrawQuad(Quad(0, 0, 64, 64, 0xFFFFFFFFu, -1, -1, 3, 3)), D3D_OK);
    }

    IDirect3DTexture8* texture_ = nullptr;
};

// A texel, or the border colour.
std::uint32_t TexelOrBorder(int i, int j) {
    return i == kOutside || j == kOutside ? kBorder : kTexels[j * 2 + i];
}

std::uint32_t Blend(const std::uint32_t c[4], double fx, double fy) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto at = [&](int k) { return static_cast<double>((c[k] >> shift) & 0xFF); };
        const double value = at(0) * (1 - fx) * (1 - fy) + at(1) * fx * (1 - fy) +
                             at(2) * (1 - fx) * fy + at(3) * fx * fy;
        out |= static_cast<std::uint32_t>(std::floor(value + 0.5)) << shift;
    }
    return out;
}

// Where texel indices -2 to 2 of a 2-texel axis land in each mode, worked out by hand.
struct Mode {
    const char* name;
    std::uint32_t address;
    int index[5];  // for -2, -1, 0, 1, 2
};
const Mode kModes[] = {
    {"wrap", D3DTADDRESS_WRAP, {0, 1, 0, 1, 0}},
    {"mirror", D3DTADDRESS_MIRROR, {1, 0, 0, 1, 1}},
    {"clamp", D3DTADDRESS_CLAMP, {0, 0, 0, 1, 1}},
    {"border", D3DTADDRESS_BORDER, {kOutside, kOutside, 0, 1, kOutside}},
};

int Land(const Mode& mode, int index) {
    return mode.index[index + 2];
}

// Pixels 6, 18, 22 and 34 sample at texel coordinates -1.25, 0.25, 0.75 and 2.25: linearly
// between the centres of texels -2 and -1, -1 and 0, 0 and 1, 1 and 2, a quarter or three
// quarters of the way; by point in texels -2, 0, 0 and 2.
struct Sample {
    int pixel;
    int first;
    double fraction;
    int point;
};
const Sample kSamples[] = {
    {6, -2, 0.25, -2}, {18, -1, 0.75, 0}, {22, 0, 0.25, 0}, {34, 1, 0.75, 2}};

TEST_F(TextureSamplingTest, LinearSamplingBlendsTheFourTexelsEachThroughItsAddressMode) {
    for (const Mode& u : kModes) {
        for (const Mode& v : kModes) {
            Sampling(D3DTEXF_LINEAR, D3DTEXF_LINEAR, u.address, v.address);
            DrawMagnified();
            for (const Sample& across : kSamples) {
                for (const Sample& down : kSamples) {
                    const int i0 = Land(u, across.first), i1 = Land(u, across.first + 1);
                    const int j0 = Land(v, down.first), j1 = Land(v, down.first + 1);
                    const std::uint32_t corners[4] = {TexelOrBorder(i0, j0), TexelOrBorder(i1, j0),
                                                      TexelOrBorder(i0, j1), TexelOrBorder(i1, j1)};
                    EXPECT_EQ(Pixel(across.pixel, down.pixel),
                              Blend(corners, across.fraction, down.fraction))
                        << u.name << " x " << v.name << " at (" << across.pixel << ", "
                        << down.pixel << ")";
                }
            }
        }
    }
}

TEST_F(TextureSamplingTest, PointSamplingTakesOneTexelThroughTheAddressModes) {
    for (const Mode& u : kModes) {
        for (const Mode& v : kModes) {
            Sampling(D3DTEXF_POINT, D3DTEXF_POINT, u.address, v.address);
            DrawMagnified();
            for (const Sample& across : kSamples) {
                for (const Sample& down : kSamples) {
                    EXPECT_EQ(Pixel(across.pixel, down.pixel),
                              TexelOrBorder(Land(u, across.point), Land(v, down.point)))
                        << u.name << " x " << v.name << " at (" << across.pixel << ", "
                        << down.pixel << ")";
                }
            }
        }
    }
}

TEST_F(TextureSamplingTest, MagnifiedPixelsTakeTheMagFilterAndMinifiedOnesTheMinFilter) {
    // At (22, 22) the magnified quad samples at (0.75, 0.75): linearly, a quarter of the way
    // from texel (0, 0) to its neighbours; by point, texel (0, 0).
    const std::uint32_t corners[4] = {kTexels[0], kTexels[1], kTexels[2], kTexels[3]};
    const std::uint32_t magnifiedLinear = Blend(corners, 0.25, 0.25);
    // An 8 x 8 quad over texture coordinates 0 to 8 takes two texels a pixel; its pixel (1, 1)
    // samples at texel coordinates (2, 2): linearly the mean of the four (wrapped), by point
    // texel (0, 0).
    const std::uint32_t minifiedLinear = 0xFF606870u;
    struct Case {
        std::uint32_t minFilter, magFilter;
        std::uint32_t magnified, minified;
    };
    const Case cases[] = {
        {D3DTEXF_POINT, D3DTEXF_LINEAR, magnifiedLinear, kTexels[0]},
        {D3DTEXF_LINEAR, D3DTEXF_POINT, kTexels[0], minifiedLinear},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, magnifiedLinear, minifiedLinear},
        {D3DTEXF_POINT, D3DTEXF_POINT, kTexels[0], kTexels[0]},
    };
    for (const Case& c : cases) {
        Sampling(c.minFilter, c.magFilter, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
        DrawMagnified();
        ASSERT_EQ(DrawQuad(Quad(100, 100, 108, 108, 0xFFFFFFFFu, 0, 0, 8, 8)), D3D_OK);
        EXPECT_EQ(Pixel(22, 22), c.magnified) << c.minFilter << " " << c.magFilter;
        EXPECT_EQ(Pixel(101, 101), c.minified) << c.minFilter << " " << c.magFilter;
    }
}

}  // namespace
}  // namespace graphics_test
