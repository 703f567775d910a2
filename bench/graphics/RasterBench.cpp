// The rasteriser on a typical 2D frame through the headless device: clear, a full-screen
// background, four half-screen layers with per-texel alpha, a dim layer, 40 sprites and the
// cursor, then present.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/Platform.h"
#include "platform/graphics/D3D8.h"
#include "platform/graphics/HeadlessGraphics.h"

namespace {

using namespace platform;

// A vertex already in screen coordinates. The field order is the layout the device reads for
// position, diffuse colour and one texture coordinate pair, and the size, 28 bytes, is passed as
// the stride.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

// Two triangles sharing the diagonal from corner 1 to corner 2, for corners ordered top left, top
// right, bottom left, bottom right as Sprite fills them.
const std::uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// Holds the device and textures for the benchmark's lifetime, so that DrawFrame is all the loop
// measures.
class Scene {
public:
    Scene() {
        // Direct3DCreate8 comes after Install so that it can find the headless graphics; graphics_
        // already exists, as its member initialiser runs before this body.
        Platform bundle = Current();
        bundle.graphics = graphics_.get();
        Install(bundle);
        d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = 640;
        p.BackBufferHeight = 480;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.Windowed = 1;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        d3d_->CreateDevice(0, D3DDEVTYPE_HAL, kNoWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                           &device_);
        // One generator with a fixed seed feeds all three textures in turn, so reordering or
        // resizing them changes the texels of those made later.
        std::mt19937 random(1);
        background_ = MakeTexture(1024, 512, random, false);
        layer_ = MakeTexture(512, 512, random, true);
        sprite_ = MakeTexture(64, 64, random, true);
    }

    ~Scene() {
        // Released in reverse of creation: textures, device, then the Direct3D object. Installing
        // an empty platform drops the pointer to graphics_ before that member is destroyed.
        for (IDirect3DTexture8* t : {background_, layer_, sprite_}) {
            t->Release();
        }
        device_->Release();
        d3d_->Release();
        Install(Platform());
    }

    void DrawFrame() {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1, 0);
        device_->BeginScene();
        // Without a depth test the order of the calls below decides what covers what.
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Together with the GREATER comparison this drops pixels whose alpha does not exceed the
        // reference value, which Direct3D starts at zero.
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        // Stage 0 would by default take alpha from the texture alone; modulating brings in the
        // vertex alpha, such as the 0xE0 of the sprites.
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetVertexShader(kFvfScreenVertex);
        Sprite(background_, 0, 0, 640, 480, 1024, 512, 0xFFFFFFFFu);
        for (int i = 0; i < 4; ++i) {
            Sprite(layer_, (i % 2) * 320.0f, 0, 320, 480, 512, 512, 0xFFFFFFFFu);
        }
        // The dim layer: no texture, black at alpha 0x80. The texture size of 1 by 1 keeps the
        // divisions in Sprite defined.
        Sprite(nullptr, 0, 0, 640, 480, 1, 1, 0x80000000u);
        for (int i = 0; i < 40; ++i) {
            // Scatters the sprites so that they overlap. The one at i = 11 lands at x = 583 and,
            // being 64 wide, runs 7 pixels past the right edge, so clipping is part of the work.
            Sprite(sprite_, (i * 53) % 600, (i * 37) % 440, 64, 64, 64, 64, 0xE0FFFFFFu);
        }
        Sprite(sprite_, 300, 200, 32, 32, 64, 64, 0xFFFFFFFFu);
        device_->EndScene();
        device_->Present(nullptr, nullptr, kNoWindow, nullptr);
    }

private:
    IDirect3DTexture8* MakeTexture(std::uint32_t w, std::uint32_t h, std::mt19937& random,
                                   bool alpha) {
        IDirect3DTexture8* texture = nullptr;
        device_->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (std::uint32_t y = 0; y < h; ++y) {
            // Pitch counts bytes and may exceed w * 4, so the row is found on a byte pointer
            // before the cast to texels.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                         y * locked.Pitch);
            for (std::uint32_t x = 0; x < w; ++x) {
                // Layers: transparent borders, opaque middles and soft edges between.
                const std::uint32_t band = (x / 16 + y / 16) % 5;
                // Diagonal bands of 16-texel blocks: bands 0 and 1 are transparent, 2 and 3
                // opaque, 4 half transparent. Texel (40, 20) is in band 2 + 1 = 3, so its alpha is
                // 255.
                const std::uint32_t a = !alpha ? 255 : band < 2 ? 0 : band < 4 ? 255 : 128;
                row[x] = a << 24 | (random() & 0xFFFFFF);
            }
        }
        texture->UnlockRect(0);
        return texture;
    }

    // Draws the texture's top left w by h texels at one texel per pixel; tw and th are the
    // texture's full size.
    void Sprite(IDirect3DTexture8* texture, float x, float y, float w, float h, float tw, float th,
                std::uint32_t colour) {
        // The half-texel offset puts each pixel on a texel centre: pixel k of a row samples (k +
        // 0.5) / tw. A 32-pixel sprite from a 64-texel texture runs from 0.5 / 64 to 32.5 / 64.
        const float u0 = 0.5f / tw, v0 = 0.5f / th, u1 = (w + 0.5f) / tw, v1 = (h + 0.5f) / th;
        const ScreenVertex quad[4] = {{x, y, 0.5f, 1, colour, u0, v0},
                                      {x + w, y, 0.5f, 1, colour, u1, v0},
                                      {x, y + h, 0.5f, 1, colour, u0, v1},
                                      {x + w, y + h, 0.5f, 1, colour, u1, v1}};
        device_->SetTexture(0, texture);
        device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuadIndices, D3DFMT_INDEX16,
                                        quad, sizeof(ScreenVertex));
    }

    std::unique_ptr<HeadlessGraphics> graphics_ = CreateHeadlessGraphics();
    IDirect3D8* d3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    IDirect3DTexture8* background_ = nullptr;
    IDirect3DTexture8* layer_ = nullptr;
    IDirect3DTexture8* sprite_ = nullptr;
};

void BM_TypicalFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.DrawFrame();
    }
}
// Five repetitions are reduced to their aggregates, such as mean and deviation, which shows how
// far the timing can be relied on.
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
