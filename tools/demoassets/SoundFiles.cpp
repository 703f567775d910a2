/*
 * Stores a synthesised sound as an uncompressed WAV or as Ogg Vorbis. Both writers build the
 * complete file in memory first and hand it to one shared function that puts it on disk.
 */
#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/ByteWriter.h"
#include "demoassets/AssetFiles.h"
#include "demoassets/OggEncoding.h"

namespace demoassets {
namespace {

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Scales symmetrically about zero: with 128 levels, -1 gives -127, 0.5 gives 64 and 1 gives 127.
// Clamping first keeps louder samples from wrapping round.
int Quantise(float sample, int levels) {
    return static_cast<int>(std::lround(std::clamp(sample, -1.0f, 1.0f) * (levels - 1)));
}

}  // namespace

// Expects bits to be 8 or 16, the two sample forms written below.
bool WriteWav(const std::string& path, const Sound& sound, int bits) {
    const std::uint32_t bytesPerSample = bits / 8;
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * bytesPerSample);
    ByteWriter out;
    out.Append(std::string_view("RIFF"));
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes less 8 is 36.
    out.U32(36 + dataSize);
    out.Append(std::string_view("WAVEfmt "));
    out.U32(16);
    out.U16(1);
    out.U16(static_cast<std::uint16_t>(sound.channels));
    out.U32(static_cast<std::uint32_t>(sound.rate));
    out.U32(static_cast<std::uint32_t>(sound.rate * sound.channels) * bytesPerSample);
    out.U16(static_cast<std::uint16_t>(sound.channels * bytesPerSample));
    out.U16(static_cast<std::uint16_t>(bits));
    out.Append(std::string_view("data"));
    out.U32(dataSize);
    for (float s : sound.samples) {
        // WAV keeps 8-bit samples unsigned around 128, but 16-bit ones signed, so -1 is stored as
        // 0xFFFF.
        if (bits == 8) {
            out.U8(static_cast<std::uint8_t>(128 + Quantise(s, 128)));
        } else {
            out.U16(static_cast<std::uint16_t>(Quantise(s, 32768)));
        }
    }
    return WriteBytes(path, out.Bytes());
}

bool WriteOgg(const std::string& path, const Sound& sound) {
    const std::vector<std::uint8_t> file =
        EncodeVorbis(sound.samples, sound.channels, sound.rate, 0.6f);
    // An empty result means that the encoder refused the format; then no file is created.
    return !file.empty() && WriteBytes(path, file);
}

}  // namespace demoassets
