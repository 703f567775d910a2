/*
 * Keeps a single instance by an exclusive flock on a file for each name. The lock lasts while the
 * descriptor stays open, so Acquire hands the descriptor out as the handle and Release closes it.
 */
#include "platform/LockFileInstanceGuard.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Text.h"

namespace platform {
namespace {

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value falls back to /tmp.
    return runtime != nullptr && runtime[0] == '/' ? std::string(runtime) : std::string("/tmp");
}

}  // namespace

LockFileInstanceGuard::LockFileInstanceGuard() : folder_(RuntimeFolder()) {}

std::string LockFileInstanceGuard::LockFilePath(std::string_view name) const {
    std::string file = SjisToUtf8(name);
    // A '/' left in the name would make the path point into another folder.
    for (char& c : file) {
        if (c == '/') {
            c = '_';
        }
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
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Only EWOULDBLOCK means that someone else holds the lock; other errors leave alreadyHeld
        // false.
        alreadyHeld = errno == EWOULDBLOCK;
        close(fd);
        return 0;
    }
    // Descriptor 0 is valid but handle 0 means no lock, so handles are one higher: descriptor 3
    // becomes 4.
    return fd + 1;
}

void LockFileInstanceGuard::Release(int handle) {
    if (handle > 0) {
        flock(handle - 1, LOCK_UN);
        close(handle - 1);
    }
}

}  // namespace platform
