// Ogg Vorbis files made at test time with libvorbisenc.
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

// Interleaved 16-bit samples, frames × channels of them, as one Ogg Vorbis stream. A nonzero
// extraFrames makes the last page claim that many frames more than the stream holds.
std::vector<std::uint8_t> EncodeOgg(const std::vector<std::int16_t>& samples, int channels,
                                    long rate, std::int64_t extraFrames = 0);

// What vorbisfile decodes from such a file: 16-bit little-endian interleaved samples.
std::vector<std::int16_t> DecodeOgg(const std::vector<std::uint8_t>& file);

// A tone that survives lossy coding well: frames × channels samples.
std::vector<std::int16_t> Tone(std::size_t frames, int channels, long rate, double hz = 440);

}  // namespace fixtures
