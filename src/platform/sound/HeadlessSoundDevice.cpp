/*
 * Backs the sound interface with a mixer that no audio thread drives: Create hands out device
 * objects wired to the shared fault switches, and Pump advances the sound and keeps the result.
 */
#include "platform/sound/HeadlessSoundDevice.h"

#include <new>

#include "platform/sound/MixerDirectSound.h"

namespace platform {

HeadlessSoundDevice::HeadlessSoundDevice(std::uint32_t outputRate) : mixer_(outputRate) {}

SoundResult HeadlessSoundDevice::Create(DirectSound** device) {
    if (device == nullptr) {
        return kDsErrInvalidParam;
    }
    *device = nullptr;
    if (faults_.failCreate) {
        return kDsErrNoDriver;
    }
    MixerDirectSound::Hooks hooks;
    hooks.faults = &faults_;
    hooks.onLevel = [this](std::uint32_t level) { level_ = level; };
    hooks.onRelease = [this] { --liveDevices_; };
    *device = new (std::nothrow) MixerDirectSound(mixer_, std::move(hooks));
    if (*device == nullptr) {
        return kDsErrOutOfMemory;
    }
    ++liveDevices_;
    return kDsOk;
}

void HeadlessSoundDevice::Pump(std::size_t frames) {
    const std::size_t start = captured_.size();
    // A frame is two samples, so pumping 100 frames appends 200 samples behind what is already
    // there.
    captured_.resize(start + frames * 2);
    mixer_.Mix(captured_.data() + start, frames);
}

}  // namespace platform
