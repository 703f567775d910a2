/*
 * Makes Ogg Vorbis test data in memory and decodes it again with vorbisfile as a reference for
 * other decoders. Tone supplies samples, EncodeOgg turns them into file bytes, and DecodeOgg reads
 * such bytes back through ReadMemory, with a Memory holding the read position.
 */
#include "sound/OggEncoder.h"

#include <algorithm>

#include "demoassets/OggEncoding.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

namespace fixtures {
namespace {

struct Memory {
    const std::vector<std::uint8_t>* bytes;
    std::size_t position = 0;
};

std::size_t ReadMemory(void* destination, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    // The position never passes the end, so the subtraction cannot wrap. At the end n is 0, which
    // vorbisfile takes as end of file.
    const std::size_t n = std::min(size * count, m->bytes->size() - m->position);
    std::memcpy(destination, m->bytes->data() + m->position, n);
    m->position += n;
    return n / size;
}

}  // namespace

std::vector<std::uint8_t> EncodeOgg(const std::vector<std::int16_t>& samples, int channels,
                                    long rate, std::int64_t extraFrames) {
    std::vector<float> scaled(samples.size());
    std::transform(samples.begin(), samples.end(), scaled.begin(),
                   [](std::int16_t s) { return s / 32768.0f; });
    return demoassets::EncodeVorbis(scaled, channels, static_cast<int>(rate), 0.5f, extraFrames);
}

std::vector<std::int16_t> DecodeOgg(const std::vector<std::uint8_t>& file) {
    Memory memory{&file};
    // Without a seek callback vorbisfile treats the source as unseekable and decodes front to
    // back.
    ov_callbacks callbacks{&ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File vf;
    if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) != 0) {
        return {};
    }
    std::vector<std::int16_t> out;
    char buffer[4096];
    long got;
    // The arguments ask for little-endian, 16-bit, signed samples. Zero ends the stream; a
    // negative result adds nothing.
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, nullptr)) != 0) {
        if (got > 0) {
            const std::size_t at = out.size();
            out.resize(at + got / 2);
            std::memcpy(out.data() + at, buffer, got);
        }
    }
    ov_clear(&vf);
    return out;
}

std::vector<std::int16_t> Tone(std::size_t frames, int channels, long rate, double hz) {
    std::vector<std::int16_t> out(frames * channels);
    for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // Each channel has its own pitch, 440 and 880 Hz for a stereo default tone, so swapped
            // channels would differ.
            out[f * channels + c] = static_cast<std::int16_t>(
                8000 * std::sin(2 * M_PI * hz * (c + 1) * static_cast<double>(f) / rate));
        }
    }
    return out;
}

}  // namespace fixtures
