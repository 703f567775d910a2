/*
 * Checks two functions against tables of worked values: the conversion of a linear volume setting
 * to hundredths of a decibel, and a multiply-and-divide that takes 64-bit operands and gives an
 * int. Each row stands alone.
 */
#include "sound/Volume.h"

#include <gtest/gtest.h>

#include <climits>

#include "sound/MulDiv.h"

namespace {

TEST(VolumeTest, LinearSettingsBecomeHundredthsOfADecibel) {
    struct Case {
        std::int64_t value, maximum;
        int expected;
    } cases[] = {
        {0, 10, -10000},
        {-3, 10, -10000},
        {10, 10, 0},
        {15, 10, 0},
        {5, 10, -602},
        {9, 10, -91},
        {3, 10, -1045},
        {4, 0, 0},
        {1, 10, -2000},
        {59, 60, -14},
        {58, 60, -29},
        {30, 60, -602},
        {2, 60, -2954},
        {1, 60, -3556},
        // Far below 1/100000 the logarithm would fall under DirectSound's floor.
        {1, 1000000, -10000},
        {1, 2000000000, -10000},
        // Fade products beyond 32 bits.
        {std::int64_t{INT_MAX} * 59, std::int64_t{INT_MAX} * 60, -14},
    };
    // Expected values are 2000 * log10(value / maximum) cut toward zero: 3 of 10 gives -1045.76,
    // so -1045. A zero maximum yields 0, not a division by zero.
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeToDecibels(c.value, c.maximum), c.expected)
            << c.value << " of " << c.maximum;
    }
}

TEST(VolumeTest, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        std::int64_t a, b, c;
        int expected;
    } cases[] = {
        {1000, 44100, 1000, 44100},
        {44100, 1000, 44100, 1000},
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {5, 1, 3, 2},
        {1, 1, 3, 0},
        {7, 1, 0, -1},
        {INT_MAX, 4, 1, -1},
        {INT_MAX, 2, 2, INT_MAX},
        {264600, 1000, 176400, 1500},
    };
    // A zero divisor or a quotient too large for int gives -1, but INT_MAX * 2 / 2 passes, since
    // the product alone may exceed 32 bits.
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

}  // namespace
