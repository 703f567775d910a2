// A clock for tests: time moves only when a test sets or advances it, or when someone sleeps.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/Clock.h"

namespace platform::headless {

class FakeClock : public Clock {
public:
    struct PeriodCall {
        bool begin;  // BeginPeriod, else EndPeriod
        std::uint32_t milliseconds;
        bool operator==(const PeriodCall&) const = default;
    };

    explicit FakeClock(std::uint32_t start = 0) : now_(start) {}

    std::uint32_t Now() override { return now_.load(); }
    void Sleep(std::uint32_t milliseconds) override { Advance(milliseconds); }
    void BeginPeriod(std::uint32_t milliseconds) override;
    void EndPeriod(std::uint32_t milliseconds) override;

    void Set(std::uint32_t now) { now_.store(now); }
    // Wraps at 2^32 like the real clock.
    void Advance(std::uint32_t milliseconds) { now_.fetch_add(milliseconds); }

    std::vector<PeriodCall> PeriodCalls() const;

private:
    std::atomic<std::uint32_t> now_;
    mutable std::mutex mutex_;
    std::vector<PeriodCall> period_calls_;
};

}  // namespace platform::headless
