/*
 * Plays the mixer through an SDL audio device that is kept open for as long as device objects
 * live. Create opens it when needed and counts the object; the release of the last one closes it.
 * While it is open, SDL calls Callback from its own thread whenever it wants more samples.
 */
#include "platform/sound/SdlSoundDevice.h"

#include <new>

#include "platform/sound/MixerDirectSound.h"

namespace platform {

SdlSoundDevice::SdlSoundDevice() : mixer_(kOutputRate) {}

SdlSoundDevice::~SdlSoundDevice() {
    // Before the members go, since the callback mixes from mixer_.
    CloseAudio();
}

void SdlSoundDevice::Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlSoundDevice*>(self);
    // length is in bytes and a stereo frame takes 4, so 4096 bytes are 1024 frames.
    device->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream),
                       static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t)));
}

bool SdlSoundDevice::OpenAudio() {
    if (audio_ != 0) {
        return true;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        // Remembered so that CloseAudio shuts the subsystem down only when it was started here.
        startedSubsystem_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlSoundDevice::Callback;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audio_ == 0) {
        CloseAudio();
        return false;
    }
    // SDL opens devices paused; no sound is asked for before this.
    SDL_PauseAudioDevice(audio_, 0);
    return true;
}

void SdlSoundDevice::CloseAudio() {
    if (audio_ != 0) {
        SDL_CloseAudioDevice(audio_);
        audio_ = 0;
    }
    if (startedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem_ = false;
    }
}

SoundResult SdlSoundDevice::Create(DirectSound** device) {
    if (device == nullptr) {
        return kDsErrInvalidParam;
    }
    *device = nullptr;
    if (!OpenAudio()) {
        return kDsErrNoDriver;
    }
    MixerDirectSound::Hooks hooks;
    hooks.onRelease = [this] {
        if (--liveDevices_ == 0) {
            CloseAudio();
        }
    };
    *device = new (std::nothrow) MixerDirectSound(mixer_, std::move(hooks));
    if (*device == nullptr) {
        // Other live objects still need the audio, so it is closed only when there are none.
        if (liveDevices_ == 0) {
            CloseAudio();
        }
        return kDsErrOutOfMemory;
    }
    ++liveDevices_;
    return kDsOk;
}

}  // namespace platform
