// libvorbisfile behind a small wrapper, so that the engine's decoder never sees its headers:
// an Ogg Vorbis stream opened over the caller's data-source callbacks or over a C stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {

// ov_callbacks, with the data source passed back to every call.
struct VorbisCallbacks {
    std::size_t (*read)(void* destination, std::size_t size, std::size_t count, void* source);
    int (*seek)(void* source, std::int64_t offset, int origin);
    int (*close)(void* source);
    long (*tell)(void* source);
};

class VorbisFile {
public:
    VorbisFile();
    ~VorbisFile();
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // ov_open_callbacks; 0 when the data is an Ogg Vorbis stream. On failure the source's
    // close callback is not called.
    int OpenCallbacks(void* source, const VorbisCallbacks& callbacks);
    // ov_open; 0 on success, and from then on the stream is this object's, closed by Clear.
    // On failure the stream is left to the caller.
    int Open(std::FILE* stream);
    bool IsOpen() const { return open_; }

    // ov_info of the whole stream: false when nothing is open.
    bool Info(int& channels, long& rate);
    // ov_pcm_total of the whole stream: its exact length in frames; negative when nothing is
    // open or the length is unknown.
    std::int64_t PcmTotal();
    // ov_read as 16-bit signed little-endian: bytes written, 0 at the end, negative for
    // damaged data.
    long Read(char* destination, int length);
    // ov_time_seek; 0 on success.
    int TimeSeek(double seconds);
    // ov_clear: frees the state and closes the data source; the object is empty again.
    void Clear();

    // The vorbisfile state and the caller's callbacks; opaque outside the glue.
    struct State;

private:
    std::unique_ptr<State> state_;
    bool open_ = false;
};

}  // namespace platform
