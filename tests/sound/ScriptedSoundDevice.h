// A sound device whose buffers do not play: the test sets their cursors and status, and reads
// back every lock, write and volume. Buffers stay alive after Release for inspection.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/SoundDevice.h"

namespace fixtures {

class ScriptedBuffer final : public platform::DirectSoundBuffer {
public:
    struct Write {
        std::uint32_t offset;
        std::vector<std::uint8_t> bytes;  // what Unlock kept
    };

    ScriptedBuffer(const platform::SoundBufferDesc& desc);

    void SetCursors(std::uint32_t play, std::uint32_t write);
    void SetPlaying(bool playing);
    // GetCurrentPosition calls so far, and a wait for more of them (false on time-out).
    std::uint64_t Queries();
    bool WaitForQueries(std::uint64_t count, int timeoutMs = 5000);
    bool WaitForStopped(int timeoutMs = 5000);
    bool WaitForWrites(std::size_t count, int timeoutMs = 5000);

    std::vector<Write> Writes();
    std::vector<std::int32_t> Volumes();
    std::vector<std::uint8_t> Data();
    std::uint32_t Position();
    bool Playing();
    bool Looping();
    bool Released();
    std::uint32_t Size() const { return static_cast<std::uint32_t>(data_.size()); }
    const platform::WaveFormat& Format() const { return format_; }
    std::uint32_t Flags() const { return flags_; }
    int Plays();
    // Stamp of the last Play among all scripted buffers: later plays have larger stamps.
    std::uint64_t LastPlayStamp();

    platform::SoundResult Lock(std::uint32_t offset, std::uint32_t bytes, void** region,
                               std::uint32_t* regionBytes, std::uint32_t flags) override;
    platform::SoundResult Unlock(void* region, std::uint32_t bytes) override;
    platform::SoundResult Play(std::uint32_t, std::uint32_t, std::uint32_t flags) override;
    platform::SoundResult Stop() override;
    platform::SoundResult SetCurrentPosition(std::uint32_t position) override;
    platform::SoundResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override;
    platform::SoundResult GetStatus(std::uint32_t* status) override;
    platform::SoundResult SetVolume(std::int32_t volume) override;
    platform::SoundResult GetVolume(std::int32_t* volume) override;
    platform::SoundResult Restore() override { return platform::kDsOk; }
    void Release() override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    platform::WaveFormat format_;
    std::uint32_t flags_;
    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> staging_;
    bool locked_ = false;
    std::uint32_t lockedOffset_ = 0;
    std::uint32_t play_ = 0;
    std::uint32_t write_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    bool released_ = false;
    int plays_ = 0;
    std::uint64_t lastPlayStamp_ = 0;
    std::uint64_t queries_ = 0;
    std::vector<Write> writes_;
    std::vector<std::int32_t> volumes_;
};

class ScriptedSoundDevice final : public platform::SoundDevice {
public:
    platform::SoundResult Create(platform::DirectSound** device) override;

    // Every secondary buffer made so far, in order.
    std::vector<ScriptedBuffer*> Buffers();
    ScriptedBuffer* Last();
    // Secondary buffers not yet released.
    int LiveBuffers();

    void FailNextBuffer() { failNextBuffer_ = true; }

private:
    friend class ScriptedDirectSound;
    std::mutex mutex_;
    std::vector<std::unique_ptr<ScriptedBuffer>> buffers_;
    bool failNextBuffer_ = false;
};

}  // namespace fixtures
