/*
 * Paces frames against a schedule held in frameStart_. Wait adds one period, sleeps until that
 * frame should end and moves the schedule on by the planned length, not the slept one, so sleep
 * errors do not build up.
 */
#include "app/FrameTimer.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

namespace {

// A second in 16.16 milliseconds.
constexpr std::uint32_t kSecond = 1000u << 16;
// From this far behind the schedule restarts instead of catching up.
constexpr std::uint32_t kDropBacklogMilliseconds = 250;

std::uint32_t Now() {
    platform::Clock* clock = platform::Current().clock;
    return clock != nullptr ? clock->Now() : 0;
}

void Sleep(std::uint32_t milliseconds) {
    if (platform::Clock* clock = platform::Current().clock) {
        clock->Sleep(milliseconds);
    }
}

}  // namespace

FrameTimer::FrameTimer() {
    SetRate(60);
}

void FrameTimer::SetRate(std::uint32_t rate) {
    Reset();
    rate_ = rate;
    if (rate != 0) {
        accumulator_ = 0;
        // At 60 this is 65536000 / 60 = 1092266: 16 ms and 43690/65536.
        period_ = kSecond / rate;
    }
}

void FrameTimer::Reset() {
    frameStart_ = Now();
    late_ = false;
}

void FrameTimer::Wait() {
    const std::uint32_t now = Now();
    if (rate_ == 0) {
        return;
    }
    accumulator_ = (accumulator_ & 0xFFFF) + period_;
    const std::uint32_t length = accumulator_ >> 16;
    // The unsigned difference stays right when the clock wraps past zero.
    const std::uint32_t elapsed = now - frameStart_;
    if (elapsed < length) {
        Sleep(length - elapsed);
        frameStart_ += length;
        return;
    }
    std::uint32_t lag = elapsed - length;
    if (lag >= kDropBacklogMilliseconds) {
        lag = 0;
    }
    late_ = lag >= 3 * length;
    // Backdating the start shortens the next waits: 30 ms spent on a 16 ms frame leaves 14 ms to
    // make up.
    frameStart_ = now - lag;
}
