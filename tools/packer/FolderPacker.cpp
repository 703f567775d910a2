/*
 * Turns host paths into a sorted list of named byte buffers. Folder inputs and single files differ
 * only in what their names are relative to: both go through RelativeName for the '\\' form and
 * AddFile for the Shift-JIS name and the contents. The sort comes after the last input, since the
 * duplicate check needs equal names side by side. The first failure stops the work, and files may
 * then hold part of the result.
 */
#include "packer/FolderPacker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/Text.h"

namespace packer {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into memory; an empty file succeeds with no bytes. Binary mode keeps line
// ends from being translated.
bool ReadHostFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The engine name of a relative host path: its components joined with '\\'; null for an
// absolute path or one that climbs out with "..".
std::optional<std::string> RelativeName(const fs::path& relative) {
    // For example, img/bg/a.bmp becomes img\bg\a.bmp.
    if (relative.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    std::string name;
    for (const fs::path& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
        name += (name.empty() ? "" : "\\") + part.string();
    }
    return name;
}

bool AddFile(const fs::path& path, const std::string& utf8Name, std::vector<PackedFile>& files,
             std::string& error) {
    // The name is converted before the file is read, and the message quotes the UTF-8 form.
    const std::optional<std::string> name = platform::Utf8ToSjisExact(utf8Name);
    if (!name) {
        error = "no Shift-JIS form for the name " + utf8Name;
        return false;
    }
    PackedFile file{*name, {}};
    if (!ReadHostFile(path, file.bytes)) {
        error = "cannot read " + path.string();
        return false;
    }
    files.push_back(std::move(file));
    return true;
}

// The constructor and increment share failure, so an error from either ends the loop and is
// reported after it.
bool AddFolder(const fs::path& folder, std::vector<PackedFile>& files, std::string& error) {
    std::error_code failure;
    fs::recursive_directory_iterator it(folder, failure);
    for (const fs::recursive_directory_iterator end; !failure && it != end; it.increment(failure)) {
        // A subfolder adds no entry itself but is still descended into, so an empty one leaves no
        // trace.
        if (!it->is_regular_file()) {
            continue;
        }
        const std::optional<std::string> name = RelativeName(it->path().lexically_relative(folder));
        if (!name || !AddFile(it->path(), *name, files, error)) {
            // AddFile has already set its own message; only a refused name still needs one.
            if (!name) {
                error = "cannot name " + it->path().string();
            }
            return false;
        }
    }
    if (failure) {
        error = "cannot list " + folder.string() + ": " + failure.message();
        return false;
    }
    return true;
}

}  // namespace

bool GatherFiles(const std::vector<std::string>& inputs, std::vector<PackedFile>& files,
                 std::string& error) {
    files.clear();
    for (const std::string& input : inputs) {
        const fs::path path(input);
        std::error_code failure;
        if (fs::is_directory(path, failure)) {
            if (!AddFolder(path, files, error)) {
                return false;
            }
        } else if (fs::is_regular_file(path, failure)) {
            // Normalizing first lets a/../b.bmp pass as b.bmp, while a/../../b.bmp becomes
            // ../b.bmp and is refused.
            const std::optional<std::string> name = RelativeName(path.lexically_normal());
            if (!name) {
                error = "a file must be named by a path below the working folder: " + input;
                return false;
            }
            if (!AddFile(path, *name, files, error)) {
                return false;
            }
        } else {
            error = "no such file or folder: " + input;
            return false;
        }
    }
    // std::string compares chars as unsigned, so Shift-JIS lead bytes sort after ASCII.
    std::sort(files.begin(), files.end(),
              [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
    const auto repeated = std::adjacent_find(
        files.begin(), files.end(),
        [](const PackedFile& a, const PackedFile& b) { return a.name == b.name; });
    if (repeated != files.end()) {
        error = "two inputs give the name " + platform::SjisToUtf8(repeated->name);
        return false;
    }
    return true;
}

}  // namespace packer
