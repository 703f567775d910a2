/*
 * Holds what the decoders share: format, length, position, end, and the making of their
 * DirectSound buffers. A decoder's Load or Open fills the fields first; then CreateStaticBuffer
 * copies pcm_ in, or CreateStreamBuffer makes the ring, unfilled, and switches streaming on. The
 * buffer is stored through target_, which must be set before either call.
 */
#include "sound/SoundData.h"

#include <algorithm>
#include <cstring>

#include "sound/DirectSoundModule.h"
#include "sound/MulDiv.h"

SoundData::SoundData() {
    desc_.flags =
        platform::kDsbCapsCtrlVolume | platform::kDsbCapsGlobalFocus | platform::kDsbCapsLocDefer;
    // desc_ points into this same object, so a format filled in later is seen at once; a copied
    // object would point at the other one's format.
    desc_.format = &format_;
}

std::uint8_t SoundData::Load(std::string_view) {
    loaded_ = 1;
    return 0;
}

std::uint8_t SoundData::Open(std::string_view name) {
    // Named with its class, so a decoder's own Load is not called and nothing is decoded here.
    return SoundData::Load(name);
}

std::uint8_t SoundData::CreateStaticBuffer() {
    if (target_ == nullptr) {
        return 2;
    }
    *target_ = nullptr;
    desc_.bufferBytes = dataLength_;
    if (CreateDirectSoundBuffer(desc_, target_) < 0 || *target_ == nullptr) {
        *target_ = nullptr;
        return 2;
    }
    platform::DirectSoundBuffer* buffer = *target_;
    void* region = nullptr;
    std::uint32_t regionBytes = 0;
    if (buffer->Lock(0, dataLength_, &region, &regionBytes, 0) < 0) {
        // A lost buffer cannot be locked until its memory is restored, hence one more try after
        // Restore.
        buffer->Restore();
        if (buffer->Lock(0, dataLength_, &region, &regionBytes, 0) < 0) {
            buffer->Release();
            *target_ = nullptr;
            return 3;
        }
    }
    std::memcpy(region, pcm_, std::min(regionBytes, dataLength_));
    if (buffer->Unlock(region, regionBytes) < 0) {
        buffer->Release();
        *target_ = nullptr;
        return 4;
    }
    streaming_ = 0;
    return 0;
}

std::uint8_t SoundData::CreateStreamBuffer() {
    if (target_ == nullptr) {
        return 2;
    }
    if (*target_) {
        (*target_)->Release();
        *target_ = nullptr;
    }
    desc_.bufferBytes = ringSize_;
    if (CreateDirectSoundBuffer(desc_, target_) < 0 || *target_ == nullptr) {
        *target_ = nullptr;
        return 2;
    }
    streaming_ = 1;
    return 0;
}

int SoundData::GetLength() {
    return BytesToMs(dataLength_);
}

std::uint8_t SoundData::Seek(std::uint32_t position) {
    position_ = position;
    return 0;
}

int SoundData::GetPosition() {
    return static_cast<int>(position_);
}

int SoundData::GetPositionMs() {
    return BytesToMs(position_);
}

void SoundData::SetEnd(int ms) {
    endPosition_ = MsToFrameOffset(ms);
}

void SoundData::ResetEnd() {
    endPosition_ = dataLength_;
}

int SoundData::BytesToMs(std::uint32_t bytes) const {
    return loaded_ ? MulDiv(bytes, 1000, format_.avgBytesPerSec) : -1;
}

int SoundData::MsToBytes(int ms) const {
    return loaded_ ? MulDiv(ms, format_.avgBytesPerSec, 1000) : -1;
}

std::uint32_t SoundData::WholeFrames(std::uint32_t bytes) const {
    // Without a block size the bytes pass unchanged, which avoids a division by zero.
    return format_.blockAlign ? bytes - bytes % format_.blockAlign : bytes;
}

std::uint32_t SoundData::MsToFrameOffset(int ms) const {
    // The -1 of a sound not loaded becomes 0, not a huge offset. At 176400 bytes a second and 4 a
    // frame, 3 ms give 529 bytes, cut to 528.
    return WholeFrames(static_cast<std::uint32_t>(std::max(MsToBytes(ms), 0)));
}
