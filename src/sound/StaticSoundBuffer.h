// A whole decoded sound in one DirectSound buffer: every sound effect and the voice.
// Main thread only.
#pragma once

#include "platform/sound/SoundDevice.h"
#include "sound/SoundBuffer.h"

class StaticSoundBuffer final : public SoundBuffer {
public:
    ~StaticSoundBuffer() override;

    int Load(std::string_view name, int argument) override;
    void Release() override;
    void Restore() override;
    // From the start; a sound still playing restarts instead of overlapping.
    void Play() override;
    void PlayLoop() override;
    void PlayFrom(int loopStartMs, int endMs, int startMs) override;
    void Stop() override;
    int IsPlaying() override;
    void SetVolume(int attenuation) override;
    int IsReady() override;

private:
    void Start(std::uint32_t flags);

    platform::DirectSoundBuffer* buffer_ = nullptr;
};
