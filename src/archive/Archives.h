// The archive file system: every "*.adf" in the program folder is opened at start-up and its
// names recorded; a name is then served by the first archive, in name order, that holds it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The results of opening one archive; nonzero ones become the code of the start-up error.
enum ArchiveResult : int {
    kArchiveOpened = 0,
    kArchiveMissing = 1,
    kArchiveCannotOpen = 2,
    kArchiveBadHeader = 3,
    kArchiveBadSignature = 4,
    kArchiveNoMemory = 5,
    kArchiveBadNameTable = 6,
    kArchiveNameTableUndecodable = 7,
    kArchiveKeyLengthDiffers = 8,
    kArchiveKeyDiffers = 9,
    kArchiveTooFewNames = 10,
    kArchiveBadRecord = 11,
};

// OpenArchives' result when the program folder holds no "*.adf" file.
inline constexpr int kNoArchives = -1;

struct ArchiveEntry {
    std::string name;            // Shift-JIS relative path, compared byte for byte
    std::uint32_t archiveIndex;  // into ArchivePaths()
    std::uint32_t offset;        // of the data from the start of the archive file
    std::uint32_t storedSize;
    std::uint32_t unpackedSize;  // 0 = stored as is, else an LZSS stream of this many bytes
    std::uint32_t reserved;
};

// Builds the key from its blob (ArchiveKey.h), then OpenArchives.
int InitArchives(std::span<const std::uint8_t> keyBlob);

// 0 when every archive opened, kNoArchives when there is none, else the first failing
// ArchiveResult; the archives opened before a failing one stay open.
int OpenArchives(std::string_view key);

// path is a full engine path. A failed archive leaves nothing behind.
ArchiveResult OpenArchive(std::string_view path, std::string_view key);

void ClearArchives();

// Index into ArchiveEntries() of the first entry named exactly name, -1 when none.
int FindArchiveEntry(std::string_view name);

const std::vector<std::string>& ArchivePaths();
const std::vector<ArchiveEntry>& ArchiveEntries();
