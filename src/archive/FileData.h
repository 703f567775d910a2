// One named data file: loaded whole (archives first, then the program folder) or opened as a
// C stream from the program folder, for the streaming decoders. Closing frees whatever it holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

class FileData {
public:
    FileData() = default;
    FileData(const FileData&) = delete;
    FileData& operator=(const FileData&) = delete;
    virtual ~FileData();

    // The data (owned by this object), or null when the name is in no archive and no plain
    // file, or cannot be read or decoded. An empty plain file loads as a non-null pointer.
    std::uint8_t* Load(std::string_view name);

    // 0 on success, 1 on failure. Opens a plain file of the program folder only; mode is an
    // fopen mode.
    int OpenStream(std::string_view name, const char* mode);

    std::uint8_t* GetData() const { return data_; }
    // Meaningful after a successful Load.
    std::uint32_t GetSize() const { return size_; }
    // The loaded bytes, empty when nothing is loaded.
    std::span<const std::uint8_t> Bytes() const {
        return data_ ? std::span<const std::uint8_t>(data_, size_)
                     : std::span<const std::uint8_t>();
    }

    // The stream in stream mode, else null.
    std::FILE* GetStream() const { return stream_; }
    bool IsStreamMode() const { return streamMode_; }

    // Hands the open stream to a new owner (a decoder that closes it itself): this object
    // forgets it and leaves stream mode. Null when no stream is open.
    std::FILE* ReleaseStream();

    // Frees the data; the size is left as it was.
    void FreeData();

    // Closes the stream, frees the data and returns to data mode.
    void Close();

private:
    bool streamMode_ = false;
    std::uint8_t* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::FILE* stream_ = nullptr;
};
