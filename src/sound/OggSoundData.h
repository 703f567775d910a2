// Ogg Vorbis files through vorbisfile: decoded whole from the loaded bytes over memory
// callbacks, or streamed from a plain file of the program folder that vorbisfile then owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/sound/VorbisFile.h"
#include "sound/SoundData.h"

class OggSoundData final : public SoundData {
public:
    ~OggSoundData() override;

    void Close() override;
    // 0 ok; 1 file not found; 2 not an Ogg Vorbis stream; 3 no memory for the PCM.
    std::uint8_t Load(std::string_view name) override;
    // 0 ok; 1 file not opened; 2 not an Ogg Vorbis stream.
    std::uint8_t Open(std::string_view name) override;
    std::uint8_t Read(void* destination, std::uint32_t& length) override;
    std::uint8_t Seek(std::uint32_t position) override;

    // The memory callbacks over the loaded file, with this decoder as their data source.
    static std::size_t MemoryRead(void* destination, std::size_t size, std::size_t count,
                                  void* source);
    static int MemorySeek(void* source, std::int64_t offset, int origin);
    static int MemoryClose(void* source);
    static long MemoryTell(void* source);

private:
    // Format, byte rate and the decoded length in whole frames; false for a stream that
    // cannot be played.
    bool TakeFormat();
    // Reads until length bytes are in, the stream ends or keeps answering errors.
    std::uint32_t ReadFully(std::uint8_t* destination, std::uint32_t length, bool& ended);

    const std::uint8_t* bytes_ = nullptr;
    std::uint64_t bytesSize_ = 0;
    std::int64_t memoryPosition_ = 0;
    platform::VorbisFile vorbis_;
    std::unique_ptr<std::uint8_t[]> ownedPcm_;
};
