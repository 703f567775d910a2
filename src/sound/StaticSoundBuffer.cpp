/*
 * Plays one fully decoded sound from a DirectSound buffer that it owns. Load drops the former
 * sound, has a decoder create the new buffer, and keeps the name and argument, from which Restore
 * can load the file again. The playing methods check IsReady first, so without a buffer or without
 * sound they do nothing.
 */
#include "sound/StaticSoundBuffer.h"

#include <memory>
#include <string>

#include "sound/DirectSoundModule.h"
#include "sound/SoundData.h"

StaticSoundBuffer::~StaticSoundBuffer() {
    Release();
}

int StaticSoundBuffer::Load(std::string_view name, int argument) {
    if (name.empty() || !SoundAvailable()) {
        return 1;
    }
    // The name may be our own, which Release clears.
    const std::string kept(name);
    Release();
    // The decoder sets the new buffer through &buffer_ and is deleted when Load returns; the
    // buffer stays.
    std::unique_ptr<SoundData> decoder(OpenStaticSound(kept, &buffer_));
    if (!decoder) {
        return 2;
    }
    length_ = decoder->GetLength();
    loadArgument_ = argument;
    name_ = kept;
    loaded_ = 1;
    return 0;
}

void StaticSoundBuffer::Release() {
    // Stop needs the buffer, so it comes before the pointer is given up.
    Stop();
    if (buffer_) {
        buffer_->Release();
        buffer_ = nullptr;
    }
    name_.clear();
    loadArgument_ = 0;
    loaded_ = 0;
}

void StaticSoundBuffer::Restore() {
    if (!SoundAvailable()) {
        return;
    }
    if (buffer_) {
        buffer_->Restore();
    }
    if (!name_.empty()) {
        // loadArgument_ goes by value, so its reset in Release does not reach the new load.
        Load(name_, loadArgument_);
    }
}

void StaticSoundBuffer::Start(std::uint32_t flags) {
    if (!IsReady()) {
        return;
    }
    buffer_->SetCurrentPosition(0);
    std::uint32_t status = 0;
    if (buffer_->GetStatus(&status) >= 0 && (status & platform::kDsbStatusPlaying)) {
        buffer_->Stop();
        buffer_->SetCurrentPosition(0);
    }
    if (buffer_->Play(0, 0, flags) == platform::kDsErrBufferLost) {
        Restore();
    }
}

void StaticSoundBuffer::Play() {
    Start(0);
}

void StaticSoundBuffer::PlayLoop() {
    Start(platform::kDsbPlayLooping);
}

void StaticSoundBuffer::PlayFrom(int, int, int) {}

void StaticSoundBuffer::Stop() {
    if (!IsReady()) {
        return;
    }
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
}

int StaticSoundBuffer::IsPlaying() {
    if (!IsReady()) {
        return 0;
    }
    std::uint32_t status = 0;
    // A failed status query counts as not playing.
    return buffer_->GetStatus(&status) >= 0 && (status & platform::kDsbStatusPlaying) ? 1 : 0;
}

void StaticSoundBuffer::SetVolume(int attenuation) {
    if (IsReady()) {
        buffer_->SetVolume(attenuation);
    }
}

int StaticSoundBuffer::IsReady() {
    return buffer_ != nullptr && SoundAvailable() ? 1 : 0;
}
