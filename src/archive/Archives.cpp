/*
 * Loads the directories of the archives into two process-wide lists, one of paths and one of
 * entries, which lookups by name then search. OpenArchives empties both lists and passes the files
 * it finds to OpenArchive, which has ReadArchive check the header, decode the name table, compare
 * the key and read the records. An entry holds the index of its archive's path, so the two lists
 * must grow and be cleared together. The contents of the entries are not read here, just where
 * they lie.
 */
#include "archive/Archives.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "app/ByteReader.h"
#include "app/FileHelpers.h"
#include "app/Paths.h"
#include "archive/ArchiveFormat.h"
#include "archive/ArchiveKey.h"
#include "archive/LzssCodec.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace {

std::vector<std::string>& Paths() {
    static std::vector<std::string> paths;
    return paths;
}

std::vector<ArchiveEntry>& Entries() {
    static std::vector<ArchiveEntry> entries;
    return entries;
}

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

bool ReadExactly(std::FILE* stream, void* destination, std::uint64_t count) {
    return std::fread(destination, 1, static_cast<std::size_t>(count), stream) == count;
}

// The size of an open file, or -1.
std::int64_t SizeOf(std::FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) {
        return -1;
    }
    const long size = std::ftell(stream);
    // Back to the start, because ReadArchive reads the header from the current position.
    if (size < 0 || std::fseek(stream, 0, SEEK_SET) != 0) {
        return -1;
    }
    return size;
}

// The zero-terminated strings of a name table that ends with an added zero byte, up to the
// first empty one.
std::vector<std::string_view> SplitNameTable(const std::uint8_t* table, std::size_t size) {
    std::vector<std::string_view> strings;
    const char* text = reinterpret_cast<const char*>(table);
    std::size_t position = 0;
    while (position < size) {
        // The added zero byte ends even a last name that lacks its own, so strlen stays inside the
        // buffer. The views point into table, which must outlive them.
        const std::size_t length = std::strlen(text + position);
        if (length == 0) {
            break;
        }
        strings.emplace_back(text + position, length);
        position += length + 1;
    }
    return strings;
}

ArchiveResult ReadArchive(std::FILE* file, std::string_view key, std::uint32_t archiveIndex,
                          std::vector<ArchiveEntry>& entries) {
    const std::int64_t fileSize = SizeOf(file);
    std::uint8_t header[archive_format::kHeaderSize];
    if (fileSize < 0 || !ReadExactly(file, header, sizeof header)) {
        return kArchiveBadHeader;
    }
    if (std::memcmp(header, archive_format::kSignature, archive_format::kSignatureSize) != 0) {
        return kArchiveBadSignature;
    }
    ByteReader fields(header + archive_format::kSignatureSize,
                      archive_format::kHeaderSize - archive_format::kSignatureSize);
    const std::uint32_t storedSize = fields.U32();
    const std::uint32_t unpackedSize = fields.U32();
    const std::uint32_t entryCount = fields.U32();

    const auto size = static_cast<std::uint64_t>(fileSize);
    // Summed in 64 bits: a stored size of 0xFFFFFFF0 plus 32 would wrap to 16 in 32 bits and pass
    // the test.
    if (std::uint64_t{archive_format::kHeaderSize} + storedSize > size) {
        return kArchiveBadNameTable;
    }
    // One byte more than the data, for the zero written after the last name.
    std::unique_ptr<std::uint8_t[]> stored(new (std::nothrow)
                                               std::uint8_t[std::uint64_t{storedSize} + 1]);
    if (!stored) {
        return kArchiveNoMemory;
    }
    if (!ReadExactly(file, stored.get(), storedSize)) {
        return kArchiveBadNameTable;
    }
    std::unique_ptr<std::uint8_t[]> table = std::move(stored);
    std::uint64_t tableSize = storedSize;
    if (unpackedSize != 0) {
        // Bounds the header's unpacked size by what the stored bytes could expand to, before that
        // much memory is requested.
        if (unpackedSize > LzssCodec::MaxDecodedLength(storedSize)) {
            return kArchiveNameTableUndecodable;
        }
        std::unique_ptr<std::uint8_t[]> decoded(new (std::nothrow)
                                                    std::uint8_t[std::uint64_t{unpackedSize} + 1]);
        auto codec = std::unique_ptr<LzssCodec>(new (std::nothrow) LzssCodec);
        std::uint8_t* destination = decoded.get();
        if (!decoded || !codec ||
            codec->Decode(table.get(), storedSize, destination, unpackedSize, false) != 0) {
            return kArchiveNameTableUndecodable;
        }
        table = std::move(decoded);
        tableSize = unpackedSize;
    }
    // The transform lies under the compression, so it is undone after decoding; a table stored as
    // is goes through the same loop.
    for (std::uint64_t i = 0; i < tableSize; ++i) {
        table[i] = archive_format::TransformNameTableByte(table[i]);
    }
    table[tableSize] = 0;

    const std::vector<std::string_view> strings = SplitNameTable(table.get(), tableSize);
    // The first string is the key. An empty table fails here, and so does an empty key, because
    // SplitNameTable returns no empty strings.
    if (strings.empty() || strings[0].size() != key.size()) {
        return kArchiveKeyLengthDiffers;
    }
    if (strings[0] != key) {
        return kArchiveKeyDiffers;
    }
    // One string is the key and the rest are names. Surplus names are accepted; fewer are not,
    // since strings[i + 1] is read for each record below.
    if (strings.size() - 1 < entryCount) {
        return kArchiveTooFewNames;
    }
    // With a 100-byte name table and 3 entries the records end at 32 + 100 + 48 = 180. Checking
    // this first also keeps the reserve below within what the file can hold.
    const std::uint64_t recordsEnd = std::uint64_t{archive_format::kHeaderSize} + storedSize +
                                     std::uint64_t{archive_format::kRecordSize} * entryCount;
    if (recordsEnd > size) {
        return kArchiveBadRecord;
    }
    entries.reserve(entryCount);
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        std::uint8_t record[archive_format::kRecordSize];
        // The stream already stands at the first record, right after the name table, so no seek is
        // needed.
        if (!ReadExactly(file, record, sizeof record)) {
            return kArchiveBadRecord;
        }
        ByteReader reader(record, sizeof record);
        ArchiveEntry entry{std::string(strings[i + 1]), archiveIndex, 0, 0, 0, 0};
        entry.offset = reader.U32();
        entry.storedSize = reader.U32();
        entry.unpackedSize = reader.U32();
        entry.reserved = reader.U32();
        entries.push_back(std::move(entry));
    }
    return kArchiveOpened;
}

}  // namespace

int InitArchives(std::span<const std::uint8_t> keyBlob) {
    return OpenArchives(BuildArchiveKey(keyBlob));
}

int OpenArchives(std::string_view key) {
    // Emptied before the first check, so a call that fails at once leaves no earlier archives
    // behind.
    ClearArchives();
    platform::FileSystem* files = platform::Current().files;
    if (files == nullptr) {
        return kNoArchives;
    }
    const std::vector<platform::FileInfo> found = files->List(ProgramDirectory(), "*.adf");
    if (found.empty()) {
        return kNoArchives;
    }
    for (const platform::FileInfo& archive : found) {
        const ArchiveResult result =
            OpenArchive(CombinePath(ProgramDirectory(), archive.name), key);
        // The first failure ends the loop; archives opened before it stay in the lists.
        if (result != kArchiveOpened) {
            return result;
        }
    }
    return 0;
}

ArchiveResult OpenArchive(std::string_view path, std::string_view key) {
    if (!FileExists(path)) {
        return kArchiveMissing;
    }
    platform::FileSystem* files = platform::Current().files;
    Stream file(files ? files->OpenStream(path, "rb") : nullptr);
    if (!file) {
        return kArchiveCannotOpen;
    }
    // Filled apart from the shared list, so an archive that fails halfway adds no entries.
    std::vector<ArchiveEntry> entries;
    // The index passed is the position the path takes in Paths() once it is appended below.
    const ArchiveResult result =
        ReadArchive(file.get(), key, static_cast<std::uint32_t>(Paths().size()), entries);
    if (result != kArchiveOpened) {
        return result;
    }
    Entries().insert(Entries().end(), std::make_move_iterator(entries.begin()),
                     std::make_move_iterator(entries.end()));
    Paths().emplace_back(path);
    return kArchiveOpened;
}

void ClearArchives() {
    Paths().clear();
    Entries().clear();
}

int FindArchiveEntry(std::string_view name) {
    const std::vector<ArchiveEntry>& entries = Entries();
    // The first match wins, so of two equal names the one added earlier is found; the comparison
    // is exact, case included.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::vector<std::string>& ArchivePaths() {
    return Paths();
}
const std::vector<ArchiveEntry>& ArchiveEntries() {
    return Entries();
}
