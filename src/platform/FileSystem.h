// Files in the program folder, named by engine paths: Shift-JIS bytes with backslashes that
// begin with kProgramFolder. One resolver maps that prefix to the host folder (the folder of
// the executable, or a test's temporary folder), matching each component exactly, else
// case-insensitively. A path outside the prefix, or with a "." or ".." component, is missing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The engine-side name of the program folder, final backslash included.
inline constexpr char kProgramFolder[] = "C:\\GAME\\";

enum class WriteResult {
    kWritten,
    kCannotCreate,  // no such folder, a folder in the way, or the file cannot be made
    kWriteFailed,   // the file was made but its bytes did not all reach the disk
};

struct FileInfo {
    std::string name;  // engine (Shift-JIS) name of the file, without its folder
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // seconds since 1970-01-01 UTC
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole regular file; false when it is missing, refused, a directory or unreadable.
    virtual bool ReadFile(std::string_view path, std::vector<std::uint8_t>& bytes) = 0;

    // True for a regular file that can be opened for reading.
    virtual bool Exists(std::string_view path) = 0;

    // Size and time of a regular file; false when it is missing.
    virtual bool Stat(std::string_view path, FileInfo& info) = 0;

    // Writes the whole file atomically (temporary file, fsync, rename); on failure the old file,
    // if any, is unchanged.
    virtual WriteResult WriteFileAtomic(std::string_view path, const void* data,
                                        std::size_t size) = 0;

    virtual bool Remove(std::string_view path) = 0;

    // The regular files of a folder whose names match a pattern of '*' and '?' (compared
    // case-insensitively, as the original file system did), sorted by name.
    virtual std::vector<FileInfo> List(std::string_view folder, std::string_view pattern) = 0;

    // A C stream on the file (fopen modes); null when it is missing or refused.
    virtual std::FILE* OpenStream(std::string_view path, const char* mode) = 0;
};

}  // namespace platform
