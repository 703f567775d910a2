// The one object through which the program makes sound: sound effects by index, one voice
// channel and one music channel with a fade-out, all under the player's volume settings
// ("SEVolume", "VoiceVolume", "BGMVolume", read afresh at every use). Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class SoundManager {
public:
    // Created on first use; null only when it could not be allocated.
    static SoundManager* Instance();

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    // Frees the tables only: the buffers belong to the registry.
    virtual ~SoundManager() = default;

    // The voice and music channels; once, after DirectSound has started.
    void CreateChannels();
    // The setting values that mean full volume.
    void SetVolumeScales(int seScale, int voiceScale, int bgmScale);
    // Once a frame: pending effects start, the voice follows its volume, the music its
    // volume and fade.
    void Update();

    // 1 loaded, 0 not.
    int LoadBgm(std::string_view name);
    void PlayBgm();
    void StopBgm();
    // Over frames updates; 0 or less means no fade.
    void FadeOutBgm(int frames);

    // 1 the voice is in the channel, 0 not (also whenever "VoiceVolume" is 0).
    int LoadVoice(std::string_view name);
    void PlayVoice();
    void StopVoice();
    int GetVoiceLength() const { return voiceLength_; }

    // The new effect's index, or -1.
    int LoadSe(std::string_view name);
    // 1 loaded, 0 not.
    int ReloadSe(int index, std::string_view name);
    // Deletes every effect's buffer. The indexes stay taken, so later effects continue the
    // count and an old index plays nothing.
    void ReleaseAllSe();
    // Starts the effect at the next update.
    void PlaySe(int index);

    int VoiceHandle() const { return voiceHandle_; }
    int BgmHandle() const { return bgmHandle_; }

private:
    std::vector<int> seHandles_;
    std::vector<int> seStates_;
    int seScale_ = 10;
    int voiceHandle_ = -1;
    std::string voiceName_;
    int voiceScale_ = 10;
    int voicePlaying_ = 0;
    int voiceLength_ = 0;
    int bgmHandle_ = -1;
    int bgmActive_ = 0;
    int bgmScale_ = 10;
    int fadeLeft_ = 0;
    int fadeTotal_ = 0;
};
