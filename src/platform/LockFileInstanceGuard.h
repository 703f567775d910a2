// The single-instance lock of the host: flock on a lock file named after the guard's name in
// the runtime folder ($XDG_RUNTIME_DIR, else /tmp). The file stays; the lock ends with the
// process at the latest.
#pragma once

#include <string>

#include "platform/InstanceGuard.h"

namespace platform {

class LockFileInstanceGuard : public InstanceGuard {
public:
    LockFileInstanceGuard();
    explicit LockFileInstanceGuard(std::string folder) : folder_(std::move(folder)) {}

    int Acquire(std::string_view name, bool& alreadyHeld) override;
    void Release(int handle) override;

    // The lock file's host path for a name (Shift-JIS): UTF-8, '/' made '_', ".lock" added.
    std::string LockFilePath(std::string_view name) const;

private:
    std::string folder_;
};

}  // namespace platform
