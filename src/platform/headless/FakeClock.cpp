/*
 * Logs the timer period calls in order under a mutex; they do not move the time.
 */
#include "platform/headless/FakeClock.h"

namespace platform::headless {

void FakeClock::BeginPeriod(std::uint32_t milliseconds) {
    std::lock_guard<std::mutex> guard(mutex_);
    period_calls_.push_back({true, milliseconds});
}

void FakeClock::EndPeriod(std::uint32_t milliseconds) {
    std::lock_guard<std::mutex> guard(mutex_);
    period_calls_.push_back({false, milliseconds});
}

// Returns a copy, so the caller can read it while other threads add calls.
std::vector<FakeClock::PeriodCall> FakeClock::PeriodCalls() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return period_calls_;
}

}  // namespace platform::headless
