// A long sound played through a DirectSound ring of two seconds (or the whole sound, when
// shorter) that its refill thread keeps full from an open decoder: the music channel.
//
// The lock guards the decoder, the cursor fields and the ring's lock and unlock; the refill
// thread releases it before every wait, and nobody joins the thread while holding it.
#pragma once

#include <cstdint>
#include <memory>

#include "app/CriticalSection.h"
#include "app/WorkerThread.h"
#include "platform/sound/SoundDevice.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundData.h"

class StreamSoundBuffer final : public SoundBuffer, public WorkerThread {
public:
    // Longest time the drain waits for a play cursor that has stopped moving.
    static constexpr int kDrainIdleLimitMs = 5000;

    ~StreamSoundBuffer() override;

    int Load(std::string_view name, int argument) override;
    void Release() override;
    // A restored stream starts again from the beginning, if it was playing.
    void Restore() override;
    void Play() override;
    void PlayLoop() override;
    void PlayFrom(int loopStartMs, int endMs, int startMs) override;
    // Ends the refill thread, then rewinds the ring and the decoder.
    void Stop() override;
    int IsPlaying() override;
    void SetVolume(int attenuation) override;
    int IsReady() override;

    // One refill pass: 0 more data; 1 end of data; 2 ring lock failed; 3 decoder read
    // error; 4 ring unlock failed.
    virtual std::uint8_t Fill();
    virtual void Rewind();
    // Cursors zeroed and the whole ring filled from start ms: 0 ok; 1 empty name; 2 no loaded
    // decoder; 3 ring lock failed; 4 decoder read error; 5 ring unlock failed.
    virtual std::uint8_t Prepare(int startMs);

    void Run() override;

private:
    // The play operations: from start ms to end ms (0: the end), looping from loop start ms.
    void StartPlaying(bool loop, int loopStartMs, int endMs, int startMs);
    // Plays out what was written, up to 20 ms before its end, then rewinds; a stop request
    // ends it at once.
    void Drain();
    // One refill pass under the lock; false when the write cursor has not moved.
    bool FillPass(std::uint8_t& result);

    platform::DirectSoundBuffer* ring_ = nullptr;
    std::unique_ptr<SoundData> decoder_;
    std::uint8_t loop_ = 0;
    CriticalSection lock_;
    std::uint32_t lastWriteCursor_ = 0;
    std::uint32_t writePosition_ = 0;
    std::uint32_t shortfall_ = 0;
    std::uint32_t lastPlayCursor_ = 0;
    std::uint32_t loopPoint_ = 0;
};
