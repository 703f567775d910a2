// The DirectSound object over a mixer, shared by the SDL and headless backends.
#pragma once

#include <functional>

#include "platform/sound/SoundDevice.h"

namespace platform {

class SoundMixer;
struct SoundFaults;

class MixerDirectSound final : public DirectSound {
public:
    struct Hooks {
        SoundFaults* faults = nullptr;               // null: nothing fails on request
        std::function<void(std::uint32_t)> onLevel;  // a cooperative level was granted
        std::function<void()> onRelease;             // the object is going
    };

    MixerDirectSound(SoundMixer& mixer, Hooks hooks);

    SoundResult SetCooperativeLevel(WindowHandle window, std::uint32_t level) override;
    SoundResult CreateSoundBuffer(const SoundBufferDesc& desc, DirectSoundBuffer** buffer) override;
    void Release() override;

private:
    ~MixerDirectSound() override = default;

    SoundMixer& mixer_;
    Hooks hooks_;
};

}  // namespace platform
