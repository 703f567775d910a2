/*
 * Runs libvorbisfile on data that comes from the caller's callbacks or from a C stream. In the
 * callback case the library is given the State as its data source, and the thunks pass each
 * request on to the caller's functions with the caller's own source pointer. Both ways of opening
 * begin with Clear, and the queries and reads answer with an error value until an open succeeds.
 */
#include "platform/sound/VorbisFile.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstring>

namespace platform {

// Kept on the heap so that its address, which the library holds as its data source, stays fixed
// while the stream is open.
struct VorbisFile::State {
    OggVorbis_File file;
    VorbisCallbacks callbacks{};
    void* source = nullptr;
};

namespace {

std::size_t ReadThunk(void* destination, std::size_t size, std::size_t count, void* state) {
    auto* s = static_cast<VorbisFile::State*>(state);
    // Without a read callback, 0 bytes looks like the end of the data.
    return s->callbacks.read ? s->callbacks.read(destination, size, count, s->source) : 0;
}
int SeekThunk(void* state, ogg_int64_t offset, int origin) {
    auto* s = static_cast<VorbisFile::State*>(state);
    // A result of -1 tells vorbisfile that the source cannot seek, and it then treats the stream
    // as forward only.
    return s->callbacks.seek ? s->callbacks.seek(s->source, offset, origin) : -1;
}
int CloseThunk(void* state) {
    auto* s = static_cast<VorbisFile::State*>(state);
    return s->callbacks.close ? s->callbacks.close(s->source) : 0;
}
long TellThunk(void* state) {
    auto* s = static_cast<VorbisFile::State*>(state);
    return s->callbacks.tell ? s->callbacks.tell(s->source) : -1;
}

}  // namespace

VorbisFile::VorbisFile() : state_(std::make_unique<State>()) {
    std::memset(&state_->file, 0, sizeof state_->file);
}

VorbisFile::~VorbisFile() {
    Clear();
}

int VorbisFile::OpenCallbacks(void* source, const VorbisCallbacks& callbacks) {
    Clear();
    state_->callbacks = callbacks;
    state_->source = source;
    const ov_callbacks thunks{&ReadThunk, &SeekThunk, &CloseThunk, &TellThunk};
    const int result = ov_open_callbacks(state_.get(), &state_->file, nullptr, 0, thunks);
    open_ = result == 0;
    if (!open_) {
        std::memset(&state_->file, 0, sizeof state_->file);
    }
    return result;
}

int VorbisFile::Open(std::FILE* stream) {
    Clear();
    if (stream == nullptr) {
        return OV_EREAD;
    }
    const int result = ov_open(stream, &state_->file, nullptr, 0);
    open_ = result == 0;
    if (!open_) {
        std::memset(&state_->file, 0, sizeof state_->file);
    }
    return result;
}

bool VorbisFile::Info(int& channels, long& rate) {
    vorbis_info* info = open_ ? ov_info(&state_->file, -1) : nullptr;
    if (info == nullptr) {
        return false;
    }
    channels = info->channels;
    rate = info->rate;
    return true;
}

std::int64_t VorbisFile::PcmTotal() {
    return open_ ? ov_pcm_total(&state_->file, -1) : OV_EINVAL;
}

long VorbisFile::Read(char* destination, int length) {
    if (!open_) {
        return OV_EINVAL;
    }
    // The 0, 2, 1 ask for little-endian, 16-bit, signed samples. One call may return fewer bytes
    // than length, so a caller filling a buffer has to loop.
    return ov_read(&state_->file, destination, length, 0, 2, 1, nullptr);
}

int VorbisFile::TimeSeek(double seconds) {
    return open_ ? ov_time_seek(&state_->file, seconds) : OV_EINVAL;
}

void VorbisFile::Clear() {
    if (open_) {
        // Must come before the callbacks are wiped below, because ov_clear closes the source
        // through CloseThunk, which still needs them.
        ov_clear(&state_->file);
        open_ = false;
    }
    std::memset(&state_->file, 0, sizeof state_->file);
    state_->callbacks = {};
    state_->source = nullptr;
}

}  // namespace platform
