// The named single-instance lock (the stand-in for a named mutex).
#pragma once

#include <string_view>

namespace platform {

class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;

    // Takes the lock of that name (Shift-JIS). alreadyHeld is true when another instance holds
    // it. The result is a handle to pass to Release, or 0 when no lock is held (also when the
    // lock could not be made at all, which does not keep the program from running).
    virtual int Acquire(std::string_view name, bool& alreadyHeld) = 0;

    virtual void Release(int handle) = 0;
};

}  // namespace platform
