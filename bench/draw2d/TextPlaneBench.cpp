// Glyph drawing rate: a page of Japanese text set into a text plane of the render list at
// height 24 with the gothic face through FreeType, counted in characters per second. Warm:
// the same page again, its glyphs already rendered once; cold: a new glyph source for each
// page, so every glyph comes from its outline. The baselines render the page's glyphs alone,
// with no texture to set them into, so the ratio is what setting text into a plane costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BaselineRatio.h"
#include "draw2d/RenderList.h"
#include "gfx/Device.h"
#include "gfx/GlyphRasterizer.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "platform/glyphs/FreeTypeGlyphSource.h"
#include "platform/graphics/HeadlessGraphics.h"
#include "shift_jis_texts.h"

namespace {

// Four lines of 20 characters: kana, kanji and punctuation as a message page holds them.
constexpr char8_t kPage[] =
    u8"吾輩は猫である。名前はまだ無い。どこで生\n"
    u8"れたかとんと見当がつかぬ。何でも薄暗いじ\n"
    u8"めじめした所でニャーニャー泣いていた事だ\n"
    u8"けは記憶している。吾輩はここで始めて人間";
constexpr int kCharacters = 80;

class TextScene {
public:
    TextScene() {
        platform::Platform bundle = platform::Current();
        bundle.graphics = &graphics_;
        platform::Install(bundle);
        StartDevice(platform::kNoWindow, Windowed, 640, 480, platform::D3DFMT_R5G6B5,
                    platform::D3DFMT_D16);
        GetRenderList().Init(RenderList::kDrawPriority);
        plane_ = GetRenderList().AddTextPlane(0, 0, 0, 480, 4 * 24, 24, sjis::kFontGothic);
        page_ = platform::Utf8ToSjis(
            std::string(reinterpret_cast<const char*>(kPage), sizeof kPage - 1));
        NewGlyphs();
    }

    ~TextScene() {
        GetRenderList().ClearSurface(0);
        ReleaseDevice();
        platform::Install(platform::Platform{});
    }

    void NewGlyphs() {
        glyphs_ = std::make_unique<platform::FreeTypeGlyphSource>();
        platform::Platform bundle = platform::Current();
        bundle.glyphs = glyphs_.get();
        platform::Install(bundle);
    }

    // Every glyph bitmap of the page, as the text plane asks the rasteriser for them.
    void RenderGlyphsAlone() {
        OpenGlyphFont(24, sjis::kFontGothic, 0, 0, 0);
        for (std::size_t pos = 0, length; (length = platform::SjisCharacterOrEnd(page_, pos)) != 0;
             pos += length) {
            int width, height, originX, top, advanceX, advanceY, pitch;
            benchmark::DoNotOptimize(GetGlyphRasterizer().GetGlyphBitmap(
                platform::SjisCode(page_, pos, length), &width, &height, &originX, &top, &advanceX,
                &advanceY, &pitch));
        }
        CloseGlyphFont();
    }

    void SetPage() {
        GetRenderList().SetTextPlaneText(0, plane_, page_.c_str(), 255, 255, 255, 0, 0, 0);
    }

private:
    platform::HeadlessGraphics graphics_;
    std::unique_ptr<platform::FreeTypeGlyphSource> glyphs_;
    std::string page_;
    int plane_ = -1;
};

template <void (TextScene::*Draw)()>
void Warm(benchmark::State& state) {
    TextScene scene;
    (scene.*Draw)();
    for (auto _ : state) {
        (scene.*Draw)();
    }
    state.counters["chars/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCharacters, benchmark::Counter::kIsRate);
}

template <void (TextScene::*Draw)()>
void Cold(benchmark::State& state) {
    TextScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.NewGlyphs();
        // The face itself is found and opened once per source; only the glyphs are measured.
        platform::Current().glyphs->OpenFont(24, sjis::kFontGothic, false, false, false);
        state.ResumeTiming();
        (scene.*Draw)();
    }
    state.counters["chars/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCharacters, benchmark::Counter::kIsRate);
}

BENCHMARK(Warm<&TextScene::SetPage>)->Name("TextPlane/warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(Warm<&TextScene::RenderGlyphsAlone>)
    ->Name("GlyphsAlone/warm")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Cold<&TextScene::SetPage>)->Name("TextPlane/cold")->Unit(benchmark::kMicrosecond);
BENCHMARK(Cold<&TextScene::RenderGlyphsAlone>)
    ->Name("GlyphsAlone/cold")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBaselines(argc, argv, {{"TextPlane", "GlyphsAlone"}});
}
