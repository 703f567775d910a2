/*
 * Checks that the fake clock stands still between calls and keeps its time modulo 2^32, and that
 * the operating system's clock sleeps no shorter than asked.
 */
#include <gtest/gtest.h>

#include "platform/OsClock.h"
#include "platform/headless/FakeClock.h"

namespace {

using platform::headless::FakeClock;

TEST(FakeClock, MovesOnlyWhenToldAndWrapsAt32Bits) {
    FakeClock clock(0xFFFFFFF0u);
    EXPECT_EQ(clock.Now(), 0xFFFFFFF0u);
    EXPECT_EQ(clock.Now(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x10 is exactly 2^32, so the 32-bit time lands on 0.
    clock.Sleep(0x10);
    EXPECT_EQ(clock.Now(), 0u);
    clock.Advance(17);
    EXPECT_EQ(clock.Now(), 17u);
    clock.Set(0xFFFFFFFFu);
    clock.Advance(2);
    EXPECT_EQ(clock.Now(), 1u);
    EXPECT_EQ(clock.Now() - 0xFFFFFFFFu, 2u);  // elapsed time survives the wrap
}

TEST(FakeClock, RecordsTimerPeriods) {
    FakeClock clock;
    clock.BeginPeriod(1);
    clock.EndPeriod(1);
    EXPECT_EQ(clock.PeriodCalls(), (std::vector<FakeClock::PeriodCall>{{true, 1}, {false, 1}}));
}

// Only a lower bound is checked, because a scheduler may wake the thread late.
TEST(OsClock, SleepsAtLeastTheTimeAsked) {
    platform::OsClock clock;
    const std::uint32_t before = clock.Now();
    clock.Sleep(3);
    EXPECT_GE(clock.Now() - before, 3u);
}

}  // namespace
