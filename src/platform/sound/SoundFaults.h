// Failures that the headless sound device produces on request, for the engine's error paths.
#pragma once

#include <atomic>

namespace platform {

struct SoundFaults {
    std::atomic<bool> failCreate{false};
    std::atomic<bool> refusePriorityLevel{false};
    std::atomic<bool> refuseNormalLevel{false};
    // Each counts the next calls that fail; 0 lets every call through.
    std::atomic<int> failBufferCreations{0};
    std::atomic<int> failLocks{0};
    std::atomic<int> failUnlocks{0};
};

// True (and one less to come) when a counted failure is due; a null set never fails.
inline bool TakeFault(SoundFaults* faults, std::atomic<int> SoundFaults::*counter) {
    if (faults == nullptr) {
        return false;
    }
    std::atomic<int>& due = faults->*counter;
    int left = due.load();
    while (left > 0) {
        if (due.compare_exchange_weak(left, left - 1)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
