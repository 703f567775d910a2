/*
 * Queues source frames as 16-bit stereo for the mixer to take. Put widens the input and either
 * appends it directly or sends it through Drain, which runs soxr and appends what comes out; Take
 * then reads the queue from the front. The resampler keeps its state from one Put to the next, so
 * a sound must end with Flush, or be dropped with Clear, before another starts.
 */
#include "platform/sound/RateConverter.h"

#include <soxr.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {
namespace {

// Frames the resampler may hand back per call; more simply takes another call.
constexpr std::size_t kResampledFrames = 4096;

}  // namespace

std::unique_ptr<RateConverter> RateConverter::Create(const WaveFormat& format,
                                                     std::uint32_t outputRate) {
    soxr* resampler = nullptr;
    if (format.samplesPerSec != outputRate) {
        // No dither: a sound converts to the same samples every time it plays.
        soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
        io.flags |= SOXR_NO_DITHER;
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        resampler = soxr_create(format.samplesPerSec, outputRate, format.channels, &error, &io,
                                &quality, nullptr);
        if (error != nullptr || resampler == nullptr) {
            // soxr_delete accepts null, so both ways of failing meet here.
            soxr_delete(resampler);
            return nullptr;
        }
    }
    std::unique_ptr<RateConverter> converter(new (std::nothrow) RateConverter(format, resampler));
    if (!converter) {
        // The converter would have owned the resampler; without one it is freed here.
        soxr_delete(resampler);
    }
    return converter;
}

RateConverter::RateConverter(const WaveFormat& format, soxr* resampler)
    : channels_(format.channels), eightBit_(format.bitsPerSample == 8), resampler_(resampler) {
    if (resampler_ != nullptr) {
        resampled_.resize(kResampledFrames * channels_);
    }
}

RateConverter::~RateConverter() {
    soxr_delete(resampler_);
}

void RateConverter::Put(const std::uint8_t* frames, std::size_t count) {
    if (count == 0) {
        return;
    }
    const std::size_t samples = count * channels_;
    widened_.resize(samples);
    if (eightBit_) {
        for (std::size_t i = 0; i < samples; ++i) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            widened_[i] = static_cast<std::int16_t>((frames[i] - 128) * 256);
        }
    } else {
        std::memcpy(widened_.data(), frames, samples * sizeof(std::int16_t));
    }
    if (resampler_ == nullptr) {
        Append(widened_.data(), count);
        return;
    }
    fresh_ = false;
    Drain(widened_.data(), count);
}

void RateConverter::Drain(const std::int16_t* input, std::size_t frames) {
    // A null input tells the resampler that the sound has ended.
    const bool ending = input == nullptr;
    // soxr may use part of the input and fills at most 4096 frames a call. A full output may mean
    // that more is waiting, so the loop goes on after one; it stops when the input is used up and
    // the output was not full, or when a call neither used nor made anything.
    for (;;) {
        std::size_t used = 0;
        std::size_t made = 0;
        if (soxr_process(resampler_, input, frames, &used, resampled_.data(), kResampledFrames,
                         &made) != nullptr) {
            return;
        }
        Append(resampled_.data(), made);
        if (!ending) {
            input += used * channels_;
            frames -= used;
        }
        const bool stalled = used == 0 && made == 0;
        if (stalled || ((ending || frames == 0) && made < kResampledFrames)) {
            return;
        }
    }
}

void RateConverter::Flush() {
    if (resampler_ == nullptr || fresh_) {
        return;
    }
    Drain(nullptr, 0);
    // Makes the resampler ready for a fresh signal with the same settings; without it the next
    // sound would meet an ended stream.
    soxr_clear(resampler_);
    fresh_ = true;
}

void RateConverter::Clear() {
    output_.clear();
    taken_ = 0;
    // Making the resampler ready again costs up to a millisecond: only when it was used.
    if (resampler_ != nullptr && !fresh_) {
        soxr_clear(resampler_);
        fresh_ = true;
    }
}

void RateConverter::Append(const std::int16_t* samples, std::size_t frames) {
    if (frames == 0) {
        return;
    }
    // What is still waiting moves to the front, so the queue never outgrows a mix step.
    output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(taken_));
    // taken_ counts samples, not frames, and must go back to 0 with the erase, or Available would
    // come out short.
    taken_ = 0;
    const std::size_t start = output_.size();
    output_.resize(start + frames * 2);
    std::int16_t* out = output_.data() + start;
    if (channels_ == 2) {
        std::memcpy(out, samples, frames * 2 * sizeof(std::int16_t));
        return;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = samples[i];
        out[2 * i + 1] = samples[i];
    }
}

std::size_t RateConverter::Take(std::int16_t* stereo, std::size_t count) {
    const std::size_t frames = std::min(count, Available());
    if (frames == 0) {
        return 0;
    }
    std::memcpy(stereo, output_.data() + taken_, frames * 2 * sizeof(std::int16_t));
    // The frames stay in the queue until the next Append erases them.
    taken_ += frames * 2;
    return frames;
}

}  // namespace platform
