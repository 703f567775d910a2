// The sound device for tests: the real mixer, pumped by the test, with everything it mixed
// captured and failures produced on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundFaults.h"
#include "platform/sound/SoundMixer.h"

namespace platform {

class HeadlessSoundDevice final : public SoundDevice {
public:
    explicit HeadlessSoundDevice(std::uint32_t outputRate = 44100);

    SoundResult Create(DirectSound** device) override;

    // Mixes frames of output and appends them to the capture.
    void Pump(std::size_t frames);
    // Interleaved left/right samples of every pump so far.
    const std::vector<std::int16_t>& Captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }

    SoundFaults& Faults() { return faults_; }
    SoundMixer& Mixer() { return mixer_; }
    // The last cooperative level granted, 0 before any.
    std::uint32_t CooperativeLevel() const { return level_; }
    // Device objects created and not yet released.
    int LiveDevices() const { return liveDevices_; }

private:
    SoundMixer mixer_;
    SoundFaults faults_;
    std::vector<std::int16_t> captured_;
    std::uint32_t level_ = 0;
    int liveDevices_ = 0;
};

}  // namespace platform
