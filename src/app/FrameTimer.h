// Paces the main loop at a fixed rate. Frame lengths are whole milliseconds with the fraction
// carried in 16.16 fixed point (at 60 per second: 16, 17, 16, 17, 17, 16, ...); a long frame is
// made up by the next ones, and a loop 250 ms or more behind restarts the schedule from now.
#pragma once

#include <cstdint>

class FrameTimer {
public:
    FrameTimer();

    // Restarts the schedule now; 0 turns pacing off.
    void SetRate(std::uint32_t rate);
    void Reset();

    // Once per frame, after it was presented: sleeps out the rest of the frame.
    void Wait();

    // The last behind-schedule Wait found the loop three or more frame lengths behind.
    bool IsLate() const { return late_; }

    std::uint32_t Rate() const { return rate_; }
    std::uint32_t Period() const { return period_; }

private:
    std::uint32_t rate_ = 0;
    std::uint32_t period_ = 0;       // 16.16 milliseconds
    std::uint32_t accumulator_ = 0;  // 16.16 milliseconds; the fraction carries
    std::uint32_t frameStart_ = 0;   // scheduled start of the current frame
    bool late_ = false;
};
