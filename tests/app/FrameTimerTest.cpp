#include "app/FrameTimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/FakeClock.h"

namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::Current();
        platform::Platform bundle = previous_;
        bundle.clock = &clock_;
        platform::Install(bundle);
    }
    void TearDown() override { platform::Install(previous_); }

    // How long one Wait slept, after the frame itself took work milliseconds.
    std::uint32_t FrameSleep(FrameTimer& timer, std::uint32_t work) {
        clock_.Advance(work);
        const std::uint32_t before = clock_.Now();
        timer.Wait();
        return clock_.Now() - before;
    }

    platform::headless::FakeClock clock_{1000};
    platform::Platform previous_;
};

TEST_F(FrameTimerTest, SixtyPerSecondCarriesTheFraction) {
    FrameTimer timer;
    EXPECT_EQ(timer.Rate(), 60u);
    EXPECT_EQ(timer.Period(), 1092266u);
    const std::vector<std::uint32_t> expected = {16, 17, 16, 17, 17, 16, 17, 17, 16};
    std::vector<std::uint32_t> lengths;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        lengths.push_back(FrameSleep(timer, 0));
    }
    EXPECT_EQ(lengths, expected);

    // Sixty frames take 999 ms of the schedule: the last 16.16 fraction is still carried.
    FrameTimer second;
    const std::uint32_t start = clock_.Now();
    for (int i = 0; i < 60; ++i) {
        second.Wait();
    }
    EXPECT_EQ(clock_.Now() - start, 999u);
}

TEST_F(FrameTimerTest, ShortFrameSleepsTheRest) {
    FrameTimer timer;
    EXPECT_EQ(FrameSleep(timer, 5), 11u);  // a 16 ms frame
    EXPECT_EQ(FrameSleep(timer, 5), 12u);  // a 17 ms frame
    EXPECT_FALSE(timer.IsLate());
}

TEST_F(FrameTimerTest, LongFrameIsMadeUpByTheNextFrames) {
    FrameTimer timer;
    EXPECT_EQ(FrameSleep(timer, 40), 0u);  // 24 ms behind
    EXPECT_FALSE(timer.IsLate());
    EXPECT_EQ(FrameSleep(timer, 0), 0u);  // 17 ms frame: still 7 behind
    EXPECT_EQ(FrameSleep(timer, 0), 9u);  // 16 ms frame: back on schedule
    EXPECT_EQ(FrameSleep(timer, 0), 17u);
}

TEST_F(FrameTimerTest, FarBehindIsLateWhileThreeFramesBehind) {
    FrameTimer timer;
    EXPECT_EQ(FrameSleep(timer, 100), 0u);  // 84 ms behind: three frames or more
    EXPECT_TRUE(timer.IsLate());
    // Catching up without sleeping: 67, 51, 34, 17 and 1 ms behind, then on schedule again.
    struct Step {
        std::uint32_t slept;
        bool late;
    };
    const std::vector<Step> expected = {{0, true},  {0, true},  {0, false},
                                        {0, false}, {0, false}, {16, false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FrameSleep(timer, 0), expected[i].slept);
        EXPECT_EQ(timer.IsLate(), expected[i].late);
    }
}

TEST_F(FrameTimerTest, StallOfAQuarterSecondDropsTheBacklog) {
    FrameTimer timer;
    EXPECT_EQ(FrameSleep(timer, 300), 0u);
    EXPECT_FALSE(timer.IsLate());
    EXPECT_EQ(FrameSleep(timer, 0), 17u);  // the schedule restarted now: no catch-up burst
}

TEST_F(FrameTimerTest, ClockWrapDoesNotDisturbPacing) {
    clock_.Set(0xFFFFFFF0u);
    FrameTimer timer;
    const std::vector<std::uint32_t> expected = {16, 17, 16, 17};
    std::vector<std::uint32_t> lengths;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        lengths.push_back(FrameSleep(timer, 0));
    }
    EXPECT_EQ(lengths, expected);
    EXPECT_EQ(FrameSleep(timer, 5), 12u);  // a 17 ms frame across the wrap
    EXPECT_LT(clock_.Now(), 0x100u);
}

TEST_F(FrameTimerTest, RateZeroDoesNotPace) {
    FrameTimer timer;
    timer.SetRate(0);
    EXPECT_EQ(FrameSleep(timer, 0), 0u);
    EXPECT_EQ(FrameSleep(timer, 500), 0u);
    EXPECT_FALSE(timer.IsLate());
}

TEST_F(FrameTimerTest, SetRateRestartsTheSchedule) {
    FrameTimer timer;
    clock_.Advance(1000);
    timer.SetRate(60);
    EXPECT_EQ(FrameSleep(timer, 0), 16u);
    timer.SetRate(50);
    EXPECT_EQ(FrameSleep(timer, 0), 20u);
}

}  // namespace
