/*
 * Reads whole files and tests for existence through the platform's file system; without one, both
 * report failure.
 */
#include "app/FileHelpers.h"

#include <cstdio>
#include <limits>
#include <new>

#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace {

std::uint32_t last_read_size = 0;

}  // namespace

std::unique_ptr<std::uint8_t[]> ReadWholeFile(std::string_view path) {
    platform::FileSystem* files = platform::Current().files;
    platform::FileInfo info;
    if (files == nullptr || !files->Stat(path, info)) {
        return nullptr;
    }
    // Sizes are 32-bit throughout the engine.
    if (info.size > std::numeric_limits<std::uint32_t>::max()) {
        return nullptr;
    }
    // Set before the allocation and the read, so a failure in those leaves the new size here,
    // while the returns above keep the previous file's size.
    last_read_size = static_cast<std::uint32_t>(info.size);
    // With nothrow a failed allocation gives null to test instead of an exception.
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[last_read_size]);
    if (!buffer) {
        return nullptr;
    }
    std::FILE* stream = files->OpenStream(path, "rb");
    if (stream == nullptr) {
        return nullptr;
    }
    const std::size_t read = std::fread(buffer.get(), 1, last_read_size, stream);
    std::fclose(stream);
    // A file that shrank since Stat fails here; one that grew is cut at the size Stat gave.
    if (read != last_read_size) {
        return nullptr;
    }
    return buffer;
}

std::uint32_t LastReadSize() {
    return last_read_size;
}

int FileExists(std::string_view path) {
    platform::FileSystem* files = platform::Current().files;
    return files != nullptr && files->Exists(path) ? 1 : 0;
}
