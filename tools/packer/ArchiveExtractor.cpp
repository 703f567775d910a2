/*
 * Opens one archive with the engine's reader and either copies its entry list or writes its
 * entries to host files. Both public calls go the same way: Locate splits the host path into a
 * folder and an engine path, ScopedProgramFolder installs a file system over that folder, Open
 * fills the engine's archive list, and ClearArchives empties it at the end. The platform bundle
 * and that archive list are global state, so the order matters: entries can be read only between
 * Open and ClearArchives, while the scoped object is alive. Failures come back as result numbers
 * or messages, which OpenFailure and EntryOutsideArchive put into words.
 */
#include "packer/ArchiveExtractor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "archive/FileData.h"
#include "packer/ArchiveBuilder.h"
#include "platform/FileSystem.h"
#include "platform/HostFileSystem.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace packer {
namespace {

namespace fs = std::filesystem;

// Installs a file system over one host folder for the lifetime of the object.
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(std::string hostRoot)
        : previous_(platform::Current()), files_(std::move(hostRoot)) {
        // Starts from a copy of the current bundle, so only the file system changes and the other
        // services stay as they were.
        platform::Platform bundle = previous_;
        bundle.files = &files_;
        platform::Install(bundle);
    }
    // The destructor body runs before the members are destroyed, so the old bundle is back in
    // place before files_ goes away and the installed pointer never dangles.
    ~ScopedProgramFolder() { platform::Install(previous_); }
    // A copy would restore the old bundle a second time, at a moment of its own, so copying is
    // ruled out.
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    platform::Platform previous_;
    platform::HostFileSystem files_;
};

// The archive's host folder and its engine path, or null when its name has no Shift-JIS form.
std::optional<std::pair<std::string, std::string>> Locate(const std::string& archivePath) {
    std::error_code failure;
    // Made absolute first, because a bare "data.adf" has an empty parent path. Run in /home/demo
    // it gives the pair "/home/demo" and kProgramFolder + "data.adf".
    const fs::path path = fs::absolute(archivePath, failure);
    if (failure) {
        return std::nullopt;
    }
    const std::optional<std::string> name = platform::Utf8ToSjisExact(path.filename().string());
    if (!name) {
        return std::nullopt;
    }
    return std::make_pair(path.parent_path().string(), platform::kProgramFolder + *name);
}

// The host path of an entry below the output folder, or null when its name would leave it.
std::optional<fs::path> HostPathOf(const std::string& name, const fs::path& outputFolder) {
    // Builds the path one component at a time: "bg\room.png" adds "bg" at the separator and
    // "room.png" after the loop.
    fs::path path = outputFolder;
    std::string component;
    auto takeComponent = [&]() {
        const std::optional<std::string> utf8 = platform::SjisToUtf8Exact(component);
        // An empty component comes from a leading, doubled or trailing separator or an empty name.
        // A leading one would mean an absolute path, and a colon a drive such as "C:". A component
        // that has no exact UTF-8 form is refused too.
        if (component.empty() || component == "." || component == ".." ||
            component.find(':') != std::string::npos || !utf8) {
            return false;
        }
        path /= *utf8;
        component.clear();
        return true;
    };
    for (std::size_t i = 0; i < name.size();) {
        // Steps by whole characters, since the second byte of a Shift-JIS pair can equal '\\':
        // 0x95 0x5C is one character, and a bytewise search would cut it in two.
        const std::size_t length = platform::SjisCharacterLength(name, i);
        if (length == 1 && (name[i] == '\\' || name[i] == '/')) {
            if (!takeComponent()) {
                return std::nullopt;
            }
        } else {
            component.append(name, i, length);
        }
        i += length;
    }
    // No separator follows the last component, so it is taken here.
    if (!takeComponent()) {
        return std::nullopt;
    }
    return path;
}

// An existing file is replaced. Empty content arrives as null with size 0 and leaves an empty
// file. A parent folder that could not be made shows up as a failed open.
bool WriteHostFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::error_code failure;
    fs::create_directories(path.parent_path(), failure);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closed before the test, because buffered bytes may reach the disk only now and a full disk
    // would otherwise go unnoticed.
    out.close();
    return !out.fail();
}

int Open(const std::string& engineArchive) {
    // Drops archives opened earlier, so ArchiveEntries lists this one alone.
    ClearArchives();
    return OpenArchive(engineArchive, EngineArchiveKey());
}

bool ExtractEntries(const fs::path& outputFolder, std::uint64_t archiveSize, std::string& error) {
    // Every name is checked before anything is written.
    std::vector<fs::path> paths;
    for (const ArchiveEntry& entry : ArchiveEntries()) {
        std::optional<fs::path> path = HostPathOf(entry.name, outputFolder);
        if (!path) {
            error =
                "refused to write outside the output folder: " + platform::SjisToUtf8(entry.name);
            return false;
        }
        paths.push_back(std::move(*path));
    }
    // paths[i] belongs to ArchiveEntries()[i], as the first loop pushed one path per entry in the
    // same order. Files written before a failure stay on disk.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const ArchiveEntry& entry = ArchiveEntries()[i];
        // The engine loads an entry of stored size 0 as missing; its content is empty.
        FileData file;
        const std::uint8_t* data = nullptr;
        if (entry.storedSize != 0) {
            data = file.Load(entry.name);
            if (data == nullptr) {
                // The archive size serves only to explain a load that has already failed. Bounds
                // are tried first; then a nonzero unpackedSize, which marks a compressed entry,
                // points to the LZSS data.
                std::string why = EntryOutsideArchive(entry, archiveSize);
                if (why.empty()) {
                    why = entry.unpackedSize != 0
                              ? "its LZSS data does not decode to " +
                                    std::to_string(entry.unpackedSize) + " bytes"
                              : "it cannot be read";
                }
                error = "cannot load " + platform::SjisToUtf8(entry.name) + ": " + why;
                return false;
            }
        }
        if (!WriteHostFile(paths[i], data, data ? file.GetSize() : 0)) {
            error = "cannot write " + paths[i].string();
            return false;
        }
    }
    return true;
}

}  // namespace

std::string EntryOutsideArchive(const ArchiveEntry& entry, std::uint64_t archiveSize) {
    // Added in 64 bits: offset 0xFFFFFFF0 plus 0x20 stored bytes is 0x100000010, which would wrap
    // to 0x10 in 32 bits and pass as inside.
    const std::uint64_t end = std::uint64_t{entry.offset} + entry.storedSize;
    if (end <= archiveSize) {
        return "";
    }
    // Offset 100 with 20 stored bytes in a 110-byte archive gives "its bytes 100 to 119 lie". With
    // no stored bytes the last byte would come out as 99, before the first, so only the offset is
    // named.
    const std::string where = entry.storedSize == 0
                                  ? "its offset " + std::to_string(entry.offset) + " lies"
                                  : "its bytes " + std::to_string(entry.offset) + " to " +
                                        std::to_string(end - 1) + " lie";
    return where + " past the end of the archive (" + std::to_string(archiveSize) + " bytes)";
}

std::string OpenFailure(const std::string& archivePath, int result) {
    // Indexed by the result number, so the texts must keep the order of the ArchiveResult values.
    // The assertion below catches a changed count, not a changed order.
    static const char* const kMeanings[] = {
        "opened",
        "no such file",
        "the file cannot be opened",
        "the header is cut short",
        "not an archive (wrong signature)",
        "not enough memory for the name table",
        "the name table lies outside the file",
        "the name table does not decode",
        "the key has another length than this build's",
        "the key differs from this build's",
        "fewer names than entries",
        "an entry record is cut short or points outside the file",
    };
    static_assert(std::size(kMeanings) == kArchiveBadRecord + 1);
    const bool known = result >= 0 && result < static_cast<int>(std::size(kMeanings));
    return "cannot open " + archivePath + ": " + (known ? kMeanings[result] : "unknown failure") +
           " (result " + std::to_string(result) + ")";
}

int ListArchive(const std::string& archivePath, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    const auto location = Locate(archivePath);
    if (!location) {
        return kArchiveMissing;
    }
    ScopedProgramFolder folder(location->first);
    const int result = Open(location->second);
    if (result == kArchiveOpened) {
        // Copied before ClearArchives empties the engine's list.
        entries = ArchiveEntries();
    }
    ClearArchives();
    return result;
}

bool ExtractArchive(const std::string& archivePath, const std::string& outputFolder,
                    std::string& error) {
    const auto location = Locate(archivePath);
    if (!location) {
        error = "no such archive: " + archivePath;
        return false;
    }
    ScopedProgramFolder folder(location->first);
    const int result = Open(location->second);
    if (result != kArchiveOpened) {
        error = OpenFailure(archivePath, result);
        return false;
    }
    std::error_code failure;
    const std::uintmax_t size = fs::file_size(archivePath, failure);
    const bool extracted = ExtractEntries(outputFolder, failure ? 0 : size, error);
    // Reached after success and failure alike, and before the folder object restores the previous
    // file system.
    ClearArchives();
    return extracted;
}

}  // namespace packer
