// A decoder: one named sound file turned into PCM, either decoded whole into a DirectSound
// buffer of the sound's length, or opened and read a stretch at a time into a ring buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "archive/FileData.h"
#include "platform/sound/SoundDevice.h"

class SoundData {
public:
    SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;
    virtual ~SoundData() = default;

    // Releases the file and the decoder state.
    virtual void Close() {}
    // Decodes the whole file; 0 ok, other values per decoder.
    virtual std::uint8_t Load(std::string_view name);
    // Opens the file for streaming; 0 ok, other values per decoder.
    virtual std::uint8_t Open(std::string_view name);
    // The full-length buffer with the PCM copied in: 0 ok; 2 not created; 3 not locked
    // (twice); 4 not unlocked.
    virtual std::uint8_t CreateStaticBuffer();
    // The ring buffer: 0 ok; 2 not created.
    virtual std::uint8_t CreateStreamBuffer();
    virtual int GetLength();
    // PCM from the position; length is what was asked, then what was delivered.
    // 0 more data; 1 the end was reached; 2 not streaming (WAV).
    virtual std::uint8_t Read(void* destination, std::uint32_t& length) = 0;
    // 0 ok; 1 not streaming; 2 at or past the end position; Ogg: nonzero when refused.
    virtual std::uint8_t Seek(std::uint32_t position);
    virtual int GetPosition();
    virtual int GetPositionMs();
    virtual void SetEnd(int ms);
    virtual void ResetEnd();

    // Where the created DirectSound buffer is stored: a field of the buffer that opened us.
    void SetBufferTarget(platform::DirectSoundBuffer** target) { target_ = target; }
    // -1 while not loaded.
    int BytesToMs(std::uint32_t bytes) const;
    int MsToBytes(int ms) const;

    int IsLoaded() const { return loaded_; }
    bool IsStreaming() const { return streaming_ != 0; }
    const platform::WaveFormat& Format() const { return format_; }
    std::uint32_t DataLength() const { return dataLength_; }
    std::uint32_t EndPosition() const { return endPosition_; }
    std::uint32_t RingSize() const { return ringSize_; }
    std::uint32_t AverageBytesPerSecond() const { return format_.avgBytesPerSec; }
    // Bytes down to a whole number of sample frames.
    std::uint32_t WholeFrames(std::uint32_t bytes) const;
    // The byte offset of ms as whole frames; 0 for a negative offset or while not loaded.
    std::uint32_t MsToFrameOffset(int ms) const;

protected:
    platform::DirectSoundBuffer** target_ = nullptr;
    platform::SoundBufferDesc desc_;
    const std::uint8_t* pcm_ = nullptr;
    std::uint32_t dataLength_ = 0;
    std::uint32_t endPosition_ = 0;
    std::uint32_t ringSize_ = 0;
    int loaded_ = 0;
    platform::WaveFormat format_;
    FileData file_;
    std::uint8_t streaming_ = 0;
    std::uint32_t position_ = 0;
};

// Chooses the decoder by the name's extension ("wav", "WAV", "ogg", "OGG"), decodes the file
// whole and makes its buffer at target; null on any failure.
SoundData* OpenStaticSound(std::string_view name, platform::DirectSoundBuffer** target);
// The same for streaming: the file opened and its ring buffer made.
SoundData* OpenStreamSound(std::string_view name, platform::DirectSoundBuffer** target);
