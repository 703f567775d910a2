/*
 * Holds the single-instance lock as an open descriptor with flock on it: Acquire opens the file
 * that LockFilePath names, checks its owner and tries the lock without waiting, and Release
 * unlocks and closes that descriptor.
 */
#include "platform/LockFileInstanceGuard.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/UserFolders.h"

namespace platform {
namespace {

// An unset, empty or relative value counts as none, so the default constructor then takes /tmp and
// puts the user id in the name.
const char* RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] == '/' ? runtime : nullptr;
}

}  // namespace

LockFileInstanceGuard::LockFileInstanceGuard()
    : folder_(RuntimeFolder() != nullptr ? RuntimeFolder() : "/tmp"),
      user_in_name_(RuntimeFolder() == nullptr) {}

LockFileInstanceGuard::LockFileInstanceGuard(std::string folder, bool user_in_name)
    : folder_(std::move(folder)), user_in_name_(user_in_name) {}

std::string LockFileInstanceGuard::LockFilePath(std::string_view name) const {
    std::string file = TitleFileName(name);
    if (user_in_name_) {
        file += "-" + std::to_string(::geteuid());
    }
    return folder_ + "/" + file + ".lock";
}

int LockFileInstanceGuard::Acquire(std::string_view name, bool& alreadyHeld) {
    alreadyHeld = false;
    // Never through a planted link, and private to this user.
    const int fd =
        open(LockFilePath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return 0;
    }
    // A file of this name that another user made is not this user's lock.
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        close(fd);
        return 0;
    }
    ::fchmod(fd, 0600);
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Only EWOULDBLOCK means another holder; other failures return 0 with alreadyHeld false.
        // errno is read before close, which may change it.
        alreadyHeld = errno == EWOULDBLOCK;
        close(fd);
        return 0;
    }
    // Descriptor 0 is valid, so it becomes handle 1 and 0 stays free for no lock; Release
    // subtracts the one again.
    return fd + 1;
}

void LockFileInstanceGuard::Release(int handle) {
    if (handle > 0) {
        flock(handle - 1, LOCK_UN);
        close(handle - 1);
    }
}

}  // namespace platform
