#include "archive/FileData.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "app/FileHelpers.h"
#include "app/Paths.h"
#include "archive/Archives.h"
#include "archive/LzssCodec.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace {

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// The stored bytes of an archive entry: one open, one seek, one read. Null on any failure,
// and before any allocation when the record places the data beyond the end of its archive.
std::uint8_t* ReadStoredBytes(const ArchiveEntry& entry) {
    platform::FileSystem* files = platform::Current().files;
    if (files == nullptr || entry.archiveIndex >= ArchivePaths().size()) {
        return nullptr;
    }
    const std::string& path = ArchivePaths()[entry.archiveIndex];
    platform::FileInfo info;
    if (!files->Stat(path, info) || std::uint64_t{entry.offset} + entry.storedSize > info.size) {
        return nullptr;
    }
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[entry.storedSize]);
    if (!buffer) {
        return nullptr;
    }
    std::unique_ptr<std::FILE, StreamCloser> archive(files->OpenStream(path, "rb"));
    if (!archive || std::fseek(archive.get(), entry.offset, SEEK_SET) != 0 ||
        std::fread(buffer.get(), 1, entry.storedSize, archive.get()) != entry.storedSize) {
        return nullptr;
    }
    return buffer.release();
}

}  // namespace

FileData::~FileData() {
    Close();
}

std::uint8_t* FileData::Load(std::string_view name) {
    FreeData();
    const int index = FindArchiveEntry(name);
    if (index < 0) {
        const std::string path = CombinePath(ProgramDirectory(), name);
        if (!FileExists(path)) {
            return nullptr;
        }
        data_ = ReadWholeFile(path).release();
        size_ = LastReadSize();
        return data_;
    }
    const ArchiveEntry& entry = ArchiveEntries()[static_cast<std::size_t>(index)];
    // No stream of the stored size can decode to more than MaxDecodedLength.
    if (entry.storedSize == 0 ||
        entry.unpackedSize > LzssCodec::MaxDecodedLength(entry.storedSize)) {
        return nullptr;
    }
    std::uint8_t* stored = ReadStoredBytes(entry);
    if (stored == nullptr) {
        return nullptr;
    }
    if (entry.unpackedSize == 0) {
        data_ = stored;
        size_ = entry.storedSize;
        return data_;
    }
    auto codec = std::unique_ptr<LzssCodec>(new (std::nothrow) LzssCodec);
    std::uint8_t* decoded = nullptr;
    const bool ok =
        codec && codec->Decode(stored, entry.storedSize, decoded, entry.unpackedSize, true) == 0;
    delete[] stored;
    if (!ok) {
        return nullptr;
    }
    data_ = decoded;
    size_ = entry.unpackedSize;
    return data_;
}

int FileData::OpenStream(std::string_view name, const char* mode) {
    Close();
    platform::FileSystem* files = platform::Current().files;
    stream_ = files ? files->OpenStream(CombinePath(ProgramDirectory(), name), mode) : nullptr;
    if (stream_ == nullptr) {
        return 1;
    }
    streamMode_ = true;
    return 0;
}

std::FILE* FileData::ReleaseStream() {
    std::FILE* stream = stream_;
    stream_ = nullptr;
    streamMode_ = false;
    return stream;
}

void FileData::FreeData() {
    delete[] data_;
    data_ = nullptr;
}

void FileData::Close() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    // Data loaded while a stream was open is freed too, and the object is back in data mode.
    FreeData();
    streamMode_ = false;
}
