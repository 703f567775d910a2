/*
 * Works out where the player's own files go from the environment or the user database, and tests
 * or creates such folders; UserDataFolder only builds a path, and MakeFolders is what puts it on
 * disk.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Text.h"

namespace platform {
namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        return home;
    }
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && IsAbsolute(user->pw_dir) ? std::string(user->pw_dir) : std::string();
}

bool IsFolder(const std::string& host_path) {
    struct stat info;
    return ::stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string TitleFileName(std::string_view title) {
    std::string name = SjisToUtf8(title);
    // In UTF-8 a '/' byte is never part of a longer character, so it can be replaced byte by byte
    // after the conversion.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

std::string UserDataFolder(std::string_view title) {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (IsAbsolute(data)) {
        base = data;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) {
            return {};
        }
        base = home + "/.local/share";
    }
    return base + "/" + TitleFileName(title);
}

bool IsWritableFolder(const std::string& host_folder) {
    // Creating a file in a folder takes both write and search permission.
    return ::access(host_folder.c_str(), W_OK | X_OK) == 0;
}

bool MakeFolders(const std::string& host_folder) {
    // Parents come first: "/a/b" makes "/a", then "/a/b" when no slash is left. The search starts
    // at 1 to skip the leading slash. An empty path fails at mkdir and gives false.
    for (std::size_t slash = host_folder.find('/', 1);; slash = host_folder.find('/', slash + 1)) {
        const std::string folder = host_folder.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // EEXIST is also reported when a plain file has the name, so the result rests on this last
    // check.
    return IsFolder(host_folder);
}

}  // namespace platform
