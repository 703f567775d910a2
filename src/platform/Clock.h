// The multimedia millisecond clock and sleep.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual std::uint32_t Now() = 0;

    virtual void Sleep(std::uint32_t milliseconds) = 0;

    // The timer period requests of the original; the host clock needs none, but the calls
    // stay so that tests can see them paired.
    virtual void BeginPeriod(std::uint32_t milliseconds) = 0;
    virtual void EndPeriod(std::uint32_t milliseconds) = 0;
};

}  // namespace platform
