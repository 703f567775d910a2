// RIFF files in place of the multimedia file functions: descend into a chunk searched within
// its parent, ascend past it and its pad byte, read. Every chunk is bounded by its parent and
// by the file, whatever size its header claims.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

constexpr std::uint32_t FourCc(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24;
}

// MMCKINFO.
struct RiffChunk {
    std::uint32_t id = 0;
    std::uint32_t declaredSize = 0;  // as the header says
    std::uint32_t size = 0;          // cut to what the parent holds after the data offset
    std::uint32_t formType = 0;      // RIFF chunks only
    std::uint64_t dataOffset = 0;    // first data byte; of a RIFF chunk, its form type
};

class RiffReader {
public:
    // Bytes in memory, not copied; they must outlive the reader.
    RiffReader(const void* data, std::uint64_t size);
    // A C stream, not owned, read from its start.
    explicit RiffReader(std::FILE* stream);

    // False when a stream's size cannot be learnt.
    bool IsOpen() const { return open_; }

    // A "RIFF" chunk of this form type, searched at the top level from the current position;
    // on success the position is behind the form type.
    bool FindRiff(std::uint32_t formType, RiffChunk& chunk);
    // A chunk of this id, searched within the parent from the current position; on success
    // the position is the chunk's first data byte.
    bool FindChunk(std::uint32_t id, const RiffChunk& parent, RiffChunk& chunk);
    // The position goes behind the chunk's data and its pad byte.
    void Ascend(const RiffChunk& chunk);

    // Up to count bytes from the position, never past the end of the file; the count read.
    std::uint64_t Read(void* destination, std::uint64_t count);

    std::uint64_t Position() const { return position_; }
    std::uint64_t Size() const { return size_; }

private:
    bool Header(std::uint64_t at, std::uint64_t end, std::uint32_t& id, std::uint32_t& size);

    const std::uint8_t* data_ = nullptr;
    std::FILE* stream_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    bool open_ = false;
};

}  // namespace platform
