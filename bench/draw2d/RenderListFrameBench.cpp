// One frame of a typical scene through the engine and the headless device: the drawables'
// update, a full-screen background, four half-screen alpha layers, the topmost layer's dim,
// 40 sprites and the cursor submitted to the render list, then begin, draw all, end. Beside
// it, two floors from the same run: the same pixels cleared, written and blended by the
// simplest loop (a scalar blend per pixel, no triangles, no sampling), and a plain copy of
// every byte the frame touches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BaselineRatio.h"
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
#include "platform/graphics/BlendRows.h"
#include "platform/graphics/HeadlessGraphics.h"

namespace {

// Render list slots: Paint fills each one once and Frame draws from it by number.
constexpr int kBackgroundSlot = 2;
constexpr int kLayerSlot = 3;
constexpr int kSpriteSlot = 4;
constexpr int kCursorSlot = 5;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Texels of varied colour and alpha, so no span is uniform.
std::uint32_t Texel(int x, int y, bool opaque) {
    const std::uint32_t alpha = opaque ? 255 : (x * 7 + y * 3) & 0xFF;
    return alpha << 24 | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF);
}

// Fills a slot with the Texel pattern. The slot's texture must be created before its handle is
// fetched, and PutPixel needs the address and pitch from Lock, so the writes stay between Lock and
// Unlock.
void Paint(int slot, int width, int height, bool opaque) {
    RenderList& list = GetRenderList();
    list.CreateSlotTexture(slot, width, height);
    list.SetCut(slot, 0, 0, 0, width, height, 0, 0);
    Texture* texture = GetTexture(list.GetSlotTextureHandle(slot));
    int pitch = 0;
    std::uint8_t* bits = texture->Lock(&pitch);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t t = Texel(x, y, opaque);
            texture->PutPixel(x, y, t >> 16 & 0xFF, t >> 8 & 0xFF, t & 0xFF, t >> 24, bits, pitch);
        }
    }
    texture->Unlock();
}

// Brings up the engine on a headless device and draws the scene. The installed platform, the
// device and the render list are shared by the whole process, so keep one Scene alive at a time.
class Scene {
public:
    Scene() {
        // Starts from the current platform and swaps the graphics, which keeps its other services.
        // It has to be installed before StartDevice, and the device has to run before textures are
        // painted.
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
        // The members are destroyed after this body, so graphics_ is still alive while the device
        // is released.
        ReleaseDevice();
        ClearDrawList();
        ClearLayers();
    }

    // Submits the draws with rising priorities, from 0x1000 for the background to 0xFFFFF for the
    // cursor, and renders them at the end. SceneRects repeats these positions, sizes and alphas,
    // so change both together or the floors measure another scene.
    void Frame() {
        UpdateAll();
        part_.DrawSprite(0, 0, kBackgroundSlot, 0, 255, DepthOfPriority(0x1000));
        for (int i = 0; i < 4; ++i) {
            // Layers 0 and 2 cover the left half and 1 and 3 the right, so each half is blended
            // twice.
            part_.DrawSprite((i % 2) * 320, 0, kLayerSlot, 0, 255, DepthOfPriority(0x2000 + i));
        }
        layer_.DrawDim(0, 0, 0, 0, 128);
        for (int i = 0; i < 40; ++i) {
            // Ten sprites to a row, four rows: i = 23 is column 3 of row 2, at x = 200, y = 240.
            part_.DrawSprite(20 + (i % 10) * 60, 40 + (i / 10) * 100, kSpriteSlot, 0, 200,
                             DepthOfPriority(0xF8000 + i));
        }
        part_.DrawSprite(320, 240, kCursorSlot, 0, 255, DepthOfPriority(0xFFFFF));
        // When BeginFrame reports failure with a negative value, both the drawing and the matching
        // EndFrame are skipped.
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

// The scene's draws as rectangles: where, how big, which texels, the diffuse alpha.
struct Rect {
    int x, y, width, height;
    bool opaque;
    std::uint32_t alpha;
};

// Lists the draws of Scene::Frame in back-to-front order: index 0 is the background, 1 to 4 the
// layers, 5 to 44 the sprites and 45 the cursor. The dim has no entry; the floors apply it after
// index 4. They do no clipping, so each rectangle must lie inside the 640 by 480 frame.
std::vector<Rect> SceneRects() {
    std::vector<Rect> rects{{0, 0, kWidth, kHeight, true, 255}};
    for (int i = 0; i < 4; ++i) {
        rects.push_back({(i % 2) * 320, 0, 320, kHeight, false, 255});
    }
    for (int i = 0; i < 40; ++i) {
        rects.push_back({20 + (i % 10) * 60, 40 + (i / 10) * 100, 32, 32, false, 200});
    }
    rects.push_back({320, 240, 16, 16, false, 255});
    return rects;
}

// The data both floors work on, prepared outside the timed loops: a 32-bit frame, the rectangles,
// and for each rectangle its own texels at the same index in textures.
struct Floor {
    Floor() : frame(kWidth * kHeight), rects(SceneRects()) {
        for (const Rect& r : rects) {
            std::vector<std::uint32_t> texels(static_cast<std::size_t>(r.width) * r.height);
            for (int y = 0; y < r.height; ++y) {
                for (int x = 0; x < r.width; ++x) {
                    texels[y * r.width + x] = Texel(x, y, r.opaque);
                }
            }
            textures.push_back(std::move(texels));
        }
    }

    std::vector<std::uint32_t> frame;
    std::vector<Rect> rects;
    std::vector<std::vector<std::uint32_t>> textures;
};

void BM_BlendFloor(benchmark::State& state) {
    using platform::blend_rows::BlendAlpha;
    Floor floor;
    for (auto _ : state) {
        std::fill(floor.frame.begin(), floor.frame.end(), 0xFF000000u);
        for (std::size_t i = 0; i < floor.rects.size(); ++i) {
            const Rect& r = floor.rects[i];
            const std::uint32_t* texels = floor.textures[i].data();
            for (int y = 0; y < r.height; ++y) {
                // Start of the rectangle's row in the frame: the cursor's first row, at (320,
                // 240), begins at 240 * 640 + 320 = 153920.
                std::uint32_t* out = &floor.frame[(r.y + y) * kWidth + r.x];
                for (int x = 0; x < r.width; ++x) {
                    const std::uint32_t texel = texels[y * r.width + x];
                    // Combines the texel's own alpha with that of the draw, 200 for sprites. A
                    // result of zero would leave the pixel as it is, so the blend is skipped.
                    const std::uint32_t a = platform::MulDiv255(texel >> 24, r.alpha);
                    if (a > 0) {
                        out[x] = BlendAlpha(texel, out[x], a);
                    }
                }
            }
            // Index 4 is the last layer, so the dim darkens the background and layers but not the
            // sprites and cursor that follow. Adding or removing a layer moves this index here and
            // in BM_CopyFloor.
            if (i == 4) {  // the dim over the layers
                for (std::uint32_t& pixel : floor.frame) {
                    pixel = BlendAlpha(0, pixel, 128);
                }
            }
        }
        benchmark::DoNotOptimize(floor.frame.data());
        benchmark::ClobberMemory();
    }
}

void BM_CopyFloor(benchmark::State& state) {
    Floor floor;
    for (auto _ : state) {
        std::memset(floor.frame.data(), 0, floor.frame.size() * 4);
        for (std::size_t i = 0; i < floor.rects.size(); ++i) {
            const Rect& r = floor.rects[i];
            for (int y = 0; y < r.height; ++y) {
                // A row is copied whole at 4 bytes a pixel, 128 bytes for a sprite, whatever its
                // alpha.
                std::memcpy(&floor.frame[(r.y + y) * kWidth + r.x], &floor.textures[i][y * r.width],
                            r.width * 4u);
            }
            if (i == 4) {
                // Stands in for the dim with one more full-frame copy. It reads frame.size()
                // texels from textures[0], which holds that many because the first rectangle fills
                // the screen.
                std::memcpy(floor.frame.data(), floor.textures[0].data(), floor.frame.size() * 4);
            }
        }
        benchmark::DoNotOptimize(floor.frame.data());
        benchmark::ClobberMemory();
    }
}

void BM_TypicalSceneFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Frame();
    }
}
// The names are set by hand because pairing needs the form family/rest: "Frame/typical_scene"
// finds its floors under the same "typical_scene".
BENCHMARK(BM_TypicalSceneFrame)->Name("Frame/typical_scene")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendFloor)->Name("BlendFloor/typical_scene")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFloor)->Name("CopyFloor/typical_scene")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Frame is paired twice and gets a row per floor. The last column is floor time over frame
    // time, so 0.20x means the frame takes five times as long as that floor.
    return bench::RunWithBaselines(argc, argv, {{"Frame", "BlendFloor"}, {"Frame", "CopyFloor"}});
}
