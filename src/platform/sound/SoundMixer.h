// The mixer behind every secondary buffer: each playing buffer is taken one mix period at a
// time, converted to the output rate and layout, scaled by its volume, summed and clipped to
// 16-bit stereo. Backends call Mix from their audio thread (SDL) or from a test (headless).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sound/SoundDevice.h"

namespace platform {

class MixerBuffer;
struct SoundFaults;

class SoundMixer {
public:
    explicit SoundMixer(std::uint32_t outputRate);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    std::uint32_t OutputRate() const { return outputRate_; }

    // Interleaved left/right samples, frames × 2 of them.
    void Mix(std::int16_t* out, std::size_t frames);

    // A new silent buffer of a playable PCM format; null when the converter cannot be made.
    MixerBuffer* CreateBuffer(const WaveFormat& format, std::uint32_t bytes, SoundFaults* faults);

    // Buffers alive, and GetCurrentPosition calls answered so far: probes for tests.
    std::size_t BufferCount();
    std::uint64_t PositionQueries();

private:
    friend class MixerBuffer;
    void Remove(MixerBuffer* buffer);

    const std::uint32_t outputRate_;
    std::mutex mutex_;
    std::vector<MixerBuffer*> buffers_;
    std::vector<std::int32_t> sum_;
    std::vector<std::int16_t> converted_;
    std::uint64_t positionQueries_ = 0;
};

}  // namespace platform
