// One frame of a typical scene through the engine and the headless device: the drawables'
// update, a full-screen background, four half-screen alpha layers, the topmost layer's dim,
// 40 sprites and the cursor submitted to the render list, then begin, draw all, end.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "draw2d/Drawable.h"
#include "draw2d/ModalLayer.h"
#include "draw2d/RenderList.h"
#include "draw2d/ScreenPart.h"
#include "gfx/Device.h"
#include "gfx/DeviceTransforms.h"
#include "gfx/Texture.h"
#include "gfx/Textures.h"
#include "model3d/Lighting.h"
#include "platform/Platform.h"
#include "platform/graphics/HeadlessGraphics.h"

namespace {

constexpr int kBackgroundSlot = 2;
constexpr int kLayerSlot = 3;
constexpr int kSpriteSlot = 4;
constexpr int kCursorSlot = 5;

// Texels of varied colour and alpha, so no span is uniform.
void Paint(int slot, int width, int height, bool opaque) {
    RenderList& list = GetRenderList();
    list.CreateSlotTexture(slot, width, height);
    list.SetCut(slot, 0, 0, 0, width, height, 0, 0);
    Texture* texture = GetTexture(list.GetSlotTextureHandle(slot));
    int pitch = 0;
    std::uint8_t* bits = texture->Lock(&pitch);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = opaque ? 255 : (x * 7 + y * 3) & 0xFF;
            texture->PutPixel(x, y, x & 0xFF, y & 0xFF, (x ^ y) & 0xFF, alpha, bits, pitch);
        }
    }
    texture->Unlock();
}

class Scene {
public:
    Scene() {
        platform::Platform bundle = platform::Current();
        bundle.graphics = &graphics_;
        platform::Install(bundle);
        StartDevice(platform::kNoWindow, Windowed, 640, 480, platform::D3DFMT_R5G6B5,
                    platform::D3DFMT_D16);
        SetupOrtho(640, 480, 1, 2);
        DisableLighting();
        GetRenderList().Init(RenderList::kDrawPriority);
        Paint(kBackgroundSlot, 640, 480, true);
        Paint(kLayerSlot, 320, 480, false);
        Paint(kSpriteSlot, 32, 32, false);
        Paint(kCursorSlot, 16, 16, false);
        layer_.Push();
    }

    ~Scene() {
        ReleaseDevice();
        ClearDrawList();
        ClearLayers();
    }

    void Frame() {
        UpdateAll();
        part_.DrawSprite(0, 0, kBackgroundSlot, 0, 255, DepthOfPriority(0x1000));
        for (int i = 0; i < 4; ++i) {
            part_.DrawSprite((i % 2) * 320, 0, kLayerSlot, 0, 255, DepthOfPriority(0x2000 + i));
        }
        layer_.DrawDim(0, 0, 0, 0, 128);
        for (int i = 0; i < 40; ++i) {
            part_.DrawSprite(20 + (i % 10) * 60, 40 + (i / 10) * 100, kSpriteSlot, 0, 200,
                             DepthOfPriority(0xF8000 + i));
        }
        part_.DrawSprite(320, 240, kCursorSlot, 0, 255, DepthOfPriority(0xFFFFF));
        if (BeginFrame(0, 0, 0) >= 0) {
            DrawAll();
            EndFrame();
        }
    }

private:
    platform::HeadlessGraphics graphics_;
    ScreenPart part_;
    ModalLayer layer_;
};

void BM_TypicalSceneFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Frame();
    }
}
BENCHMARK(BM_TypicalSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
