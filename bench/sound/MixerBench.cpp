// The mixer's cost per second of output with eight buffers playing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/sound/HeadlessSoundDevice.h"

namespace {

using namespace platform;

constexpr std::uint32_t kOutputRate = 44100;

// Eight looping two-second buffers at -6 dB, either all in the output's format or in a mix of
// formats that need resampling, widening and spreading.
void MixEightBuffers(benchmark::State& state, bool converted) {
    HeadlessSoundDevice device(kOutputRate);
    DirectSound* ds = nullptr;
    device.Create(&ds);
    ds->SetCooperativeLevel(1, kDsSclPriority);
    const WaveFormat formats[] = {PcmFormat(2, 44100, 16), PcmFormat(1, 22050, 16),
                                  PcmFormat(2, 32000, 16), PcmFormat(1, 11025, 8)};
    std::vector<DirectSoundBuffer*> buffers;
    for (int i = 0; i < 8; ++i) {
        const WaveFormat& format = converted ? formats[i % 4] : formats[0];
        SoundBufferDesc desc;
        desc.bufferBytes = 2 * format.avgBytesPerSec;
        desc.format = &format;
        DirectSoundBuffer* buffer = nullptr;
        ds->CreateSoundBuffer(desc, &buffer);
        void* region = nullptr;
        std::uint32_t bytes = 0;
        buffer->Lock(0, desc.bufferBytes, &region, &bytes, 0);
        auto* p = static_cast<std::uint8_t*>(region);
        for (std::uint32_t b = 0; b < bytes; ++b) {
            p[b] = static_cast<std::uint8_t>(b * 31 + i);
        }
        buffer->Unlock(region, bytes);
        buffer->SetVolume(-602);
        buffer->Play(0, 0, kDsbPlayLooping);
        buffers.push_back(buffer);
    }
    // One second of output per iteration, in callbacks of 1024 frames as SDL makes them.
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < kOutputRate; done += 1024) {
            device.Mixer().Mix(out.data(), 1024);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("per second of output");
    for (DirectSoundBuffer* b : buffers) {
        b->Release();
    }
    ds->Release();
}

void BM_MixEightSameFormat(benchmark::State& state) {
    MixEightBuffers(state, false);
}
void BM_MixEightConverted(benchmark::State& state) {
    MixEightBuffers(state, true);
}

BENCHMARK(BM_MixEightSameFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixEightConverted)->Unit(benchmark::kMillisecond);

}  // namespace
