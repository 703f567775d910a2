// The mixer's cost per second of output: eight buffers playing, and one buffer of each kind of
// conversion on its own.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/sound/HeadlessSoundDevice.h"

namespace {

using namespace platform;

constexpr std::uint32_t kOutputRate = 44100;

// Looping two-second buffers at -6 dB, one of each format given.
void MixBuffers(benchmark::State& state, const std::vector<WaveFormat>& formats) {
    HeadlessSoundDevice device(kOutputRate);
    DirectSound* ds = nullptr;
    device.Create(&ds);
    ds->SetCooperativeLevel(1, kDsSclPriority);
    std::vector<DirectSoundBuffer*> buffers;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const WaveFormat& format = formats[i];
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

// Eight buffers all in the output's format, or in a mix of formats that need resampling,
// widening and spreading.
void BM_MixEightSameFormat(benchmark::State& state) {
    MixBuffers(state, std::vector<WaveFormat>(8, PcmFormat(2, 44100, 16)));
}
void BM_MixEightConverted(benchmark::State& state) {
    const WaveFormat formats[] = {PcmFormat(2, 44100, 16), PcmFormat(1, 22050, 16),
                                  PcmFormat(2, 32000, 16), PcmFormat(1, 11025, 8)};
    std::vector<WaveFormat> eight;
    for (int i = 0; i < 8; ++i) {
        eight.push_back(formats[i % 4]);
    }
    MixBuffers(state, eight);
}

// One buffer: channels, rate and bits from the arguments.
void BM_MixOne(benchmark::State& state) {
    MixBuffers(state, {PcmFormat(static_cast<std::uint16_t>(state.range(0)),
                                 static_cast<std::uint32_t>(state.range(1)),
                                 static_cast<std::uint16_t>(state.range(2)))});
}

BENCHMARK(BM_MixEightSameFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixEightConverted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixOne)
    ->ArgNames({"channels", "rate", "bits"})
    ->Args({2, 44100, 16})
    ->Args({1, 44100, 16})
    ->Args({2, 48000, 16})
    ->Args({2, 32000, 16})
    ->Args({1, 22050, 16})
    ->Args({1, 11025, 8})
    ->Args({2, 96000, 16})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
