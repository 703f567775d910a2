// Drawing through the device: coverage by the fill rule, texel mapping, modulation, blending,
// alpha and depth tests, culling and the transformed vertex path.
#include <cmath>

#include "platform/graphics/D3DXMath.h"
#include "platform_graphics/DeviceFixture.h"

namespace graphics_test {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

// Each test runs inside an open scene with the quad states already set, and TearDown closes that
// scene.
class RasterTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        BeginBlackScene();
        UseQuadStates();
    }

    void TearDown() override {
        device_->EndScene();
        DeviceTest::TearDown();
    }

    int CountPixels(std::uint32_t colour) const {
        int count = 0;
        for (std::uint32_t p : graphics_->BackBuffer()) {
            count += p == colour;
        }
        return count;
    }
};

TEST_F(RasterTest, IntegerQuadWithHalfTexelCoordinatesMapsTexelsOneToOne) {
    // A 16 x 8 image in a 32 x 8 texture, every texel different, drawn at (100, 50).
    std::vector<std::uint32_t> texels(32 * 8);
    // The multiplier is odd, so the low 24 bits differ for each of the 256 indexes, and a texel
    // read from the wrong place shows up as a wrong colour. Alpha 255 keeps blending from altering
    // them.
    for (std::uint32_t i = 0; i < texels.size(); ++i) {
        texels[i] = 0xFF000000u | (i * 2654435761u & 0xFFFFFF);
    }
    IDirect3DTexture8* texture = MakeTexture(32, 8, texels);
    device_->SetTexture(0, texture);
    // Pixel centres lie at whole coordinates, so u is 0.5 / 32 at pixel 100 and grows by 1 / 32 a
    // pixel: pixel 115 reads 15.5 / 32, the middle of texel 15. Without the half texel each sample
    // would fall on the border between two texels.
    ASSERT_EQ(
        DrawQuad(Quad(100, 50, 116, 58, 0xFFFFFFFFu, 0.5f / 32, 0.5f / 8, 16.5f / 32, 8.5f / 8)),
        D3D_OK);
    // One pixel beyond the rectangle on each side is checked too, so a quad drawn a pixel too
    // large fails.
    for (int y = 49; y <= 58; ++y) {
        for (int x = 99; x <= 116; ++x) {
            const bool inside = x >= 100 && x < 116 && y >= 50 && y < 58;
            const std::uint32_t expected = inside ? texels[(y - 50) * 32 + (x - 100)] : kBlack;
            ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
        }
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// The edges at -0.5 and 639.5 run midway between pixel centres, so columns 0 to 639 are covered
// and no centre lies on an outer edge.
TEST_F(RasterTest, HalfPixelShiftedFullScreenQuadCoversExactlyTheScreen) {
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Additive: a pixel drawn twice would show 2.
    ASSERT_EQ(DrawQuad(Quad(-0.5f, -0.5f, 639.5f, 479.5f, 0xFF010101u)), D3D_OK);
    // A missed pixel stays black and a doubled one becomes 0xFF020202; either lowers the count
    // below 307200.
    EXPECT_EQ(CountPixels(0xFF010101u), 640 * 480);
}

TEST_F(RasterTest, FractionalRectanglesCoverPixelCentresLeftAndTopInclusive) {
    // Before clipping to the screen, the expected range comes from rounding each edge up: the
    // centres from ceil(left) up to but not including ceil(right). For 10.25 to 13.75 that gives
    // 11 to 14, so pixels 11, 12 and 13; 30.1 to 30.9 gives 31 to 31, which is empty.
    struct Case {
        float left, top, right, bottom;
        int x0, y0, x1, y1;  // covered pixels [x0, x1) x [y0, y1)
    };
    const Case cases[] = {
        {10, 20, 14, 23, 10, 20, 14, 23},              // edges through centres: left/top own them
        {10.5f, 20.5f, 14.5f, 23.5f, 11, 21, 15, 24},  // edges between centres
        {10.25f, 20.75f, 13.75f, 22.25f, 11, 21, 14, 23},
        {-3, -3, 2, 1, 0, 0, 2, 1},  // clipped by the screen
        {636.5f, 477.5f, 700, 600, 637, 478, 640, 480},
        {30, 30, 30.9f, 31, 30, 30, 31, 31},
        {30.1f, 30, 30.9f, 31, 0, 0, 0, 0},  // between two centres: nothing
    };
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    for (const Case& c : cases) {
        // Additive drawing piles up, so the rectangle before must be wiped.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1, 0);
        ASSERT_EQ(DrawQuad(Quad(c.left, c.top, c.right, c.bottom, 0xFF010101u)), D3D_OK);
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                wrong += Pixel(x, y) != (inside ? 0xFF010101u : kBlack);
            }
        }
        EXPECT_EQ(wrong, 0) << c.left << "," << c.top << " " << c.right << "," << c.bottom;
    }
}

TEST_F(RasterTest, TrianglesSharingEdgesDrawEachPixelOnce) {
    // A fan around a pixel centre to corners at whole pixels: its shared edges pass through
    // many pixel centres, at slopes 0, 1/2, 1, 2 and vertical.
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Seventeen corners, clockwise on the screen; the last repeats the first to close the square,
    // as a fan does not join its ends.
    const int corners[][2] = {{150, 0},     {150, 75},   {150, 150}, {75, 150},  {0, 150},
                              {-75, 150},   {-150, 150}, {-150, 75}, {-150, 0},  {-150, -75},
                              {-150, -150}, {-75, -150}, {0, -150},  {75, -150}, {150, -150},
                              {150, -75},   {150, 0}};
    std::vector<ScreenVertex> fan;
    fan.push_back({320, 240, 0.5f, 1, 0xFF010101u, 0, 0});
    for (const auto& c : corners) {
        fan.push_back({320.0f + c[0], 240.0f + c[1], 0.5f, 1, 0xFF010101u, 0, 0});
    }
    device_->SetVertexShader(kFvfScreenVertex);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 16, fan.data(), sizeof(ScreenVertex)),
              D3D_OK);
    // The fan is the square [170, 470) x [90, 390), each pixel drawn once.
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 170 && x < 470 && y >= 90 && y < 390;
            wrong += Pixel(x, y) != (inside ? 0xFF010101u : kBlack);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RasterTest, ModulateAndBlendAtTheExtremes) {
    const std::uint32_t texel = 0x80C86432u;  // alpha 128, (200, 100, 50)
    IDirect3DTexture8* texture = MakeTexture(1, 1, {texel});
    struct Case {
        std::uint32_t background;
        std::uint32_t diffuse;
        std::uint32_t destBlend;
        bool textured;
        std::uint32_t expected;
    };
    // The expected values round products as (a * b + 127) / 255. In the first case red is 200 *
    // 128, giving 100, or 0x64; over white the background adds 255 * 127, giving 127, for 227, or
    // 0xE3. In the last case alpha is 128 * 128, giving 64, so red is 200 * 64, giving 50, plus
    // the background's 16: 66, or 0x42.
    const Case cases[] = {
        // Opaque white diffuse leaves the texel; alpha 128 blends it half over the background.
        {0xFF000000u, 0xFFFFFFFFu, D3DBLEND_INVSRCALPHA, true, 0xFF643219u},
        {0xFFFFFFFFu, 0xFFFFFFFFu, D3DBLEND_INVSRCALPHA, true, 0xFFE3B198u},
        // Diffuse alpha 0 makes the product transparent: the alpha test drops it.
        {0xFF102030u, 0x00FFFFFFu, D3DBLEND_INVSRCALPHA, true, 0xFF102030u},
        // Diffuse (128, 255, 0) halves red and removes blue.
        {0xFF000000u, 0xFF80FF00u, D3DBLEND_INVSRCALPHA, true, 0xFF323200u},
        // Untextured: the diffuse colour itself.
        {0xFF000000u, 0xFF336699u, D3DBLEND_INVSRCALPHA, false, 0xFF336699u},
        {0xFF204060u, 0x80FFFFFFu, D3DBLEND_INVSRCALPHA, false, 0xFF90A0B0u},
        // Additive saturates.
        {0xFFF0F0F0u, 0xFFFFFFFFu, D3DBLEND_ONE, false, 0xFFFFFFFFu},
        {0xFF102030u, 0x80FFFFFFu, D3DBLEND_ONE, true, 0xFF42393Du},
    };
    for (const Case& c : cases) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, c.background, 1, 0);
        device_->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
        device_->SetTexture(0, c.textured ? texture : nullptr);
        ASSERT_EQ(DrawQuad(Quad(10, 10, 12, 12, c.diffuse)), D3D_OK);
        EXPECT_EQ(Pixel(10, 10), c.expected) << std::hex << c.diffuse << " on " << c.background;
        EXPECT_EQ(Pixel(11, 11), c.expected);
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterTest, AlphaTestDropsTransparentTexelsEvenWithoutBlending) {
    // With blending on, a texel of alpha 0 would vanish anyway; with it off, only the alpha test
    // can keep the red of texel 0 from the screen.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    IDirect3DTexture8* texture = MakeTexture(2, 1, {0x00FF0000u, 0x01FF0000u});
    device_->SetTexture(0, texture);
    // u runs from 0.25 by 0.5 a pixel, so pixel 0 reads the first texel's centre and pixel 1 the
    // second's at 0.75.
    ASSERT_EQ(DrawQuad(Quad(0, 0, 2, 1, 0xFFFFFFFFu, 0.25f, 0.5f, 1.25f, 0.5f)), D3D_OK);
    EXPECT_EQ(Pixel(0, 0), kBlack);
    EXPECT_EQ(Pixel(1, 0), 0xFFFF0000u);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterTest, TextureCoordinatesWrap) {
    IDirect3DTexture8* texture =
        MakeTexture(2, 2, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu});
    device_->SetTexture(0, texture);
    // Two repeats of the 2 x 2 texture over 4 x 4 pixels, starting at u = -1.
    ASSERT_EQ(DrawQuad(Quad(0, 0, 4, 4, 0xFFFFFFFFu, -1 + 0.25f, 0.25f, 1.25f, 2.25f)), D3D_OK);
    const std::uint32_t expected[2][2] = {{0xFF0000FFu, 0xFF00FF00u}, {0xFFFF0000u, 0xFFFFFFFFu}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Across, u is -0.75, -0.25, 0.25, 0.75, which wraps to 0.25, 0.75 twice over; a
            // negative coordinate must be taken down to the whole number below, not cut towards
            // zero.
            EXPECT_EQ(Pixel(x, y), expected[y % 2][x % 2]) << x << "," << y;
        }
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterTest, DepthTestKeepsTheNearerQuadWhateverTheOrder) {
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // The nearer quad comes first, so in the shared columns 4 to 7 the later one must fail: 0.75
    // is not at most 0.25.
    ASSERT_EQ(DrawQuad(Quad(0, 0, 8, 8, 0xFF0000FFu, 0, 0, 1, 1, 0.25f)), D3D_OK);
    ASSERT_EQ(DrawQuad(Quad(4, 0, 12, 8, 0xFFFF0000u, 0, 0, 1, 1, 0.75f)), D3D_OK);
    EXPECT_EQ(Pixel(5, 4), 0xFF0000FFu);
    EXPECT_EQ(Pixel(10, 4), 0xFFFF0000u);
    // Without depth writes the far quad no longer shields what follows it.
    device_->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    ASSERT_EQ(DrawQuad(Quad(20, 0, 28, 8, 0xFFFF0000u, 0, 0, 1, 1, 0.75f)), D3D_OK);
    // 0.9 would fail against a stored 0.75; it passes because the quad before left the depth here
    // unchanged.
    ASSERT_EQ(DrawQuad(Quad(20, 0, 28, 8, 0xFF00FF00u, 0, 0, 1, 1, 0.9f)), D3D_OK);
    EXPECT_EQ(Pixel(24, 4), 0xFF00FF00u);
    // With depth off, drawing order decides.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // The first quad's 0.25 is still stored here, so 0.99 could not draw if the test were on.
    ASSERT_EQ(DrawQuad(Quad(0, 0, 8, 8, 0xFF00FF00u, 0, 0, 1, 1, 0.99f)), D3D_OK);
    EXPECT_EQ(Pixel(5, 4), 0xFF00FF00u);
}

TEST_F(RasterTest, CullingFollowsScreenWinding) {
    struct Case {
        std::uint32_t cull;
        bool reversed;
        bool drawn;
    };
    // The engine's quad order is clockwise on the screen.
    const Case cases[] = {{D3DCULL_CCW, false, true},
                          {D3DCULL_CCW, true, false},
                          {D3DCULL_CW, false, false},
                          {D3DCULL_CW, true, true},
                          {D3DCULL_NONE, true, true}};
    for (const Case& c : cases) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1, 0);
        device_->SetRenderState(D3DRS_CULLMODE, c.cull);
        std::vector<ScreenVertex> quad = Quad(0, 0, 4, 4, 0xFFFFFFFFu);
        if (c.reversed) {
            // Exchanging the middle two corners turns the winding of both triangles over and keeps
            // the same rectangle.
            std::swap(quad[1], quad[2]);
        }
        ASSERT_EQ(DrawQuad(quad), D3D_OK);
        EXPECT_EQ(Pixel(1, 1) == 0xFFFFFFFFu, c.drawn) << c.cull << " " << c.reversed;
    }
}

TEST_F(RasterTest, WorldVerticesGoThroughTheTransformsAndAreClipped) {
    // The engine's 2D camera: orthographic 640 x 480 with near 1 and far 2.
    D3DXMATRIX projection, view;
    D3DXMatrixOrthoLH(&projection, 640, 480, 1, 2);
    D3DXMatrixIdentity(&view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTransform(D3DTS_VIEW, &view);
    // The vertices carry no normals; unlit, they keep their own colour.
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    struct WorldVertex {
        float x, y, z;
        std::uint32_t colour;
        float u, v;
    };
    // View-space x -320..320 maps to pixels 0..640, y 240..-240 to 0..480; one corner lies
    // beyond the far plane and is clipped away.
    const WorldVertex vertices[4] = {{-320, 240, 1.5f, 0xFF00FF00u, 0, 0},
                                     {-300, 240, 1.5f, 0xFF00FF00u, 0, 0},
                                     {-320, 220, 1.5f, 0xFF00FF00u, 0, 0},
                                     {-300, 220, 3.0f, 0xFF00FF00u, 0, 0}};
    // The triangles share the edge between corners 1 and 2, and only the second uses corner 3, so
    // clipping leaves the first whole.
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    device_->SetVertexShader(kFvfWorldVertex);
    ASSERT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16,
                                              vertices, sizeof(WorldVertex)),
              D3D_OK);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    // The corner at x = -300 lands on pixel 20, which as a right edge is left out; the bottom edge
    // behaves the same way.
    EXPECT_EQ(Pixel(19, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(20, 0), kBlack);
    EXPECT_EQ(Pixel(0, 19), 0xFF00FF00u);
    EXPECT_EQ(Pixel(0, 20), kBlack);
    // Depth is 0.5 at z 1.5 and 2 at z 3, so the far plane cuts each outer edge leading to corner
    // 3 a third of the way along. The cut is the line x + y = 26.7 in pixels, and (18, 18) lies
    // past it.
    EXPECT_EQ(Pixel(18, 18), kBlack);  // in the clipped corner
}

TEST_F(RasterTest, DrawingIsRefusedOutsideAScene) {
    device_->EndScene();
    EXPECT_EQ(DrawQuad(Quad(0, 0, 4, 4, 0xFFFFFFFFu)), D3DERR_INVALIDCALL);
    EXPECT_EQ(Pixel(1, 1), kBlack);
    // TearDown ends the scene once more, so one has to be open.
    device_->BeginScene();
}

TEST_F(RasterTest, BadDrawCallsAreRefused) {
    const std::vector<ScreenVertex> quad = Quad(0, 0, 4, 4, 0xFFFFFFFFu);
    // Index 4 is one past the four vertices, and reading it would run off the array.
    const std::uint16_t beyond[6] = {0, 1, 2, 2, 1, 4};
    device_->SetVertexShader(kFvfScreenVertex);
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, beyond, D3DFMT_INDEX16,
                                              quad.data(), sizeof(ScreenVertex)),
              D3DERR_INVALIDCALL);
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    // A stride of 20 bytes has room for position, rhw and colour but not for the texture
    // coordinates that follow.
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16,
                                              quad.data(), 20),
              D3DERR_INVALIDCALL);
    // Nothing is out of place in these arguments but the primitive type, and the result tells the
    // two apart: not available rather than invalid.
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 4, 2, indices, D3DFMT_INDEX16,
                                              quad.data(), sizeof(ScreenVertex)),
              D3DERR_NOTAVAILABLE);
    // The first triangle of the out-of-range call is valid and covers (1, 1), so a refusal that
    // came halfway through would show here.
    EXPECT_EQ(Pixel(1, 1), kBlack);
}

}  // namespace
}  // namespace graphics_test
