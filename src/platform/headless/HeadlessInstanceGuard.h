// The single-instance lock within the process, for tests: a name held by one Acquire is
// already held for the next until it is released.
#pragma once

#include <map>
#include <string>

#include "platform/InstanceGuard.h"

namespace platform::headless {

class HeadlessInstanceGuard : public InstanceGuard {
public:
    int Acquire(std::string_view name, bool& alreadyHeld) override;
    void Release(int handle) override;

    bool IsHeld(std::string_view name) const;

private:
    std::map<int, std::string> held_;
    int nextHandle_ = 1;
};

}  // namespace platform::headless
