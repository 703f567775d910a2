/*
 * Checks a fifteen-bit random generator and the scaling of its output to a range. The seed is
 * shared by all callers, so each test sets or resets it before drawing, and the fixture resets it
 * afterwards.
 */
#include "app/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "support/TempProgramFolder.h"

namespace {

class RandomTest : public ::testing::Test {
protected:
    ~RandomTest() override { ResetRandomSeed(); }
};

// With n = 32768 the scale factor is just above 1, so the result is the generator's output.
TEST_F(RandomTest, FollowsTheFifteenBitGenerator) {
    SeedRandom(1);
    for (int expected : {41, 18467, 6334, 26500, 19169}) {
        EXPECT_EQ(RandomRange(32768), expected);
    }
}

TEST_F(RandomTest, SeedsFromTheClockAtFirstUse) {
    test_support::TempProgramFolder folder;
    folder.Clock().Set(1);
    ResetRandomSeed();
    EXPECT_EQ(RandomRange(32768), 41);
    // A later clock value has no effect until the next reset: 18467 is the second output for seed
    // 1.
    folder.Clock().Set(2);
    EXPECT_EQ(RandomRange(32768), 18467);  // seeded once only
}

TEST_F(RandomTest, StaysInsideTheRange) {
    SeedRandom(12345);
    std::set<int> sixes;
    for (int i = 0; i < 1000; ++i) {
        // Ranges of 1 and 0 both give 0, and a negative n mirrors the range, so -6 gives -5 to 0.
        EXPECT_EQ(RandomRange(1), 0);
        EXPECT_EQ(RandomRange(0), 0);
        const int six = RandomRange(6);
        ASSERT_GE(six, 0);
        ASSERT_LT(six, 6);
        sixes.insert(six);
        const int negative = RandomRange(-6);
        ASSERT_LE(negative, 0);
        ASSERT_GT(negative, -6);
    }
    EXPECT_EQ(sixes.size(), 6u);
}

TEST_F(RandomTest, TheLargestOutputStaysBelowN) {
    constexpr std::uint32_t kSeedBeforeMaximum = 0xF01BF641;  // next output 32767
    const struct {
        int n, expected;
    } cases[] = {{6, 5}, {32767, 32766}, {INT_MAX, INT_MAX - 2}, {-6, -5}, {INT_MIN, INT_MIN + 2}};
    for (const auto& c : cases) {
        // Each draw moves the generator on, so every case needs the seed again.
        SeedRandom(kSeedBeforeMaximum);
        EXPECT_EQ(RandomRange(c.n), c.expected) << c.n;
    }
}

}  // namespace
