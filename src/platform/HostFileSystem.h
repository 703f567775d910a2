// The file interface on POSIX, over one host folder that stands for the program folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/HostPathResolver.h"

namespace platform {

class HostFileSystem : public FileSystem {
public:
    explicit HostFileSystem(std::string host_root) : resolver_(std::move(host_root)) {}

    const HostPathResolver& Resolver() const { return resolver_; }

    // When writable says the program folder cannot be written (a game installed read-only),
    // every file written goes to host_user_folder instead, made on the first write, and every
    // read, listing and removal looks there first; the game's own data stays where it is.
    // A writable program folder keeps every file beside the game.
    void UseUserFolderWhenReadOnly(std::string host_user_folder,
                                   bool (*writable)(const std::string& host_folder));
    bool WritesToUserFolder() const { return user_.has_value(); }

    bool ReadFile(std::string_view path, std::vector<std::uint8_t>& bytes) override;
    bool Exists(std::string_view path) override;
    bool Stat(std::string_view path, FileInfo& info) override;
    WriteResult WriteFileAtomic(std::string_view path, const void* data, std::size_t size) override;
    bool Remove(std::string_view path) override;
    std::vector<FileInfo> List(std::string_view folder, std::string_view pattern) override;
    std::FILE* OpenStream(std::string_view path, const char* mode) override;

protected:
    // What the headless backend changes to inject faults.
    virtual bool WriteAll(int fd, const std::uint8_t* data, std::size_t size);
    virtual bool ReadRefused(std::string_view /*path*/) { return false; }

private:
    // The host path of an existing file: in the user folder first, else in the program folder.
    std::optional<std::string> ResolveExisting(std::string_view path) const;
    std::optional<std::string> ResolveForCreate(std::string_view path) const;

    HostPathResolver resolver_;
    std::optional<HostPathResolver> user_;
};

// A file-name pattern of '*' and '?' against a Shift-JIS name, character by character (a
// double-byte character is one), ASCII letters compared case-insensitively.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace platform
