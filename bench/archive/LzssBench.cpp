// LZSS throughput on text-like data (scripts, save payloads), image-like data and zeros; the
// decoder runs against the plain ring-buffer decoder in the same run, output compared.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BaselineRatio.h"
#include "archive/LzssCodec.h"
#include "support/PlainLzssDecoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Strings together words picked by a generator with a fixed seed, so a given count yields the same
// bytes on each call and timings stay comparable between runs.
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
    // The last word may overshoot count, so the tail is cut, possibly in the middle of a word.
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
        // The gradient grows by 33 per 8 columns and per 4 rows: byte 1296 has x = 8 and y = 1, so
        // its pixel is 33. About one draw in eight flips bit 0, which shows in the low bytes at
        // even i and is shifted out of the high bytes at odd i.
        const unsigned pixel = static_cast<unsigned>((x / 8 + y / 4) * 33) ^ (random() % 8 == 0);
        bytes[i] = static_cast<std::uint8_t>(i % 2 ? pixel >> 8 : pixel);
    }
    return bytes;
}

Bytes Zeros(std::size_t count) {
    return Bytes(count, 0);
}

// The input is made before the loop, so the time covers the encoding and the release of its
// stream.
void Encode(benchmark::State& state, Bytes (*make)(std::size_t)) {
    const Bytes input = make(static_cast<std::size_t>(state.range(0)));
    auto codec = std::make_unique<LzssCodec>();
    std::uint32_t length = 0;
    for (auto _ : state) {
        // Encode hands the stream back through this pointer and the caller owns it, so without the
        // delete[] below each iteration would leak one.
        std::uint8_t* stream = nullptr;
        codec->Encode(input.data(), static_cast<std::uint32_t>(input.size()), stream, length, true);
        benchmark::DoNotOptimize(stream);
        delete[] stream;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    // Stream length over input length, so smaller is better: 0.25 means a stream a quarter as long
    // as its input.
    state.counters["ratio"] = static_cast<double>(length) / static_cast<double>(input.size());
}

// The input and its stream, made once per input: encoding megabytes takes a while.
struct Compressed {
    Bytes input;
    // Stays empty when encoding fails, which DecodeWith turns into an error.
    Bytes stream;
};

// Looks up the generator and size in a list that lives as long as the process, and encodes on a
// miss. The reference points into a vector that a later miss may reallocate, so finish with it
// before asking for another input.
const Compressed& CompressedOf(Bytes (*make)(std::size_t), std::size_t size) {
    static std::vector<std::pair<std::pair<Bytes (*)(std::size_t), std::size_t>, Compressed>> made;
    for (const auto& [key, value] : made) {
        if (key.first == make && key.second == size) {
            return value;
        }
    }
    Compressed compressed{make(size), {}};
    auto codec = std::make_unique<LzssCodec>();
    std::uint8_t* stream = nullptr;
    std::uint32_t length = 0;
    if (codec->Encode(compressed.input.data(), static_cast<std::uint32_t>(size), stream, length,
                      true) == 0) {
        compressed.stream.assign(stream, stream + length);
        delete[] stream;
    }
    made.emplace_back(std::make_pair(make, size), std::move(compressed));
    return made.back().second;
}

// The timed loop shared by both decoders: they get the same cached stream and an output already
// sized to the input, so the difference in time comes from decode alone.
template <typename DecodeInto>
void DecodeWith(benchmark::State& state, Bytes (*make)(std::size_t), DecodeInto decode) {
    const Compressed& data = CompressedOf(make, static_cast<std::size_t>(state.range(0)));
    if (data.stream.empty()) {
        state.SkipWithError("input does not compress");
        return;
    }
    Bytes output(data.input.size());
    for (auto _ : state) {
        decode(data.stream, output);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    // Compared after the loop to keep it out of the time, so it sees what the last iteration left.
    // A run marked with an error is also dropped from the ratio table.
    if (output != data.input) {
        state.SkipWithError("the decoded bytes differ from the input");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * output.size()));
}

void Decode(benchmark::State& state, Bytes (*make)(std::size_t)) {
    auto codec = std::make_unique<LzssCodec>();
    DecodeWith(state, make, [&](const Bytes& stream, Bytes& output) {
        std::uint8_t* destination = output.data();
        codec->Decode(stream.data(), static_cast<std::uint32_t>(stream.size()), destination,
                      static_cast<std::uint32_t>(output.size()), false);
    });
}

void RingDecode(benchmark::State& state, Bytes (*make)(std::size_t)) {
    DecodeWith(state, make, [](const Bytes& stream, Bytes& output) {
        PlainLzssDecode(stream.data(), stream.size(), output.data(), output.size());
    });
}

BENCHMARK_CAPTURE(Encode, text, TextLike)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK_CAPTURE(Encode, image, ImageLike)->Arg(64 << 10)->Arg(1 << 20);
// Decode and RingDecode need the same capture name and sizes, because "Decode/text/65536" is
// matched with "RingDecode/text/65536".
BENCHMARK_CAPTURE(Decode, text, TextLike)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK_CAPTURE(RingDecode, text, TextLike)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK_CAPTURE(Decode, image, ImageLike)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK_CAPTURE(RingDecode, image, ImageLike)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK_CAPTURE(Decode, zeros, Zeros)->Arg(4 << 20);
BENCHMARK_CAPTURE(RingDecode, zeros, Zeros)->Arg(4 << 20);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBaselines(argc, argv, {{"Decode", "RingDecode"}});
}
