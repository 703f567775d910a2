// Whole decoding of Ogg Vorbis files: seconds of sound decoded per second.
#include <benchmark/benchmark.h>

#include "sound/OggEncoder.h"
#include "sound/OggSoundData.h"
#include "support/TempProgramFolder.h"

namespace {

void BM_OggDecodeWhole(benchmark::State& state) {
    const long rate = 44100;
    const std::size_t frames = 10 * rate;
    test_support::TempProgramFolder folder;
    folder.WriteHostFile("music.ogg",
                         fixtures::EncodeOgg(fixtures::Tone(frames, 2, rate), 2, rate));
    for (auto _ : state) {
        OggSoundData ogg;
        benchmark::DoNotOptimize(ogg.Load("music.ogg"));
    }
    // Items are seconds of stereo 44.1 kHz sound.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames / rate));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frames * 4));
}

BENCHMARK(BM_OggDecodeWhole)->Unit(benchmark::kMillisecond);

}  // namespace
