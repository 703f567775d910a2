/*
 * Reads time and sleeps on the monotonic clock, so setting the wall clock does not disturb timing.
 */
#include "platform/OsClock.h"

#include <time.h>

#include <cerrno>

namespace platform {

std::uint32_t OsClock::Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(milliseconds);
}

void OsClock::Sleep(std::uint32_t milliseconds) {
    timespec remaining{static_cast<time_t>(milliseconds / 1000u),
                       static_cast<long>(milliseconds % 1000u) * 1000000L};
    // A signal ends the sleep early with EINTR and leaves the unslept time in remaining, so the
    // loop sleeps only the rest.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &remaining, &remaining) == EINTR) {
    }
}

}  // namespace platform
