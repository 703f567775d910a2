/*
 * Takes the executable's folder as the program folder and names the title's user data folder as
 * the place for writes when it is read-only.
 */
#include "platform/OsFileSystem.h"

#include <limits.h>
#include <unistd.h>

#include "platform/UserFolders.h"

namespace platform {

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long path without an error, so a completely filled buffer counts as a
    // failure.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
        const std::string path(buffer, static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            // "/opt/game/run" gives "/opt/game", while "/run" gives "/".
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
    }
    if (::getcwd(buffer, sizeof buffer) != nullptr) {
        return buffer;
    }
    return ".";
}

OsFileSystem::OsFileSystem(std::string_view title) : HostFileSystem(ExecutableFolder()) {
    UseUserFolderWhenReadOnly(UserDataFolder(title), IsWritableFolder);
}

}  // namespace platform
