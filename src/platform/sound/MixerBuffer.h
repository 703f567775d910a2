// A secondary buffer of the mixer. Every field is guarded by the mixer's mutex; a locked
// region is a staging copy that the caller writes without that mutex and Unlock copies back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/RateConverter.h"
#include "platform/sound/SoundDevice.h"

namespace platform {

class SoundMixer;
struct SoundFaults;

class MixerBuffer final : public DirectSoundBuffer {
public:
    // Takes the converter and the buffer's bytes, already filled with silence.
    MixerBuffer(SoundMixer& mixer, const WaveFormat& format, std::unique_ptr<std::uint8_t[]> data,
                std::uint32_t bytes, std::unique_ptr<RateConverter> converter, SoundFaults* faults);

    SoundResult Lock(std::uint32_t offset, std::uint32_t bytes, void** region,
                     std::uint32_t* regionBytes, std::uint32_t flags) override;
    SoundResult Unlock(void* region, std::uint32_t bytes) override;
    SoundResult Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) override;
    SoundResult Stop() override;
    SoundResult SetCurrentPosition(std::uint32_t position) override;
    SoundResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override;
    SoundResult GetStatus(std::uint32_t* status) override;
    SoundResult SetVolume(std::int32_t volume) override;
    SoundResult GetVolume(std::int32_t* volume) override;
    SoundResult Restore() override;
    void Release() override;

    // Called by the mixer under its mutex: adds frames of this buffer's output to sum.
    void MixInto(std::int32_t* sum, std::size_t frames, std::vector<std::int16_t>& converted);

private:
    friend class SoundMixer;
    ~MixerBuffer() override;
    void TakePeriod();
    // The converter starts afresh with the sound at this byte offset.
    void StartRunAt(std::uint32_t position);
    // Where the output heard so far has come to in the buffer.
    std::uint32_t PlayCursor() const;

    SoundMixer& mixer_;
    const WaveFormat format_;
    std::unique_ptr<std::uint8_t[]> data_;
    const std::uint32_t size_;
    const std::unique_ptr<RateConverter> converter_;
    SoundFaults* faults_;
    const std::uint32_t periodBytes_;
    std::vector<std::uint8_t> period_;

    bool playing_ = false;
    bool looping_ = false;
    // A one-shot sound whose data is all taken, still sounding from the converter.
    bool ending_ = false;
    // Where the converter's run began, and the output frames it has given since.
    std::uint32_t origin_ = 0;
    std::uint64_t heardFrames_ = 0;
    std::uint32_t writeCursor_ = 0;
    std::int32_t volume_ = kDsbVolumeMax;
    float gain_ = 1.0f;

    bool locked_ = false;
    std::uint32_t lockedOffset_ = 0;
    std::unique_ptr<std::uint8_t[]> staging_;
    std::uint32_t stagingCapacity_ = 0;
    std::uint32_t stagingBytes_ = 0;
};

}  // namespace platform
