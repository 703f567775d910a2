/*
 * Turns an engine path into a host path in two steps. Split removes the program-folder prefix,
 * cuts the rest at its separators and converts each component to UTF-8; Walk then goes down from
 * root_, matching one component after another against the entries on disk. The three Resolve
 * methods differ in the last component: it must exist, may be missing, or must be a folder.
 * Nothing is cached, so each call sees the disk as it is, and a refusal at any step becomes
 * nullopt.
 */
#include "platform/HostPathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace platform {
namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The length of the program-folder prefix at the start of path (its final separator
// included when present), or 0 when the path does not begin with it.
std::size_t PrefixLength(std::string_view path) {
    const std::string_view prefix(kProgramFolder);
    // Leaves off the last character, the final separator, so that the folder matches with or
    // without it. With a prefix of "C:\Game\", "c:/game/a" gives 8, "C:\Game" gives 7 and
    // "C:\Gamers" gives 0.
    const std::string_view folder = prefix.substr(0, prefix.size() - 1);
    if (path.size() < folder.size()) {
        return 0;
    }
    for (std::size_t i = 0; i < folder.size(); ++i) {
        if (IsSeparator(folder[i]) ? !IsSeparator(path[i])
                                   : FoldAscii(path[i]) != FoldAscii(folder[i])) {
            return 0;
        }
    }
    if (path.size() == folder.size()) {
        return folder.size();
    }
    // The next character must be a separator; otherwise a folder whose name merely starts with the
    // same letters would pass.
    return IsSeparator(path[folder.size()]) ? folder.size() + 1 : 0;
}

bool Exists(const std::string& host_path) {
    struct stat info;
    return ::stat(host_path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& host_path) {
    struct stat info;
    return ::stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of host_folder that is name, exactly or else in another ASCII case (the
// smallest such entry by bytes, so the choice never depends on the listing order).
std::optional<std::string> MatchFolderEntry(const std::string& host_folder,
                                            const std::string& name) {
    // An exact match wins without a listing. This matters where the host keeps names that differ
    // only in case as separate files.
    if (Exists(host_folder + '/' + name)) {
        return name;
    }
    DIR* dir = ::opendir(host_folder.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entry_name(entry->d_name);
        // For "SAVE.DAT" with "save.dat" and "Save.dat" present, "Save.dat" is chosen, as 'S'
        // (0x53) sorts before 's' (0x73). The spelling on disk is returned, not the one asked for.
        if (EqualsIgnoringAsciiCase(entry_name, name) && (!best || entry_name < *best)) {
            best = std::string(entry_name);
        }
    }
    ::closedir(dir);
    return best;
}

}  // namespace

// Only A to Z are folded; bytes of multi-byte characters must be equal. The result holds for UTF-8
// names, where such bytes are never ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

HostPathResolver::HostPathResolver(std::string host_root) : root_(std::move(host_root)) {
    // Walk adds a '/' before each component, so final ones are dropped here. A lone "/" stays, as
    // an empty root would no longer name a folder.
    while (root_.size() > 1 && root_.back() == '/') {
        root_.pop_back();
    }
}

std::optional<std::vector<std::string>> HostPathResolver::Split(std::string_view engine_path,
                                                                bool allow_final_separator) const {
    const std::size_t prefix = PrefixLength(engine_path);
    if (prefix == 0) {
        return std::nullopt;
    }
    const std::string_view rest = engine_path.substr(prefix);
    std::vector<std::string> components;
    // The program folder itself: an empty list, not a refusal. ResolveFolder accepts it as the
    // root, while the other two Resolve methods turn it down.
    if (rest.empty()) {
        return components;
    }
    std::size_t start = 0;
    std::size_t i = 0;
    for (;;) {
        if (i < rest.size() && !IsSeparator(rest[i])) {
            // A trail byte may be 0x5C or '/', which is not a separator.
            i += SjisCharacterLength(rest, i);
            continue;
        }
        const std::string_view component = rest.substr(start, i - start);
        // In "sub\" the last separator leaves an empty component at the very end, which is allowed
        // for folders only. An empty one elsewhere, as in "a\\b", is refused below.
        const bool final_separator = component.empty() && i == rest.size() && start > 0;
        if (final_separator && allow_final_separator) {
            break;
        }
        // ".." would climb out of the root, and a NUL would cut the path short in the host's C
        // calls, which would then act on another name.
        if (component.empty() || component == "." || component == ".." ||
            component.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        std::optional<std::string> utf8 = SjisToUtf8Exact(component);
        if (!utf8) {
            return std::nullopt;
        }
        components.push_back(std::move(*utf8));
        if (i == rest.size()) {
            break;
        }
        start = ++i;
    }
    return components;
}

// count must not exceed the number of components; ResolveForCreate passes one less to stop at the
// parent folder. If a component before the last is a file, nothing can be found beneath it and the
// result is nullopt.
std::optional<std::string> HostPathResolver::Walk(const std::vector<std::string>& components,
                                                  std::size_t count) const {
    std::string host = root_;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<std::string> entry = MatchFolderEntry(host, components[i]);
        if (!entry) {
            return std::nullopt;
        }
        host += '/';
        host += *entry;
    }
    return host;
}

std::optional<std::string> HostPathResolver::ResolveExisting(std::string_view engine_path) const {
    std::optional<std::vector<std::string>> components = Split(engine_path, false);
    if (!components || components->empty()) {
        return std::nullopt;
    }
    return Walk(*components, components->size());
}

std::optional<std::string> HostPathResolver::ResolveForCreate(std::string_view engine_path) const {
    std::optional<std::vector<std::string>> components = Split(engine_path, false);
    if (!components || components->empty()) {
        return std::nullopt;
    }
    std::optional<std::string> folder = Walk(*components, components->size() - 1);
    // Walk proves only that the entry was found, and it could be a file, so the folder test is
    // separate.
    if (!folder || !IsFolder(*folder)) {
        return std::nullopt;
    }
    const std::string& name = components->back();
    std::optional<std::string> entry = MatchFolderEntry(*folder, name);
    // Prefers the existing entry's spelling, so that writing "SAVE.DAT" reuses "save.dat"; a new
    // file gets the name as asked.
    return *folder + '/' + (entry ? *entry : name);
}

std::optional<std::string> HostPathResolver::ResolveFolder(std::string_view engine_folder) const {
    std::optional<std::vector<std::string>> components = Split(engine_folder, true);
    if (!components) {
        return std::nullopt;
    }
    std::optional<std::string> folder = Walk(*components, components->size());
    if (!folder || !IsFolder(*folder)) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace platform
