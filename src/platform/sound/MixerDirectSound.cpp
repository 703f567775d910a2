/*
 * Checks what the application asks of the sound system and passes valid requests on to the shared
 * mixer. A cooperative level is reported through a hook and has no other effect here; a secondary
 * buffer comes from the mixer, while a primary one is a small object that the mixer is not told
 * of. The hooks let the owning device inject failures and count its live objects.
 */
#include "platform/sound/MixerDirectSound.h"

#include <algorithm>
#include <new>

#include "platform/sound/MixerBuffer.h"
#include "platform/sound/SoundFaults.h"
#include "platform/sound/SoundMixer.h"

namespace platform {
namespace {

// The primary buffer: the device keeps its own output format, so it only holds a volume.
class PrimaryBuffer final : public DirectSoundBuffer {
public:
    SoundResult Lock(std::uint32_t, std::uint32_t, void** region, std::uint32_t* regionBytes,
                     std::uint32_t) override {
        // The outputs are cleared even though the call fails, so the caller is not left with an
        // old pointer.
        if (region) {
            *region = nullptr;
        }
        if (regionBytes) {
            *regionBytes = 0;
        }
        return kDsErrInvalidCall;
    }
    SoundResult Unlock(void*, std::uint32_t) override { return kDsErrInvalidCall; }
    SoundResult Play(std::uint32_t, std::uint32_t, std::uint32_t) override { return kDsOk; }
    SoundResult Stop() override { return kDsOk; }
    SoundResult SetCurrentPosition(std::uint32_t) override { return kDsErrInvalidCall; }
    SoundResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override {
        if (play) {
            *play = 0;
        }
        if (write) {
            *write = 0;
        }
        return kDsOk;
    }
    SoundResult GetStatus(std::uint32_t* status) override {
        if (status == nullptr) {
            return kDsErrInvalidParam;
        }
        *status = 0;
        return kDsOk;
    }
    SoundResult SetVolume(std::int32_t volume) override {
        // The volume is kept for GetVolume and does not change what is mixed.
        volume_ = std::clamp(volume, kDsbVolumeMin, kDsbVolumeMax);
        return kDsOk;
    }
    SoundResult GetVolume(std::int32_t* volume) override {
        if (volume == nullptr) {
            return kDsErrInvalidParam;
        }
        *volume = volume_;
        return kDsOk;
    }
    SoundResult Restore() override { return kDsOk; }
    void Release() override { delete this; }

private:
    // Private, so outside code lets the object go through Release, which needs it to come from
    // new.
    ~PrimaryBuffer() override = default;
    std::int32_t volume_ = kDsbVolumeMax;
};

}  // namespace

MixerDirectSound::MixerDirectSound(SoundMixer& mixer, Hooks hooks)
    : mixer_(mixer), hooks_(std::move(hooks)) {}

SoundResult MixerDirectSound::SetCooperativeLevel(WindowHandle window, std::uint32_t level) {
    if (window == kNoWindow || level < kDsSclNormal || level > kDsSclExclusive) {
        return kDsErrInvalidParam;
    }
    SoundFaults* faults = hooks_.faults;
    // Each level is refused on its own, so a caller refused priority can still be granted normal.
    // A refused level does not reach onLevel.
    if (faults && ((level == kDsSclPriority && faults->refusePriorityLevel) ||
                   (level == kDsSclNormal && faults->refuseNormalLevel))) {
        return kDsErrGeneric;
    }
    if (hooks_.onLevel) {
        hooks_.onLevel(level);
    }
    return kDsOk;
}

SoundResult MixerDirectSound::CreateSoundBuffer(const SoundBufferDesc& desc,
                                                DirectSoundBuffer** buffer) {
    if (buffer == nullptr) {
        return kDsErrInvalidParam;
    }
    *buffer = nullptr;
    if (desc.size != kSoundBufferDescSize) {
        return kDsErrInvalidParam;
    }
    // Ahead of the split by kind, so a requested failure hits primary buffers as well.
    if (TakeFault(hooks_.faults, &SoundFaults::failBufferCreations)) {
        return kDsErrOutOfMemory;
    }
    if (desc.flags & kDsbCapsPrimaryBuffer) {
        if (desc.bufferBytes != 0 || desc.format != nullptr) {
            return kDsErrInvalidParam;
        }
        *buffer = new (std::nothrow) PrimaryBuffer();
        return *buffer ? kDsOk : kDsErrOutOfMemory;
    }
    // The null check comes first because IsPlayablePcm is given the format itself.
    if (desc.format == nullptr || desc.bufferBytes < kDsbSizeMin ||
        desc.bufferBytes > kDsbSizeMax) {
        return kDsErrInvalidParam;
    }
    if (!IsPlayablePcm(*desc.format)) {
        return kDsErrBadFormat;
    }
    *buffer = mixer_.CreateBuffer(*desc.format, desc.bufferBytes, hooks_.faults);
    return *buffer ? kDsOk : kDsErrOutOfMemory;
}

void MixerDirectSound::Release() {
    // The hook runs while hooks_ still exists; buffers made here are not tracked and need their
    // own Release.
    if (hooks_.onRelease) {
        hooks_.onRelease();
    }
    delete this;
}

}  // namespace platform
