// Ogg Vorbis encoding of interleaved samples in -1..1, with a fixed stream serial so that the
// same sound always gives the same file.
#pragma once

#include <cstdint>
#include <vector>

namespace demoassets {

// Empty when the encoder refuses the format. A nonzero extraFrames makes the last page claim
// that many frames more than the stream holds (for tests of damaged files).
std::vector<std::uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate,
                                       float quality, std::int64_t extraFrames = 0);

}  // namespace demoassets
