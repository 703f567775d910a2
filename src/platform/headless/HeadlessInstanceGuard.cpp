/*
 * Maps each handle to the name it holds; Acquire searches the names, Release goes by handle.
 */
#include "platform/headless/HeadlessInstanceGuard.h"

namespace platform::headless {

int HeadlessInstanceGuard::Acquire(std::string_view name, bool& alreadyHeld) {
    alreadyHeld = IsHeld(name);
    if (alreadyHeld) {
        // Real handles start at 1, so 0 means nothing was acquired, and releasing it erases
        // nothing.
        return 0;
    }
    const int handle = nextHandle_++;
    held_.emplace(handle, std::string(name));
    return handle;
}

void HeadlessInstanceGuard::Release(int handle) {
    held_.erase(handle);
}

bool HeadlessInstanceGuard::IsHeld(std::string_view name) const {
    for (const auto& entry : held_) {
        if (entry.second == name) {
            return true;
        }
    }
    return false;
}

}  // namespace platform::headless
