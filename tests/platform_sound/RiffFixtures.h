// Writers of RIFF WAVE images for the sound tests, well-formed or broken on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ByteWriter.h"

namespace fixtures {

struct ChunkImage {
    std::string id;  // four characters
    std::vector<std::uint8_t> body;
    std::optional<std::uint32_t> size;  // the header's size, when it should lie
};

struct PcmShape {
    std::uint16_t tag = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
};

inline std::vector<std::uint8_t> FmtBody(const PcmShape& shape) {
    ByteWriter w;
    const std::uint16_t align = static_cast<std::uint16_t>(shape.channels * shape.bits / 8);
    w.U16(shape.tag);
    w.U16(shape.channels);
    w.U32(shape.rate);
    w.U32(shape.rate * align);
    w.U16(align);
    w.U16(shape.bits);
    return w.Bytes();
}

// Chunks padded to even sizes; form "WAVE" unless given; riffSize overrides the RIFF header.
inline std::vector<std::uint8_t> Riff(const std::vector<ChunkImage>& chunks,
                                      std::string_view form = "WAVE",
                                      std::optional<std::uint32_t> riffSize = std::nullopt,
                                      std::string_view riffId = "RIFF") {
    ByteWriter body;
    body.Append(form);
    for (const ChunkImage& chunk : chunks) {
        body.Append(chunk.id);
        body.U32(chunk.size.value_or(static_cast<std::uint32_t>(chunk.body.size())));
        body.Append(chunk.body);
        if (chunk.body.size() % 2) {
            body.U8(0);
        }
    }
    ByteWriter file;
    file.Append(riffId);
    file.U32(riffSize.value_or(static_cast<std::uint32_t>(body.Size())));
    file.Append(body.Bytes());
    return file.Bytes();
}

inline std::vector<std::uint8_t> Wav(const PcmShape& shape, const std::vector<std::uint8_t>& pcm) {
    return Riff({{"fmt ", FmtBody(shape), {}}, {"data", pcm, {}}});
}

// Distinct 16-bit frames: sample i of the file is a value no nearby sample repeats, so a
// gap, a repeat or a shift shows in a comparison.
inline std::vector<std::int16_t> Pattern(std::size_t samples, int seed = 1) {
    std::vector<std::int16_t> out(samples);
    std::uint32_t x = 0x9E3779B9u * static_cast<std::uint32_t>(seed);
    for (std::size_t i = 0; i < samples; ++i) {
        x = x * 1664525u + 1013904223u;
        out[i] = static_cast<std::int16_t>((x >> 16) % 16000) - 8000;
    }
    return out;
}

inline std::vector<std::uint8_t> BytesOf(const std::vector<std::int16_t>& samples) {
    ByteWriter w;
    for (std::int16_t s : samples) {
        w.U16(static_cast<std::uint16_t>(s));
    }
    return w.Bytes();
}

}  // namespace fixtures
