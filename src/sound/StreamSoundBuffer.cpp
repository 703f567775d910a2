#include "sound/StreamSoundBuffer.h"

#include <algorithm>
#include <string>

#include "app/ScopedLock.h"
#include "sound/DirectSoundModule.h"

namespace {

constexpr std::uint32_t kPassWaitMs = 20;

}  // namespace

StreamSoundBuffer::~StreamSoundBuffer() {
    Release();
}

int StreamSoundBuffer::Load(std::string_view name, int argument) {
    if (name.empty() || !SoundAvailable()) {
        return 1;
    }
    // The name may be our own, which Release clears.
    const std::string kept(name);
    Release();
    ScopedLock guard(lock_);
    decoder_.reset(OpenStreamSound(kept, &ring_));
    if (!decoder_) {
        return 2;
    }
    length_ = decoder_->GetLength();
    loadArgument_ = argument;
    name_ = kept;
    loaded_ = 1;
    return 0;
}

void StreamSoundBuffer::Release() {
    Stop();
    // Also when sound is no longer available: no thread may outlive the ring.
    StopAndJoin();
    ScopedLock guard(lock_);
    if (ring_) {
        ring_->Release();
        ring_ = nullptr;
    }
    decoder_.reset();
    name_.clear();
    loaded_ = 0;
}

void StreamSoundBuffer::Restore() {
    if (!SoundAvailable()) {
        return;
    }
    const bool wasPlaying = IsPlaying() != 0;
    Stop();
    {
        ScopedLock guard(lock_);
        if (ring_) {
            ring_->Restore();
        }
    }
    if (!name_.empty()) {
        Load(name_, loadArgument_);
    }
    if (wasPlaying) {
        if (loop_) {
            PlayLoop();
        } else {
            Play();
        }
    }
}

void StreamSoundBuffer::StartPlaying(bool loop, int loopStartMs, int endMs, int startMs) {
    if (!IsReady()) {
        return;
    }
    // The old refill thread ends before the decoder and the ring are set up again.
    StopAndJoin();
    std::uint32_t loopPoint = 0;
    {
        ScopedLock guard(lock_);
        if (decoder_) {
            if (endMs != 0) {
                decoder_->SetEnd(endMs);
            } else {
                decoder_->ResetEnd();
            }
            loopPoint = decoder_->MsToFrameOffset(loopStartMs);
        }
    }
    if (Prepare(startMs) != 0) {
        Stop();
        return;
    }
    ring_->SetCurrentPosition(0);
    std::uint32_t status = 0;
    if (ring_->GetStatus(&status) >= 0 && (status & platform::kDsbStatusPlaying)) {
        ring_->Stop();
        ring_->SetCurrentPosition(0);
    }
    // Both are read by the refill thread, so they are set before it starts.
    loop_ = loop ? 1 : 0;
    loopPoint_ = loopPoint;
    // The ring always plays looping; the refill thread decides when the sound ends.
    if (ring_->Play(0, 0, platform::kDsbPlayLooping) == platform::kDsErrBufferLost) {
        Restore();
        return;
    }
    if (Start() != 0) {
        Stop();
    }
}

void StreamSoundBuffer::Play() {
    StartPlaying(false, 0, 0, 0);
}

void StreamSoundBuffer::PlayLoop() {
    StartPlaying(true, 0, 0, 0);
}

void StreamSoundBuffer::PlayFrom(int loopStartMs, int endMs, int startMs) {
    StartPlaying(true, loopStartMs, endMs, startMs);
}

void StreamSoundBuffer::Stop() {
    if (!IsReady()) {
        return;
    }
    StopAndJoin();
    Rewind();
}

void StreamSoundBuffer::Rewind() {
    ScopedLock guard(lock_);
    if (ring_) {
        ring_->Stop();
        ring_->SetCurrentPosition(0);
    }
    if (decoder_) {
        decoder_->Seek(0);
    }
}

int StreamSoundBuffer::IsPlaying() {
    if (!IsReady()) {
        return 0;
    }
    ScopedLock guard(lock_);
    std::uint32_t status = 0;
    return ring_->GetStatus(&status) >= 0 && (status & platform::kDsbStatusPlaying) ? 1 : 0;
}

void StreamSoundBuffer::SetVolume(int attenuation) {
    if (IsReady()) {
        ring_->SetVolume(attenuation);
    }
}

int StreamSoundBuffer::IsReady() {
    return ring_ != nullptr && SoundAvailable() ? 1 : 0;
}

std::uint8_t StreamSoundBuffer::Prepare(int startMs) {
    ScopedLock guard(lock_);
    if (name_.empty()) {
        return 1;
    }
    if (!decoder_ || !decoder_->IsLoaded() || ring_ == nullptr) {
        return 2;
    }
    lastWriteCursor_ = 0;
    writePosition_ = 0;
    shortfall_ = 0;
    lastPlayCursor_ = 0;
    ring_->SetCurrentPosition(0);
    decoder_->Seek(decoder_->MsToFrameOffset(startMs));
    void* region = nullptr;
    std::uint32_t regionBytes = 0;
    if (ring_->Lock(0, decoder_->RingSize(), &region, &regionBytes, 0) < 0) {
        return 3;
    }
    // A sound that ends inside the first ring leaves the rest of the ring as it was.
    std::uint32_t got = regionBytes;
    if (decoder_->Read(region, got) == 2) {
        ring_->Unlock(region, 0);
        return 4;
    }
    if (ring_->Unlock(region, regionBytes) < 0) {
        return 5;
    }
    return 0;
}

bool StreamSoundBuffer::FillPass(std::uint8_t& result) {
    ScopedLock guard(lock_);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    ring_->GetCurrentPosition(&play, &write);
    if (write == lastWriteCursor_) {
        return false;
    }
    const std::uint64_t ring = decoder_->RingSize();
    std::uint64_t count = (write + ring - lastWriteCursor_) % ring + shortfall_;
    shortfall_ = 0;
    // What has not been played is never overwritten.
    if (writePosition_ < play && play < writePosition_ + count) {
        count = play - writePosition_;
    }
    lastWriteCursor_ = write;
    if (writePosition_ + count > ring) {
        // The part past the ring's end is written from offset 0 by the next pass; more than a
        // whole ring can never be owed.
        shortfall_ = static_cast<std::uint32_t>(std::min(writePosition_ + count - ring, ring));
        count = ring - writePosition_;
    }
    void* region = nullptr;
    std::uint32_t regionBytes = 0;
    if (ring_->Lock(writePosition_, static_cast<std::uint32_t>(count), &region, &regionBytes, 0) <
        0) {
        result = 2;
        return true;
    }
    std::uint32_t got = std::min(static_cast<std::uint32_t>(count), regionBytes);
    const std::uint32_t asked = got;
    const std::uint8_t read = decoder_->Read(region, got);
    if (read == 2) {
        ring_->Unlock(region, 0);
        result = 3;
        return true;
    }
    if (ring_->Unlock(region, regionBytes) < 0) {
        result = 4;
        return true;
    }
    writePosition_ = static_cast<std::uint32_t>((writePosition_ + got) % ring);
    if (got < asked) {
        shortfall_ = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{shortfall_} + (asked - got), ring));
    }
    result = read;
    return true;
}

std::uint8_t StreamSoundBuffer::Fill() {
    std::uint8_t result = 0;
    if (FillPass(result)) {
        return result;
    }
    Wait(kPassWaitMs);
    return 0;
}

void StreamSoundBuffer::Run() {
    while (KeepRunning()) {
        {
            ScopedLock guard(lock_);
            ring_->GetCurrentPosition(&lastPlayCursor_, nullptr);
        }
        const std::uint8_t result = Fill();
        if (result == 1) {
            if (loop_) {
                ScopedLock guard(lock_);
                decoder_->Seek(loopPoint_);
                continue;
            }
            Drain();
            return;
        }
        if (result >= 2) {
            Rewind();
            return;
        }
    }
}

void StreamSoundBuffer::Drain() {
    std::uint32_t stopPoint = 0;
    bool waitingForWrap = false;
    {
        ScopedLock guard(lock_);
        const std::uint32_t ring = decoder_->RingSize();
        const std::uint32_t lead = decoder_->AverageBytesPerSecond() / 50 % ring;
        stopPoint = (writePosition_ + ring - lead) % ring;
        std::uint32_t play = 0;
        ring_->GetCurrentPosition(&play, nullptr);
        waitingForWrap = play >= stopPoint;
        // Wraps are seen from here on; one before the drain began would look like a pass.
        lastPlayCursor_ = play;
    }
    // A stop request ends the drain at once (Stop rewinds); a play cursor that stops moving
    // ends it after a bounded wait, so nobody waits for it for ever.
    int idleMs = 0;
    while (KeepRunning()) {
        {
            ScopedLock guard(lock_);
            std::uint32_t play = 0;
            ring_->GetCurrentPosition(&play, nullptr);
            if (!waitingForWrap && play >= stopPoint) {
                break;
            }
            if (play != lastPlayCursor_) {
                if (play < lastPlayCursor_) {
                    if (!waitingForWrap) {
                        // It went past the ring's end, so past a stop point it had not reached.
                        break;
                    }
                    waitingForWrap = false;
                }
                lastPlayCursor_ = play;
                idleMs = 0;
                continue;
            }
        }
        if (idleMs >= kDrainIdleLimitMs) {
            break;
        }
        Wait(kPassWaitMs);
        idleMs += kPassWaitMs;
    }
    if (KeepRunning()) {
        Rewind();
    }
}
