/*
 * Claims an unused temporary name, fills and closes that file, and only then moves it over the
 * target. Once the name is claimed, a failed step removes the temporary again.
 */
#include "packer/ArchiveFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace packer {
namespace {

// A temporary beside path that did not exist before ("x" makes the open exclusive).
std::FILE* CreateTemporary(const std::string& path, std::string& temporary) {
    // Tries path.tmp first, then path.tmp1 up to path.tmp99. Whatever makes an open fail, the next
    // name is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp" + (attempt == 0 ? "" : std::to_string(attempt));
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) {
            return file;
        }
    }
    return nullptr;
}

}  // namespace

bool WriteArchiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      std::string& error) {
    std::error_code failure;
    if (std::filesystem::is_directory(path, failure)) {
        error = "cannot write " + path + ": it is a folder";
        return false;
    }
    std::string temporary;
    std::FILE* file = CreateTemporary(path, temporary);
    if (file == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even after a short write, so the handle is released before remove. It also
    // reports buffered bytes that could not be flushed.
    if (std::fclose(file) != 0 || !written) {
        std::filesystem::remove(temporary, failure);
        error = "cannot write " + path;
        return false;
    }
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        // The message is taken first because remove reuses failure.
        error = "cannot write " + path + ": " + failure.message();
        std::filesystem::remove(temporary, failure);
        return false;
    }
    return true;
}

}  // namespace packer
