// The host's millisecond clock: CLOCK_MONOTONIC, wrapping at 2^32 like the Windows millisecond
// timer.
#pragma once

#include "platform/Clock.h"

namespace platform {

class OsClock : public Clock {
public:
    std::uint32_t Now() override;
    void Sleep(std::uint32_t milliseconds) override;
    // The host timer needs no period.
    void BeginPeriod(std::uint32_t) override {}
    void EndPeriod(std::uint32_t) override {}
};

}  // namespace platform
