// LZSS throughput on text-like data (scripts, save payloads) and image-like data.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/LzssCodec.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes TextLike(std::size_t count) {
    static const char* const kWords[] = {
        "the ", "window ", "\x82\xa0\x82\xa2", "text\r\n",         "scene ", "voice_",
        "001 ", "choice ", "BaseSys ",         "\x88\xea\x93\xfa", "flag ",  "\t"};
    std::mt19937 random(1);
    Bytes bytes;
    while (bytes.size() < count) {
        const std::string word = kWords[random() % std::size(kWords)];
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    bytes.resize(count);
    return bytes;
}

// A 16-bit picture: smooth gradients with sparse noise.
Bytes ImageLike(std::size_t count) {
    std::mt19937 random(2);
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t x = (i / 2) % 640;
        const std::size_t y = i / 1280;
        const unsigned pixel = static_cast<unsigned>((x / 8 + y / 4) * 33) ^ (random() % 8 == 0);
        bytes[i] = static_cast<std::uint8_t>(i % 2 ? pixel >> 8 : pixel);
    }
    return bytes;
}

void Encode(benchmark::State& state, Bytes (*make)(std::size_t)) {
    const Bytes input = make(static_cast<std::size_t>(state.range(0)));
    auto codec = std::make_unique<LzssCodec>();
    std::uint32_t length = 0;
    for (auto _ : state) {
        std::uint8_t* stream = nullptr;
        codec->Encode(input.data(), static_cast<std::uint32_t>(input.size()), stream, length, true);
        benchmark::DoNotOptimize(stream);
        delete[] stream;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.counters["ratio"] = static_cast<double>(length) / static_cast<double>(input.size());
}

void Decode(benchmark::State& state, Bytes (*make)(std::size_t)) {
    const Bytes input = make(static_cast<std::size_t>(state.range(0)));
    auto codec = std::make_unique<LzssCodec>();
    std::uint8_t* stream = nullptr;
    std::uint32_t length = 0;
    if (codec->Encode(input.data(), static_cast<std::uint32_t>(input.size()), stream, length,
                      true) != 0) {
        state.SkipWithError("input does not compress");
        return;
    }
    Bytes output(input.size());
    for (auto _ : state) {
        std::uint8_t* destination = output.data();
        codec->Decode(stream, length, destination, static_cast<std::uint32_t>(output.size()),
                      false);
        benchmark::DoNotOptimize(output.data());
    }
    delete[] stream;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

BENCHMARK_CAPTURE(Encode, text, TextLike)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK_CAPTURE(Encode, image, ImageLike)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK_CAPTURE(Decode, text, TextLike)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK_CAPTURE(Decode, image, ImageLike)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
