/*
 * Decodes Ogg Vorbis into 16-bit PCM in two ways. Load takes the file into memory, lets vorbisfile
 * read it through the Memory callbacks and decodes it all into ownedPcm_. Open hands vorbisfile a
 * file stream, and Read decodes a stretch at a time once CreateStreamBuffer has switched streaming
 * on. Both ways take format and length from TakeFormat and decode through ReadFully. Positions are
 * bytes of decoded PCM, except in the callbacks, where they are bytes of the file.
 */
#include "sound/OggSoundData.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// vorbisfile answers a damaged stretch with a few errors and then goes on; a stream that
// keeps answering errors is treated as ended rather than read for ever.
constexpr int kMaxErrorsInARow = 32;

// The largest buffer DirectSound makes; a whole-decoded sound is never longer.
constexpr double kLargestStaticSound = platform::kDsbSizeMax;

const platform::VorbisCallbacks kMemoryCallbacks{
    &OggSoundData::MemoryRead, &OggSoundData::MemorySeek, &OggSoundData::MemoryClose,
    &OggSoundData::MemoryTell};

}  // namespace

OggSoundData::~OggSoundData() {
    Close();
}

void OggSoundData::Close() {
    // The decoder is cleared before the file data because its callbacks read from bytes_.
    vorbis_.Clear();
    file_.FreeData();
    bytes_ = nullptr;
    bytesSize_ = 0;
    memoryPosition_ = 0;
}

std::size_t OggSoundData::MemoryRead(void* destination, std::size_t size, std::size_t count,
                                     void* source) {
    auto* self = static_cast<OggSoundData*>(source);
    if (self == nullptr || self->bytes_ == nullptr || size == 0) {
        return 0;
    }
    const std::uint64_t position = static_cast<std::uint64_t>(self->memoryPosition_);
    const std::uint64_t left = position < self->bytesSize_ ? self->bytesSize_ - position : 0;
    // size * count could wrap, so a request too big for 64 bits is taken as all that is left.
    const std::uint64_t wanted =
        count > std::numeric_limits<std::uint64_t>::max() / size ? left : size * count;
    const std::uint64_t n = std::min(wanted, left);
    if (n > 0) {
        std::memcpy(destination, self->bytes_ + position, n);
    }
    self->memoryPosition_ += static_cast<std::int64_t>(n);
    // The answer counts whole items, as fread does, while the position moves by bytes: with size
    // 1, count 4096 and 1000 bytes left, 1000 is returned, and 0 next time.
    return static_cast<std::size_t>(n / size);
}

int OggSoundData::MemorySeek(void* source, std::int64_t offset, int origin) {
    auto* self = static_cast<OggSoundData*>(source);
    if (self == nullptr) {
        return -1;
    }
    std::int64_t base = 0;
    switch (origin) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = self->memoryPosition_;
            break;
        // With 1000 bytes, an offset of -1000 from the end gives position 0 and -1001 is refused.
        case SEEK_END:
            base = static_cast<std::int64_t>(self->bytesSize_);
            break;
        default:
            return -1;
    }
    // Positions before the start are refused; past the end, reads simply find nothing.
    if (offset < -base || offset > std::numeric_limits<std::int64_t>::max() - base) {
        return -1;
    }
    self->memoryPosition_ = base + offset;
    return 0;
}

int OggSoundData::MemoryClose(void* source) {
    auto* self = static_cast<OggSoundData*>(source);
    if (self != nullptr) {
        self->file_.FreeData();
        self->bytes_ = nullptr;
        self->bytesSize_ = 0;
    }
    return -1;
}

long OggSoundData::MemoryTell(void* source) {
    auto* self = static_cast<OggSoundData*>(source);
    return self ? static_cast<long>(self->memoryPosition_) : -1;
}

bool OggSoundData::TakeFormat() {
    int channels = 0;
    long rate = 0;
    // The rate limit keeps the byte rate, rate * channels * 2, within a signed 32-bit int; for
    // stereo the highest rate is 536870911.
    if (!vorbis_.Info(channels, rate) || channels <= 0 || channels > 255 || rate <= 0 ||
        rate > 0x7FFFFFFF / 2 / channels) {
        return false;
    }
    format_ = platform::PcmFormat(static_cast<std::uint16_t>(channels),
                                  static_cast<std::uint32_t>(rate), 16);
    // The exact sample count: the play time in floating point can land just under a whole
    // frame, which would drop the last one.
    const std::int64_t frames = vorbis_.PcmTotal();
    // The length is capped in whole frames so that the product fits 32 bits: at 4 bytes a frame,
    // 1073741823 frames give 4294967292 bytes.
    const std::int64_t longest = std::numeric_limits<std::uint32_t>::max() / format_.blockAlign;
    dataLength_ = frames > 0 ? static_cast<std::uint32_t>(std::min(frames, longest)) *
                                   static_cast<std::uint32_t>(format_.blockAlign)
                             : 0;
    endPosition_ = dataLength_;
    return true;
}

std::uint32_t OggSoundData::ReadFully(std::uint8_t* destination, std::uint32_t length,
                                      bool& ended) {
    ended = false;
    std::uint32_t got = 0;
    int errors = 0;
    // One read may deliver less than asked, so the loop goes on until length is filled. Only
    // errors in a row count: 31 followed by data are passed over, a 32nd ends the stream.
    while (got < length) {
        const std::uint32_t ask =
            std::min<std::uint32_t>(length - got, std::numeric_limits<int>::max());
        const long answer =
            vorbis_.Read(reinterpret_cast<char*>(destination + got), static_cast<int>(ask));
        if (answer == 0) {
            ended = true;
            break;
        }
        if (answer < 0) {
            if (++errors >= kMaxErrorsInARow) {
                ended = true;
                break;
            }
            continue;
        }
        errors = 0;
        got += static_cast<std::uint32_t>(std::min<long>(answer, ask));
    }
    return got;
}

std::uint8_t OggSoundData::Load(std::string_view name) {
    if (file_.Load(name) == nullptr) {
        return 1;
    }
    // These must be set before the open, which already reads the headers through the callbacks.
    bytes_ = file_.GetData();
    bytesSize_ = file_.GetSize();
    memoryPosition_ = 0;
    if (vorbis_.OpenCallbacks(this, kMemoryCallbacks) != 0 || !TakeFormat()) {
        Close();
        return 2;
    }
    if (dataLength_ > kLargestStaticSound) {
        Close();
        return 3;
    }
    ringSize_ = dataLength_;
    desc_.bufferBytes = dataLength_;
    ownedPcm_.reset(new (std::nothrow) std::uint8_t[std::max<std::uint32_t>(dataLength_, 1)]);
    if (!ownedPcm_) {
        Close();
        return 3;
    }
    bool ended = false;
    const std::uint32_t got = ReadFully(ownedPcm_.get(), dataLength_, ended);
    // A stream shorter than its stated length ends in silence.
    std::memset(ownedPcm_.get() + got, 0, dataLength_ - got);
    pcm_ = ownedPcm_.get();
    loaded_ = 1;
    return 0;
}

std::uint8_t OggSoundData::Open(std::string_view name) {
    if (file_.OpenStream(name, "rb") != 0) {
        return 1;
    }
    // Until this succeeds the stream stays with file_.
    if (vorbis_.Open(file_.GetStream()) != 0) {
        Close();
        return 2;
    }
    // vorbisfile owns the stream now and closes it in ov_clear.
    file_.ReleaseStream();
    if (!TakeFormat()) {
        Close();
        return 2;
    }
    // Two seconds of sound, or all of it when shorter: at 176400 bytes a second, 352800.
    // TakeFormat's rate limit keeps the doubling within 32 bits.
    ringSize_ = std::min(2 * format_.avgBytesPerSec, dataLength_);
    loaded_ = 1;
    desc_.bufferBytes = ringSize_;
    return 0;
}

std::uint8_t OggSoundData::Read(void* destination, std::uint32_t& length) {
    if (!streaming_) {
        length = 0;
        return 1;
    }
    std::uint8_t result = 0;
    // The sum is made in 64 bits so it cannot wrap. With position 900, end 1000 and length 400,
    // length becomes 100 and the result 1; a full read that stops exactly at the end still returns
    // 0.
    if (static_cast<std::uint64_t>(position_) + length > endPosition_) {
        length = endPosition_ > position_ ? endPosition_ - position_ : 0;
        result = 1;
    }
    bool ended = false;
    const std::uint32_t got =
        ReadFully(static_cast<std::uint8_t*>(destination), WholeFrames(length), ended);
    length = got;
    if (ended) {
        position_ = 0;
        return 1;
    }
    position_ += got;
    return result;
}

std::uint8_t OggSoundData::Seek(std::uint32_t position) {
    if (!streaming_) {
        return 1;
    }
    if (position >= endPosition_) {
        return 2;
    }
    position_ = position;
    // vorbisfile seeks by seconds: byte 88200 at 176400 bytes a second is 0.5.
    return vorbis_.TimeSeek(static_cast<double>(position) / format_.avgBytesPerSec) == 0 ? 0 : 1;
}
