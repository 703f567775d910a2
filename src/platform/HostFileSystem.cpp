/*
 * Carries out the engine's file operations with POSIX calls. An engine path is first turned into a
 * host path, and the operation then goes ahead on that path, with anything but a regular file
 * turned away except when removing. When a user folder is in use, lookups and listings go to it
 * before the program folder, and files to be created are placed in it. Whole-file writes go to a
 * temporary beside the target, which is then renamed over it, so readers see either the old
 * content or the new.
 */
#include "platform/HostFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Text.h"
#include "platform/UserFolders.h"

namespace platform {
namespace {

// FIFOs and devices must not block or be read: only regular files are files. info is the
// status of the file opened.
int OpenRegularForReading(const std::string& host_path, struct stat& info) {
    // Without O_NONBLOCK, opening a FIFO for reading would wait here until some process opened it
    // for writing, before its type could be checked.
    const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    // The descriptor is checked, not the path, so the answer holds for the very file that will be
    // read even if the name is given to another file meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string ParentOf(const std::string& host_path) {
    // The path must hold a slash: "/g/SAVE.DAT" gives "/g", but a bare name would come back whole,
    // as rfind then gives npos.
    return host_path.substr(0, host_path.rfind('/'));
}

std::string BaseNameOf(const std::string& host_path) {
    return host_path.substr(host_path.rfind('/') + 1);
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// outlast a power loss. Failures are ignored.
void SyncFolder(const std::string& host_folder) {
    const int fd = ::open(host_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr std::string_view kTemporarySuffix = ".XXXXXX";

// The temporary lies in the target's own folder because rename cannot cross file systems.
// "SAVE.DAT" gives "/.SAVE.DAT.XXXXXX" after the folder; mkostemp needs the six X at the very end.
std::string TemporaryTemplate(const std::string& folder, const std::string& base_name) {
    return folder + "/." + base_name + std::string(kTemporarySuffix);
}

// What a write of base_name that was killed before its rename leaves: ".<name>." and the six
// letters or digits mkostemp chose. The name is compared as the engine names files, ignoring
// ASCII case: an earlier write may have met the file under another case.
bool IsTemporaryOf(std::string_view entry, std::string_view base_name) {
    const std::size_t letters = kTemporarySuffix.size() - 1;
    // The length is compared first, which keeps the later indexes in range. For "SAVE.DAT" the
    // entry must have 1 + 8 + 7 = 16 bytes, with dots at 0 and 9 and the chosen letters at 10 to
    // 15.
    if (entry.size() != 1 + base_name.size() + kTemporarySuffix.size() || entry[0] != '.' ||
        entry[1 + base_name.size()] != '.' ||
        !EqualsIgnoringAsciiCase(entry.substr(1, base_name.size()), base_name)) {
        return false;
    }
    return std::all_of(entry.end() - letters, entry.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// Must run before the new temporary is made, since that one would match too. The lstat leaves
// symbolic links alone, and a folder that cannot be opened is simply skipped.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base_name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        struct stat status;
        const std::string host_path = folder + '/' + entry->d_name;
        if (IsTemporaryOf(entry->d_name, base_name) && ::lstat(host_path.c_str(), &status) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlink(host_path.c_str());
        }
    }
    ::closedir(dir);
}

// Characters of a Shift-JIS text, ASCII letters folded to lower case.
std::vector<std::uint16_t> Characters(std::string_view text) {
    std::vector<std::uint16_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = SjisCharacterLength(text, i);
        if (length == 2) {
            // Lead and trail stay together as one value, so a trail byte that looks like an ASCII
            // letter is not folded: the bytes 83 41 give 0x8341, not 0x8361.
            characters.push_back(
                static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(text[i + 1])));
        } else {
            characters.push_back(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
        }
        i += length;
    }
    return characters;
}

// Appends the matching regular files of a host folder, skipping names already listed (in any
// ASCII case: the engine would open the first).
void ListInto(const std::string& host_folder, std::string_view pattern,
              std::vector<FileInfo>& files) {
    DIR* dir = ::opendir(host_folder.c_str());
    if (dir == nullptr) {
        return;
    }
    // Only entries present before this folder was read count as duplicates, so two names within
    // one folder that differ just in case are both kept.
    const std::size_t listed = files.size();
    while (const dirent* entry = ::readdir(dir)) {
        struct stat status;
        const std::string host_path = host_folder + '/' + entry->d_name;
        if (::stat(host_path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        // A name without a Shift-JIS form could not be opened by the engine.
        std::optional<std::string> name = Utf8ToSjisExact(entry->d_name);
        if (!name || !MatchesPattern(*name, pattern) ||
            std::any_of(
                files.begin(), files.begin() + static_cast<std::ptrdiff_t>(listed),
                [&](const FileInfo& file) { return EqualsIgnoringAsciiCase(file.name, *name); })) {
            continue;
        }
        files.push_back({std::move(*name), static_cast<std::uint64_t>(status.st_size),
                         static_cast<std::int64_t>(status.st_mtime)});
    }
    ::closedir(dir);
}

}  // namespace

// A greedy match that remembers the last star and retries from it. With name "aab" and pattern
// "*ab", the star first takes nothing, 'b' then fails against the second 'a', so the star takes
// one character and "ab" matches the rest. A '?' stands for one character, of one or two bytes.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    const std::vector<std::uint16_t> n = Characters(name);
    const std::vector<std::uint16_t> p = Characters(pattern);
    std::size_t ni = 0;
    std::size_t pi = 0;
    std::size_t star = p.size();  // none yet
    std::size_t star_n = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            star_n = ni;
        } else if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (star != p.size()) {
            // Going back to the latest star is enough: it can absorb whatever an earlier star
            // would have taken.
            pi = star + 1;
            ni = ++star_n;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "save*" accepts "save"; any other character left over
    // makes the match fail.
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

void HostFileSystem::UseUserFolderWhenReadOnly(std::string host_user_folder,
                                               bool (*writable)(const std::string& host_folder)) {
    // The writable check is not called when there is no user folder to fall back on. Either way
    // out of this branch drops a user folder set earlier.
    if (host_user_folder.empty() || writable(resolver_.HostRoot())) {
        user_.reset();
        return;
    }
    user_.emplace(std::move(host_user_folder));
}

std::optional<std::string> HostFileSystem::ResolveExisting(std::string_view path) const {
    if (user_) {
        // The user folder comes first so that a file written there hides the program folder's file
        // of the same name.
        if (std::optional<std::string> host = user_->ResolveExisting(path)) {
            return host;
        }
    }
    return resolver_.ResolveExisting(path);
}

std::optional<std::string> HostFileSystem::ResolveForCreate(std::string_view path) const {
    if (!user_) {
        return resolver_.ResolveForCreate(path);
    }
    // The user folder is made at the first create, not when it is chosen, so a session that
    // creates nothing leaves no folder behind.
    if (!MakeFolders(user_->HostRoot())) {
        return std::nullopt;
    }
    return user_->ResolveForCreate(path);
}

bool HostFileSystem::ReadFile(std::string_view path, std::vector<std::uint8_t>& bytes) {
    const std::optional<std::string> host = ResolveExisting(path);
    if (!host || ReadRefused(path)) {
        return false;
    }
    struct stat info;
    const int fd = OpenRegularForReading(*host, info);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    std::size_t filled = 0;
    // The size is fixed here: bytes added to the file later are not read, and an empty file
    // succeeds with no bytes.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // End of file keeps what was read, so a file of 100 bytes cut to 60 succeeds with 60;
            // a read error fails and leaves the buffer empty.
            ok = got == 0;  // a file that shrank meanwhile ends early
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(ok ? filled : 0);
    return ok;
}

bool HostFileSystem::Exists(std::string_view path) {
    const std::optional<std::string> host = ResolveExisting(path);
    if (!host) {
        return false;
    }
    struct stat info;
    // The file is really opened, so one that is there but may not be read counts as absent.
    const int fd = OpenRegularForReading(*host, info);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool HostFileSystem::Stat(std::string_view path, FileInfo& info) {
    const std::optional<std::string> host = ResolveExisting(path);
    struct stat status;
    if (!host || ::stat(host->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    // The name comes from the host file found, so its case can differ from that of the path asked
    // for. On failure info is left untouched.
    info.name = Utf8ToSjis(BaseNameOf(*host));
    info.size = static_cast<std::uint64_t>(status.st_size);
    info.modified = static_cast<std::int64_t>(status.st_mtime);
    return true;
}

// A write may take fewer bytes than offered, so the loop goes on from where it stopped. A result
// of 0 counts as failure, as repeating it might never end.
bool HostFileSystem::WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

WriteResult HostFileSystem::WriteFileAtomic(std::string_view path, const void* data,
                                            std::size_t size) {
    const std::optional<std::string> host = ResolveForCreate(path);
    if (!host) {
        return WriteResult::kCannotCreate;
    }
    mode_t mode = 0644;
    struct stat old;
    if (::stat(host->c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            return WriteResult::kCannotCreate;
        }
        // A replaced file hands its permission bits on to the new one; 0644 serves when there was
        // none.
        mode = old.st_mode & 07777;
    }
    const std::string folder = ParentOf(*host);
    const std::string base_name = BaseNameOf(*host);
    // The instance guard keeps one game to a folder, so a temporary of this target found now was
    // left by a write killed before its rename.
    RemoveStaleTemporaries(folder, base_name);
    std::string temporary = TemporaryTemplate(folder, base_name);
    // mkostemp writes the chosen letters into the string itself, so from here on it holds the real
    // name for the rename or unlink.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return WriteResult::kCannotCreate;
    }
    // mkostemp creates the file with mode 0600, hence the fchmod. The fsync must precede the
    // rename, or a crash could leave the target's name on incomplete data.
    bool ok = ::fchmod(fd, mode) == 0 &&
              WriteAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failure; it can also report a write error
    // itself.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), host->c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return WriteResult::kWriteFailed;
    }
    // The new file is in place; a failed folder sync cannot take that back.
    SyncFolder(folder);
    return WriteResult::kWritten;
}

bool HostFileSystem::Remove(std::string_view path) {
    const std::optional<std::string> host = ResolveExisting(path);
    struct stat status;
    // lstat looks at a symbolic link itself, so a link to a folder can be removed, and unlink
    // takes the link, not its target.
    if (!host || ::lstat(host->c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return false;
    }
    return ::unlink(host->c_str()) == 0;
}

std::vector<FileInfo> HostFileSystem::List(std::string_view folder, std::string_view pattern) {
    std::vector<FileInfo> files;
    if (user_) {
        // The user folder is listed first, so its entry is the one kept when both folders have the
        // name.
        if (const std::optional<std::string> host = user_->ResolveFolder(folder)) {
            ListInto(*host, pattern, files);
        }
    }
    if (const std::optional<std::string> host = resolver_.ResolveFolder(folder)) {
        ListInto(*host, pattern, files);
    }
    // Names compare byte by byte with case counted, so "B.DAT" comes before "a.dat".
    std::sort(files.begin(), files.end(),
              [](const FileInfo& a, const FileInfo& b) { return a.name < b.name; });
    return files;
}

std::FILE* HostFileSystem::OpenStream(std::string_view path, const char* mode) {
    if (mode == nullptr) {
        return nullptr;
    }
    // "r+" counts as reading too: it needs an existing file and is resolved like a plain read.
    const bool reading = mode[0] == 'r';
    if (!reading && mode[0] != 'w' && mode[0] != 'a') {
        return nullptr;
    }
    const std::optional<std::string> host =
        reading ? ResolveExisting(path) : ResolveForCreate(path);
    if (!host || (reading && ReadRefused(path))) {
        return nullptr;
    }
    struct stat status;
    // Checked before fopen, which could block on a FIFO. A path that does not exist passes, so
    // that "w" and "a" can create it.
    if (::stat(host->c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return nullptr;
    }
    std::FILE* stream = std::fopen(host->c_str(), mode);
    if (stream == nullptr) {
        return nullptr;
    }
    // Checked again on the open stream, because the path may have come to name something else
    // since the first check. The caller must close the stream returned.
    if (::fstat(::fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

}  // namespace platform
