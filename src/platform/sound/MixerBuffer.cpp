/*
 * Holds the bytes of one sound and adds them, converted and scaled, to the mixer's sum. MixInto
 * has TakePeriod move data into the rate converter until enough output is ready; the write cursor
 * marks how far data was taken, while the play cursor is worked out from the frames heard since
 * the last StartRunAt. Calls that touch this state take the mixer's mutex themselves, but MixInto
 * and the private helpers expect it to be held already.
 */
#include "platform/sound/MixerBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/sound/SoundFaults.h"
#include "platform/sound/SoundMixer.h"

namespace platform {
namespace {

// The mixer takes each buffer in steps of 10 ms of its own sound.
std::uint32_t PeriodBytes(const WaveFormat& format) {
    // At 22050 Hz with 2-byte frames this is 220 frames, 440 bytes. The minimum of one frame keeps
    // a rate below 100 from giving an empty period, with which MixInto's loop would never advance.
    return std::max<std::uint32_t>(1, format.samplesPerSec / 100) * format.blockAlign;
}

float GainOf(std::int32_t volume) {
    if (volume <= kDsbVolumeMin) {
        return 0.0f;
    }
    // The volume is in hundredths of a decibel, so -2000 gives a gain of 0.1 and -600 about 0.5.
    // The minimum is handled above as true silence.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

}  // namespace

// The period buffer is sized from periodBytes_, which must stay declared before it in the class,
// as members are initialised in that order.
MixerBuffer::MixerBuffer(SoundMixer& mixer, const WaveFormat& format,
                         std::unique_ptr<std::uint8_t[]> data, std::uint32_t bytes,
                         std::unique_ptr<RateConverter> converter, SoundFaults* faults)
    : mixer_(mixer),
      format_(format),
      data_(std::move(data)),
      size_(bytes),
      converter_(std::move(converter)),
      faults_(faults),
      periodBytes_(PeriodBytes(format)),
      period_(periodBytes_) {}

MixerBuffer::~MixerBuffer() = default;

void MixerBuffer::Release() {
    // The mixer must let go of the buffer before it is deleted; the caller's pointer is dead
    // afterwards.
    mixer_.Remove(this);
    delete this;
}

SoundResult MixerBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** region,
                              std::uint32_t* regionBytes, std::uint32_t /*flags*/) {
    if (region == nullptr || regionBytes == nullptr) {
        return kDsErrInvalidParam;
    }
    *region = nullptr;
    *regionBytes = 0;
    std::lock_guard guard(mixer_.mutex_);
    if (TakeFault(faults_, &SoundFaults::failLocks)) {
        return kDsErrBufferLost;
    }
    if (bytes == 0 || offset >= size_) {
        return kDsErrInvalidParam;
    }
    if (locked_) {
        return kDsErrInvalidCall;
    }
    // The region ends at the buffer's end and does not wrap: with 1000 bytes, locking 300 at
    // offset 900 gives 100.
    const std::uint32_t count = std::min(bytes, size_ - offset);
    // The staging copy only grows and is reused by later locks. If the allocation fails, the old
    // one stays and the buffer remains unlocked.
    if (count > stagingCapacity_) {
        std::unique_ptr<std::uint8_t[]> larger(new (std::nothrow) std::uint8_t[count]);
        if (!larger) {
            return kDsErrOutOfMemory;
        }
        staging_ = std::move(larger);
        stagingCapacity_ = count;
    }
    // The region starts out with the current sound, so bytes that the caller leaves alone are
    // written back unchanged.
    std::memcpy(staging_.get(), data_.get() + offset, count);
    stagingBytes_ = count;
    lockedOffset_ = offset;
    locked_ = true;
    *region = staging_.get();
    *regionBytes = count;
    return kDsOk;
}

SoundResult MixerBuffer::Unlock(void* region, std::uint32_t bytes) {
    std::lock_guard guard(mixer_.mutex_);
    if (!locked_ || region != staging_.get()) {
        return kDsErrInvalidParam;
    }
    // The lock ends even when a fault is injected below; the staged bytes are then not copied
    // back.
    locked_ = false;
    if (TakeFault(faults_, &SoundFaults::failUnlocks)) {
        return kDsErrGeneric;
    }
    // The caller may hand back fewer bytes than it locked; a larger count is cut to the locked
    // size.
    std::memcpy(data_.get() + lockedOffset_, staging_.get(), std::min(bytes, stagingBytes_));
    return kDsOk;
}

SoundResult MixerBuffer::Play(std::uint32_t /*reserved*/, std::uint32_t /*priority*/,
                              std::uint32_t flags) {
    std::lock_guard guard(mixer_.mutex_);
    // The cursors are not touched, so playing continues from where they stand, and a call on a
    // sounding buffer changes only whether it loops.
    playing_ = true;
    looping_ = (flags & kDsbPlayLooping) != 0;
    return kDsOk;
}

SoundResult MixerBuffer::Stop() {
    std::lock_guard guard(mixer_.mutex_);
    playing_ = false;
    ending_ = false;
    // What the mixer took but has not yet sounded is dropped: a stop is heard at once, and a
    // later play goes on from what was heard.
    StartRunAt(PlayCursor());
    return kDsOk;
}

SoundResult MixerBuffer::SetCurrentPosition(std::uint32_t position) {
    std::lock_guard guard(mixer_.mutex_);
    if (position >= size_) {
        return kDsErrInvalidParam;
    }
    // Without this, a one-shot sound moved during its tail would take no more data and stop
    // instead of playing from the new position.
    ending_ = false;
    StartRunAt(position);
    return kDsOk;
}

SoundResult MixerBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
    std::lock_guard guard(mixer_.mutex_);
    ++mixer_.positionQueries_;
    if (play) {
        *play = PlayCursor();
    }
    if (write) {
        *write = writeCursor_;
    }
    return kDsOk;
}

SoundResult MixerBuffer::GetStatus(std::uint32_t* status) {
    if (status == nullptr) {
        return kDsErrInvalidParam;
    }
    std::lock_guard guard(mixer_.mutex_);
    *status = (playing_ ? kDsbStatusPlaying : 0) | (playing_ && looping_ ? kDsbStatusLooping : 0);
    return kDsOk;
}

SoundResult MixerBuffer::SetVolume(std::int32_t volume) {
    const std::int32_t clamped = std::clamp(volume, kDsbVolumeMin, kDsbVolumeMax);
    const float gain = GainOf(clamped);
    std::lock_guard guard(mixer_.mutex_);
    volume_ = clamped;
    gain_ = gain;
    return kDsOk;
}

SoundResult MixerBuffer::GetVolume(std::int32_t* volume) {
    if (volume == nullptr) {
        return kDsErrInvalidParam;
    }
    std::lock_guard guard(mixer_.mutex_);
    *volume = volume_;
    return kDsOk;
}

SoundResult MixerBuffer::Restore() {
    return kDsOk;
}

void MixerBuffer::TakePeriod() {
    std::uint32_t count = periodBytes_;
    if (!looping_) {
        std::uint32_t left = size_ - writeCursor_;
        // Only whole frames are taken: with 4-byte frames, 10 bytes left count as 8.
        left -= left % format_.blockAlign;
        count = std::min(count, left);
    }
    std::uint32_t position = writeCursor_;
    for (std::uint32_t copied = 0; copied < count;) {
        // A looping sound wraps within one period: with 1000 bytes, the cursor at 900 and a period
        // of 440, it copies 100, then 340 from the start.
        const std::uint32_t run = std::min(count - copied, size_ - position);
        std::memcpy(period_.data() + copied, data_.get() + position, run);
        copied += run;
        position = (position + run) % size_;
    }
    converter_->Put(period_.data(), count / format_.blockAlign);
    const std::uint32_t start = writeCursor_;
    writeCursor_ = position;
    // The end is tested with start + count because the write cursor has already wrapped to 0 when
    // the data ends exactly at the buffer's end.
    if (!looping_ && (count == 0 || size_ - (start + count) < format_.blockAlign)) {
        // The end of a one-shot sound: the resampler gives up what it holds, and the buffer
        // plays until that has been heard too.
        converter_->Flush();
        ending_ = true;
        writeCursor_ = 0;
    }
}

void MixerBuffer::StartRunAt(std::uint32_t position) {
    // Converter, origin and heard frames are reset together, since the play cursor is the origin
    // plus what this run has sounded.
    converter_->Clear();
    origin_ = position;
    writeCursor_ = position;
    heardFrames_ = 0;
}

std::uint32_t MixerBuffer::PlayCursor() const {
    // Over one run of the converter, output frame k sounds source frame k × rate / output rate.
    const std::uint64_t frames = heardFrames_ * format_.samplesPerSec / mixer_.OutputRate();
    // At 22050 Hz into 44100 Hz, 4410 heard frames are 2205 source frames, or 4410 bytes past the
    // origin with 2-byte frames. The remainder folds in the loops.
    return static_cast<std::uint32_t>((origin_ + frames * format_.blockAlign) % size_);
}

void MixerBuffer::MixInto(std::int32_t* sum, std::size_t frames,
                          std::vector<std::int16_t>& converted) {
    // Once ending_ is set the write cursor is back at 0, so taking more would start the sound
    // again.
    while (playing_ && !ending_ && converter_->Available() < frames) {
        TakePeriod();
    }
    converted.resize(frames * 2);
    // Fewer frames than asked may come from a stopped or ending sound; only those are added, and
    // the rest of the sum stays as it was.
    const std::size_t taken = converter_->Take(converted.data(), frames);
    heardFrames_ += taken;
    if (ending_ && converter_->Available() == 0) {
        // The one-shot sound has been heard to its end: it stops, and the cursors go home.
        playing_ = false;
        ending_ = false;
        StartRunAt(0);
    }
    const std::size_t samples = taken * 2;
    if (gain_ == 1.0f) {
        for (std::size_t i = 0; i < samples; ++i) {
            sum[i] += converted[i];
        }
    } else {
        for (std::size_t i = 0; i < samples; ++i) {
            sum[i] += static_cast<std::int32_t>(std::lrintf(converted[i] * gain_));
        }
    }
}

}  // namespace platform
