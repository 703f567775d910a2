// The single-instance lock of the host: flock on a lock file named after the guard's name, in
// the user's runtime folder ($XDG_RUNTIME_DIR), else in /tmp with the user id in the name, so
// that only this user's running game holds it. The file stays; the lock ends with the process
// at the latest.
#pragma once

#include <string>

#include "platform/InstanceGuard.h"

namespace platform {

class LockFileInstanceGuard : public InstanceGuard {
public:
    LockFileInstanceGuard();
    // user_in_name: the folder is shared by every user.
    explicit LockFileInstanceGuard(std::string folder, bool user_in_name = false);

    int Acquire(std::string_view name, bool& alreadyHeld) override;
    void Release(int handle) override;

    // The lock file's host path for a name (Shift-JIS): UTF-8, '/' made '_', then "-<user id>"
    // in a shared folder, and ".lock".
    std::string LockFilePath(std::string_view name) const;

private:
    std::string folder_;
    bool user_in_name_;
};

}  // namespace platform
