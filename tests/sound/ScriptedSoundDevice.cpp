/*
 * Implements DirectSound in memory for tests, with cursors that move only when a call sets them.
 * ScriptedSoundDevice creates a ScriptedDirectSound, which checks each buffer request and adds the
 * new ScriptedBuffer to the device's list; the device owns it from then on. A buffer guards its
 * changing state with its own mutex and signals its condition variable, so a test can wait for
 * what another thread does to it.
 */
#include "sound/ScriptedSoundDevice.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace fixtures {

using namespace platform;

namespace {
// Shared by all buffers so that plays on different buffers can be put in order. It is atomic
// because a buffer locks only its own mutex. Stamps start at 1, so 0 means never played.
std::atomic<std::uint64_t> playStamps{0};
}  // namespace

// The format is copied, so the caller's need not outlive the call, but its pointer must not be
// null. The data starts as zeros, and its size stays fixed from here on.
ScriptedBuffer::ScriptedBuffer(const SoundBufferDesc& desc)
    : format_(*desc.format), flags_(desc.flags), data_(desc.bufferBytes) {}

void ScriptedBuffer::SetCursors(std::uint32_t play, std::uint32_t write) {
    std::lock_guard guard(mutex_);
    play_ = play;
    write_ = write;
}

void ScriptedBuffer::SetPlaying(bool playing) {
    std::lock_guard guard(mutex_);
    playing_ = playing;
    changed_.notify_all();
}

std::uint64_t ScriptedBuffer::Queries() {
    std::lock_guard guard(mutex_);
    return queries_;
}

bool ScriptedBuffer::WaitForQueries(std::uint64_t count, int timeoutMs) {
    std::unique_lock guard(mutex_);
    // The count is a total since creation, not an increase: to wait for two more queries, pass
    // Queries() + 2. A total already reached returns at once.
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return queries_ >= count; });
}

bool ScriptedBuffer::WaitForStopped(int timeoutMs) {
    std::unique_lock guard(mutex_);
    // A buffer that was never played counts as stopped, and so does a released one.
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return !playing_; });
}

bool ScriptedBuffer::WaitForWrites(std::size_t count, int timeoutMs) {
    std::unique_lock guard(mutex_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return writes_.size() >= count; });
}

std::uint64_t ScriptedBuffer::LastPlayStamp() {
    std::lock_guard guard(mutex_);
    return lastPlayStamp_;
}

// The logs and the data are returned as copies, so a caller can examine them while another thread
// goes on writing.
std::vector<ScriptedBuffer::Write> ScriptedBuffer::Writes() {
    std::lock_guard guard(mutex_);
    return writes_;
}
std::vector<std::int32_t> ScriptedBuffer::Volumes() {
    std::lock_guard guard(mutex_);
    return volumes_;
}
std::vector<std::uint8_t> ScriptedBuffer::Data() {
    std::lock_guard guard(mutex_);
    return data_;
}
std::uint32_t ScriptedBuffer::Position() {
    std::lock_guard guard(mutex_);
    return play_;
}
bool ScriptedBuffer::Playing() {
    std::lock_guard guard(mutex_);
    return playing_;
}
bool ScriptedBuffer::Looping() {
    std::lock_guard guard(mutex_);
    return looping_;
}
bool ScriptedBuffer::Released() {
    std::lock_guard guard(mutex_);
    return released_;
}
int ScriptedBuffer::Plays() {
    std::lock_guard guard(mutex_);
    return plays_;
}

SoundResult ScriptedBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** region,
                                 std::uint32_t* regionBytes, std::uint32_t) {
    std::lock_guard guard(mutex_);
    *region = nullptr;
    *regionBytes = 0;
    // One lock may be open at a time, and an empty range or an offset at or past the end is
    // refused.
    if (bytes == 0 || offset >= data_.size() || locked_) {
        return kDsErrInvalidParam;
    }
    // A range does not wrap round to the start. In a buffer of 100 bytes, a lock of 40 at offset
    // 80 gets 20, so a ring writer must lock again at 0 for the rest. Size takes no mutex, so
    // calling it with the mutex held does not deadlock.
    const std::uint32_t n = std::min<std::uint32_t>(bytes, Size() - offset);
    // The caller writes into a copy that begins with the present contents, so Data shows no change
    // until Unlock.
    staging_.assign(data_.begin() + offset, data_.begin() + offset + n);
    locked_ = true;
    lockedOffset_ = offset;
    *region = staging_.data();
    *regionBytes = n;
    return kDsOk;
}

SoundResult ScriptedBuffer::Unlock(void* region, std::uint32_t bytes) {
    std::lock_guard guard(mutex_);
    if (!locked_ || region != staging_.data()) {
        return kDsErrInvalidParam;
    }
    locked_ = false;
    // Only the first n bytes are stored and logged; anything written to the staging copy beyond
    // them is dropped.
    const std::uint32_t n = std::min<std::uint32_t>(bytes, staging_.size());
    std::memcpy(data_.data() + lockedOffset_, staging_.data(), n);
    writes_.push_back({lockedOffset_, {staging_.begin(), staging_.begin() + n}});
    changed_.notify_all();
    return kDsOk;
}

SoundResult ScriptedBuffer::Play(std::uint32_t, std::uint32_t, std::uint32_t flags) {
    std::lock_guard guard(mutex_);
    playing_ = true;
    looping_ = (flags & kDsbPlayLooping) != 0;
    ++plays_;
    // Play leaves the cursors where they are; only the state, the play count and the stamp change.
    lastPlayStamp_ = ++playStamps;
    changed_.notify_all();
    return kDsOk;
}

SoundResult ScriptedBuffer::Stop() {
    std::lock_guard guard(mutex_);
    playing_ = false;
    changed_.notify_all();
    return kDsOk;
}

SoundResult ScriptedBuffer::SetCurrentPosition(std::uint32_t position) {
    std::lock_guard guard(mutex_);
    if (position >= data_.size()) {
        return kDsErrInvalidParam;
    }
    play_ = write_ = position;
    return kDsOk;
}

SoundResult ScriptedBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
    std::lock_guard guard(mutex_);
    // Calls with null pointers count as well, and the notification below is what wakes
    // WaitForQueries.
    ++queries_;
    if (play) {
        *play = play_;
    }
    if (write) {
        *write = write_;
    }
    changed_.notify_all();
    return kDsOk;
}

// The looping bit is reported only while playing, although the flag itself survives Stop.
SoundResult ScriptedBuffer::GetStatus(std::uint32_t* status) {
    std::lock_guard guard(mutex_);
    *status = (playing_ ? kDsbStatusPlaying : 0) | (playing_ && looping_ ? kDsbStatusLooping : 0);
    return kDsOk;
}

SoundResult ScriptedBuffer::SetVolume(std::int32_t volume) {
    std::lock_guard guard(mutex_);
    volumes_.push_back(volume);
    return kDsOk;
}

SoundResult ScriptedBuffer::GetVolume(std::int32_t* volume) {
    std::lock_guard guard(mutex_);
    *volume = volumes_.empty() ? 0 : volumes_.back();
    return kDsOk;
}

// The object is not deleted, because the device owns it. Clearing the playing state lets
// WaitForStopped finish.
void ScriptedBuffer::Release() {
    std::lock_guard guard(mutex_);
    released_ = true;
    playing_ = false;
    changed_.notify_all();
}

namespace {

// Serves as the primary buffer. It holds no sound data, so locking fails, and unlike a
// ScriptedBuffer it deletes itself on Release.
class NullBuffer final : public DirectSoundBuffer {
public:
    SoundResult Lock(std::uint32_t, std::uint32_t, void**, std::uint32_t*, std::uint32_t) override {
        return kDsErrInvalidCall;
    }
    SoundResult Unlock(void*, std::uint32_t) override { return kDsErrInvalidCall; }
    SoundResult Play(std::uint32_t, std::uint32_t, std::uint32_t) override { return kDsOk; }
    SoundResult Stop() override { return kDsOk; }
    SoundResult SetCurrentPosition(std::uint32_t) override { return kDsOk; }
    SoundResult GetCurrentPosition(std::uint32_t*, std::uint32_t*) override { return kDsOk; }
    SoundResult GetStatus(std::uint32_t* status) override {
        *status = 0;
        return kDsOk;
    }
    SoundResult SetVolume(std::int32_t) override { return kDsOk; }
    SoundResult GetVolume(std::int32_t*) override { return kDsOk; }
    SoundResult Restore() override { return kDsOk; }
    void Release() override { delete this; }
};

}  // namespace

class ScriptedDirectSound final : public DirectSound {
public:
    explicit ScriptedDirectSound(ScriptedSoundDevice& device) : device_(device) {}
    SoundResult SetCooperativeLevel(WindowHandle, std::uint32_t) override { return kDsOk; }
    SoundResult CreateSoundBuffer(const SoundBufferDesc& desc,
                                  DirectSoundBuffer** buffer) override {
        *buffer = nullptr;
        // Primary requests are handled first: they need no format, do not appear among the
        // device's buffers and do not use up a requested failure.
        if (desc.flags & kDsbCapsPrimaryBuffer) {
            *buffer = new NullBuffer();
            return kDsOk;
        }
        std::lock_guard guard(device_.mutex_);
        if (device_.failNextBuffer_) {
            // The failure applies once; the next secondary request is checked normally.
            device_.failNextBuffer_ = false;
            return kDsErrOutOfMemory;
        }
        if (desc.format == nullptr || !IsPlayablePcm(*desc.format) ||
            desc.bufferBytes < kDsbSizeMin || desc.bufferBytes > kDsbSizeMax) {
            return kDsErrBadFormat;
        }
        // Holding each buffer through a unique_ptr keeps the returned pointer valid when the
        // vector grows.
        device_.buffers_.push_back(std::make_unique<ScriptedBuffer>(desc));
        *buffer = device_.buffers_.back().get();
        return kDsOk;
    }
    void Release() override { delete this; }

private:
    // Must outlive this object, which uses the device's mutex and list for secondary buffers.
    ScriptedSoundDevice& device_;
};

SoundResult ScriptedSoundDevice::Create(DirectSound** device) {
    *device = new ScriptedDirectSound(*this);
    return kDsOk;
}

std::vector<ScriptedBuffer*> ScriptedSoundDevice::Buffers() {
    std::lock_guard guard(mutex_);
    std::vector<ScriptedBuffer*> out;
    for (auto& b : buffers_) {
        out.push_back(b.get());
    }
    return out;
}

ScriptedBuffer* ScriptedSoundDevice::Last() {
    std::lock_guard guard(mutex_);
    return buffers_.empty() ? nullptr : buffers_.back().get();
}

int ScriptedSoundDevice::LiveBuffers() {
    int live = 0;
    // Buffers locks the device mutex itself, so this function must not already hold it.
    for (ScriptedBuffer* b : Buffers()) {
        live += b->Released() ? 0 : 1;
    }
    return live;
}

}  // namespace fixtures
