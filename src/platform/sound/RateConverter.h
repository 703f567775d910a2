// One buffer's sound turned into the mixer's 16-bit stereo at the output rate. A whole play
// goes through one resampler state, so that mix steps and ring wraps leave no seam and N source
// frames come out as round(N × output rate / source rate) frames. At the output rate nothing is
// resampled: 16-bit stereo passes bit for bit, mono is doubled and 8-bit widened exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/SoundDevice.h"

struct soxr;

namespace platform {

class RateConverter {
public:
    // Null when the resampler cannot be made.
    static std::unique_ptr<RateConverter> Create(const WaveFormat& format,
                                                 std::uint32_t outputRate);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    // Whole frames of the source format.
    void Put(const std::uint8_t* frames, std::size_t count);
    // The end of the sound: what the resampler still holds comes out, padded with silence of
    // the mixer's format, and the next Put starts a new sound.
    void Flush();
    // Forgets everything put and not yet taken.
    void Clear();

    // Output frames waiting to be taken.
    std::size_t Available() const { return (output_.size() - taken_) / 2; }
    // Up to count frames, left/right interleaved; answers the frames taken.
    std::size_t Take(std::int16_t* stereo, std::size_t count);

private:
    RateConverter(const WaveFormat& format, soxr* resampler);
    void Append(const std::int16_t* samples, std::size_t frames);
    void Drain(const std::int16_t* input, std::size_t frames);

    const std::uint16_t channels_;
    const bool eightBit_;
    // Null at the output rate.
    soxr* const resampler_;
    // Nothing has gone into the resampler since it was last made ready for a new sound.
    bool fresh_ = true;
    std::vector<std::int16_t> widened_;
    std::vector<std::int16_t> resampled_;
    std::vector<std::int16_t> output_;
    std::size_t taken_ = 0;
};

}  // namespace platform
