/*
 * Walks the chunks of a RIFF file held in memory or read from a C stream, with position_ as the
 * one place both kinds share. The usual order is FindRiff, then FindChunk within what it found,
 * Read for the data and Ascend to step past it. Searches start at position_, so a chunk that lies
 * before it is not found.
 */
#include "platform/sound/RiffReader.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>

#include "app/ByteReader.h"

namespace platform {
namespace {

constexpr std::uint32_t kRiff = FourCc('R', 'I', 'F', 'F');

std::uint64_t PaddedEnd(std::uint64_t dataOffset, std::uint32_t declaredSize) {
    // An odd size is followed by a pad byte: data at 20 with 5 bytes ends at 25, and the next
    // header is at 26. The sum is made in 64 bits, so a huge declared size does not wrap it round.
    return dataOffset + declaredSize + (declaredSize & 1u);
}

}  // namespace

// Null data counts as an open but empty file.
RiffReader::RiffReader(const void* data, std::uint64_t size)
    : data_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0), open_(true) {}

RiffReader::RiffReader(std::FILE* stream) : stream_(stream) {
    if (stream_ == nullptr || fseeko(stream_, 0, SEEK_END) != 0) {
        return;
    }
    const off_t end = ftello(stream_);
    if (end < 0 || fseeko(stream_, 0, SEEK_SET) != 0) {
        return;
    }
    size_ = static_cast<std::uint64_t>(end);
    open_ = true;
}

std::uint64_t RiffReader::Read(void* destination, std::uint64_t count) {
    if (!open_ || position_ >= size_) {
        return 0;
    }
    count = std::min(count, size_ - position_);
    std::uint64_t got = count;
    // The stream is moved to position_ before every read, because searches and Ascend change
    // position_ alone.
    if (data_ != nullptr) {
        std::memcpy(destination, data_ + position_, count);
    } else if (stream_ == nullptr || fseeko(stream_, static_cast<off_t>(position_), SEEK_SET)) {
        got = 0;
    } else {
        got = std::fread(destination, 1, count, stream_);
    }
    position_ += got;
    return got;
}

bool RiffReader::Header(std::uint64_t at, std::uint64_t end, std::uint32_t& id,
                        std::uint32_t& size) {
    std::uint8_t header[8];
    // Testing at > end first keeps end - at from wrapping when a claimed size led past the end.
    if (at > end || end - at < sizeof header) {
        return false;
    }
    position_ = at;
    if (Read(header, sizeof header) != sizeof header) {
        return false;
    }
    ByteReader fields(header, sizeof header);
    id = fields.U32();
    size = fields.U32();
    return true;
}

bool RiffReader::FindRiff(std::uint32_t formType, RiffChunk& chunk) {
    std::uint64_t at = position_;
    std::uint32_t id = 0;
    std::uint32_t size = 0;
    // Header leaves position_ just behind its 8 bytes, where Read expects the form type.
    while (Header(at, size_, id, size)) {
        const std::uint64_t dataOffset = at + 8;
        std::uint8_t form[4];
        if (id == kRiff && size >= sizeof form && Read(form, sizeof form) == sizeof form &&
            ByteReader(form, sizeof form).U32() == formType) {
            chunk.id = id;
            chunk.declaredSize = size;
            chunk.size =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(size, size_ - dataOffset));
            chunk.formType = formType;
            chunk.dataOffset = dataOffset;
            position_ = dataOffset + sizeof form;
            return true;
        }
        at = PaddedEnd(dataOffset, size);
    }
    return false;
}

bool RiffReader::FindChunk(std::uint32_t wanted, const RiffChunk& parent, RiffChunk& chunk) {
    const std::uint64_t parentEnd = std::min(parent.dataOffset + parent.size, size_);
    std::uint64_t at = position_;
    std::uint32_t id = 0;
    std::uint32_t size = 0;
    while (Header(at, parentEnd, id, size)) {
        const std::uint64_t dataOffset = at + 8;
        if (id == wanted) {
            chunk.id = id;
            chunk.declaredSize = size;
            chunk.size =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(size, parentEnd - dataOffset));
            chunk.formType = 0;
            chunk.dataOffset = dataOffset;
            position_ = dataOffset;
            return true;
        }
        at = PaddedEnd(dataOffset, size);
    }
    // A failed search does not put position_ back.
    return false;
}

void RiffReader::Ascend(const RiffChunk& chunk) {
    // The declared size, not the cut one, is used here; if it leads past the file, later reads
    // give 0 bytes and searches fail.
    position_ = PaddedEnd(chunk.dataOffset, chunk.declaredSize);
}

}  // namespace platform
