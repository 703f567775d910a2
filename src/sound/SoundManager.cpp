/*
 * Drives effects, voice and music through integer handles, looking the buffer up again at every
 * use, so a missing one is skipped instead of dereferenced. Effects start by request: PlaySe only
 * marks a state that Update acts on and clears. Voice and music start at once, and Update then
 * keeps their volume in step with the settings. The two channel handles are -1 until
 * CreateChannels has run.
 */
#include "sound/SoundManager.h"

#include "app/SingletonHolder.h"
#include "save/ConfigFile.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundBufferTable.h"
#include "sound/Volume.h"

namespace {

// Music played by PlayBgm starts at this full-volume value; the frame's update then applies
// the music scale.
constexpr int kPlayBgmScale = 10;

// A setting without a value counts as 0, which means silence, and for LoadVoice a refusal.
int Setting(const char* name) {
    const int* value = ConfigValue(name, 0);
    return value ? *value : 0;
}

int SeVolume() {
    return Setting("SEVolume");
}
int VoiceVolume() {
    return Setting("VoiceVolume");
}
int BgmVolume() {
    return Setting("BGMVolume");
}

}  // namespace

SoundManager* SoundManager::Instance() {
    return SingletonHolder<SoundManager>::Global().Instance();
}

void SoundManager::CreateChannels() {
    voiceHandle_ = CreateStaticSoundBuffer();
    bgmHandle_ = CreateStreamSoundBuffer();
}

void SoundManager::SetVolumeScales(int seScale, int voiceScale, int bgmScale) {
    seScale_ = seScale;
    voiceScale_ = voiceScale;
    bgmScale_ = bgmScale;
}

void SoundManager::Update() {
    for (std::size_t i = 0; i < seHandles_.size(); ++i) {
        if (seStates_[i] != 1) {
            continue;
        }
        SoundBuffer* se = GetSoundBuffer(seHandles_[i]);
        if (se && se->IsReady()) {
            se->SetVolume(VolumeToDecibels(SeVolume(), seScale_));
            se->Play();
        }
        // The request is spent even if the buffer was not ready, so it cannot sound late; several
        // requests between two updates make one start.
        seStates_[i] = 0;
    }

    SoundBuffer* voice = GetSoundBuffer(voiceHandle_);
    if (voice && voicePlaying_ == 1) {
        const int volume = VoiceVolume();
        if (volume == 0) {
            StopVoice();
        } else {
            voice->SetVolume(VolumeToDecibels(volume, voiceScale_));
        }
        // Once the voice has ended this drops to 0, and the branch is skipped until the next
        // PlayVoice.
        voicePlaying_ = voice->IsPlaying();
    }

    SoundBuffer* bgm = GetSoundBuffer(bgmHandle_);
    if (bgmActive_ == 1 && bgm) {
        const int volume = BgmVolume();
        if (fadeLeft_ <= 0) {
            bgm->SetVolume(VolumeToDecibels(volume, bgmScale_));
        } else {
            // With setting 10, scale 10 and a fade of 4, successive updates give 30/40, 20/40 and
            // 10/40, that is -249, -602 and -1204; the fourth stops the music.
            const int left = fadeLeft_ - 1;
            if (left == 0) {
                StopBgm();
                fadeLeft_ = 0;
            } else {
                bgm->SetVolume(VolumeToDecibels(std::int64_t{volume} * left,
                                                std::int64_t{bgmScale_} * fadeTotal_));
                fadeLeft_ = left;
            }
        }
    }
}

int SoundManager::LoadBgm(std::string_view name) {
    SoundBuffer* bgm = GetSoundBuffer(bgmHandle_);
    return bgm && bgm->Load(name, 1) == 0 ? 1 : 0;
}

void SoundManager::PlayBgm() {
    SoundBuffer* bgm = GetSoundBuffer(bgmHandle_);
    if (bgm == nullptr || !bgm->IsReady()) {
        return;
    }
    // A fade still counting down would otherwise dim the new music and stop it.
    fadeTotal_ = 0;
    fadeLeft_ = 0;
    bgmActive_ = 1;
    bgm->PlayLoop();
    bgm->SetVolume(VolumeToDecibels(BgmVolume(), kPlayBgmScale));
}

void SoundManager::StopBgm() {
    SoundBuffer* bgm = GetSoundBuffer(bgmHandle_);
    if (bgm && bgm->IsReady()) {
        bgm->Stop();
    }
}

void SoundManager::FadeOutBgm(int frames) {
    // Only sets the countdown; a second call during a fade starts it over from the undimmed
    // volume.
    fadeLeft_ = frames;
    fadeTotal_ = frames;
}

int SoundManager::LoadVoice(std::string_view name) {
    if (VoiceVolume() == 0) {
        return 0;
    }
    // The voice already in the channel is not loaded again; an empty name never takes this
    // shortcut, since voiceName_ is also empty after a failure.
    if (!name.empty() && name == voiceName_) {
        return 1;
    }
    SoundBuffer* voice = GetSoundBuffer(voiceHandle_);
    if (voice && voice->Load(name, 1) == 0) {
        voiceName_ = name;
        voiceLength_ = voice->GetLength();
        return 1;
    }
    // The failed load has emptied the channel: the next request for any name loads again.
    voiceName_.clear();
    voiceLength_ = 0;
    return 0;
}

void SoundManager::PlayVoice() {
    SoundBuffer* voice = GetSoundBuffer(voiceHandle_);
    if (voice == nullptr) {
        return;
    }
    voice->SetVolume(VolumeToDecibels(VoiceVolume(), voiceScale_));
    voice->Play();
    voicePlaying_ = 1;
}

void SoundManager::StopVoice() {
    SoundBuffer* voice = GetSoundBuffer(voiceHandle_);
    if (voice) {
        voice->Stop();
    }
}

int SoundManager::LoadSe(std::string_view name) {
    const int handle = CreateStaticSoundBuffer();
    SoundBuffer* se = GetSoundBuffer(handle);
    if (se == nullptr || se->Load(name, 1) != 0) {
        // A failed load gives its buffer back and uses up no index.
        DeleteSoundBuffer(handle);
        return -1;
    }
    // Both lists grow together, so one index serves for both.
    seHandles_.push_back(handle);
    seStates_.push_back(0);
    return static_cast<int>(seHandles_.size()) - 1;
}

int SoundManager::ReloadSe(int index, std::string_view name) {
    if (index < 0 || static_cast<std::size_t>(index) >= seHandles_.size()) {
        return 0;
    }
    SoundBuffer* se = GetSoundBuffer(seHandles_[index]);
    return se && se->Load(name, 1) == 0 ? 1 : 0;
}

void SoundManager::ReleaseAllSe() {
    for (int& handle : seHandles_) {
        DeleteSoundBuffer(handle);
        // The registry hands the handle out again; the old index must not reach that buffer.
        handle = -1;
    }
}

void SoundManager::PlaySe(int index) {
    // The -1 of a failed LoadSe is ignored here.
    if (index >= 0 && static_cast<std::size_t>(index) < seStates_.size()) {
        seStates_[index] = 1;
    }
}
