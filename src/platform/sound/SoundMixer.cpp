/*
 * Sums the secondary buffers into interleaved 16-bit stereo at one output rate, and owns them
 * until they are removed. CreateBuffer lists a buffer, Mix lets each listed one add its share to a
 * common 32-bit sum, and Remove takes it out. One mutex guards the list, the scratch vectors and
 * the query counter, so Mix can run on an audio thread while others create or remove buffers.
 */
#include "platform/sound/SoundMixer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/sound/MixerBuffer.h"

namespace platform {

bool IsPlayablePcm(const WaveFormat& format) {
    if (format.formatTag != kWaveFormatPcm || (format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
        format.samplesPerSec < kDsbFrequencyMin || format.samplesPerSec > kDsbFrequencyMax) {
        return false;
    }
    // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes a frame, so 44100 Hz must declare 176400 bytes a
    // second.
    const std::uint32_t blockAlign = format.channels * format.bitsPerSample / 8u;
    return format.blockAlign == blockAlign &&
           format.avgBytesPerSec == format.samplesPerSec * blockAlign;
}

SoundMixer::SoundMixer(std::uint32_t outputRate) : outputRate_(outputRate) {}

SoundMixer::~SoundMixer() {
    for (MixerBuffer* buffer : buffers_) {
        delete buffer;
    }
}

MixerBuffer* SoundMixer::CreateBuffer(const WaveFormat& format, std::uint32_t bytes,
                                      SoundFaults* faults) {
    std::unique_ptr<RateConverter> converter = RateConverter::Create(format, outputRate_);
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[bytes]);
    if (!converter || !data) {
        return nullptr;
    }
    // 8-bit PCM is unsigned with its midpoint at 0x80; zeros would be full negative swing, not
    // silence.
    std::memset(data.get(), format.bitsPerSample == 8 ? 0x80 : 0, bytes);
    auto* buffer = new (std::nothrow)
        MixerBuffer(*this, format, std::move(data), bytes, std::move(converter), faults);
    if (buffer == nullptr) {
        return nullptr;
    }
    std::lock_guard guard(mutex_);
    buffers_.push_back(buffer);
    return buffer;
}

// Only unlists the buffer, without deleting it. Waiting for the mutex means that no Mix is still
// using it on return.
void SoundMixer::Remove(MixerBuffer* buffer) {
    std::lock_guard guard(mutex_);
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

void SoundMixer::Mix(std::int16_t* out, std::size_t frames) {
    std::lock_guard guard(mutex_);
    sum_.assign(frames * 2, 0);
    for (MixerBuffer* buffer : buffers_) {
        buffer->MixInto(sum_.data(), frames, converted_);
    }
    for (std::size_t i = 0; i < frames * 2; ++i) {
        // The sum is 32-bit so that loud buffers clip instead of wrapping: 30000 + 10000 comes out
        // as 32767.
        out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], -32768, 32767));
    }
}

std::size_t SoundMixer::BufferCount() {
    std::lock_guard guard(mutex_);
    return buffers_.size();
}

std::uint64_t SoundMixer::PositionQueries() {
    std::lock_guard guard(mutex_);
    return positionQueries_;
}

}  // namespace platform
