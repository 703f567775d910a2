// The sound device of the game: the mixer on SDL2's audio callback, 44100 Hz 16-bit stereo.
// SDL_AUDIODRIVER=dummy runs it without a sound card.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundMixer.h"

namespace platform {

class SdlSoundDevice final : public SoundDevice {
public:
    static constexpr std::uint32_t kOutputRate = 44100;

    SdlSoundDevice();
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    // Opens the audio device with the first device object; the last one's release closes it.
    SoundResult Create(DirectSound** device) override;

    SoundMixer& Mixer() { return mixer_; }

private:
    static void Callback(void* self, Uint8* stream, int length);
    bool OpenAudio();
    void CloseAudio();

    SoundMixer mixer_;
    SDL_AudioDeviceID audio_ = 0;
    bool startedSubsystem_ = false;
    int liveDevices_ = 0;
};

}  // namespace platform
