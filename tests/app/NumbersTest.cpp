/*
 * Checks decimal formatting and fixed-point trigonometry with tables of cases. A full turn is 256
 * angle steps, the sine peaks at 65535, and products are shifted right by 16. The cases lean on
 * the edges: int limits, digit counts of zero or less, and angles outside one turn.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/NumberFormat.h"
#include "app/Trigonometry.h"

namespace {

// The count fixes the number of digits exactly: 1234 in three digits loses its leading digit and
// gives 234. The minus sign is not counted, so -5 gives -005. A count of zero or less leaves at
// most the sign.
TEST(NumberFormat, Padded) {
    const struct {
        int value, digits;
        std::string expected;
    } cases[] = {
        {7, 3, "007"},
        {1234, 3, "234"},
        {-5, 3, "-005"},
        {0, 3, "000"},
        {999, 3, "999"},
        {5, 0, ""},
        {-5, 0, "-"},
        {-5, -2, "-"},
        {INT_MIN, 3, "-648"},
        {INT_MAX, 12, "002147483647"},
        {INT_MIN, 10, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumberPadded(c.value, c.digits), c.expected) << c.value << ' ' << c.digits;
    }
}

TEST(NumberFormat, Plain) {
    const struct {
        int value;
        std::string expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-120, "-120"},
        {1000, "1000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value), c.expected) << c.value;
    }
}

TEST(Trigonometry, SineTableValues) {
    const auto& sine = SineTable();
    const struct {
        int k, value;
    } cases[] = {{0, 0},       {1, 1608}, {16, 25079},   {32, 46340}, {64, 65535},
                 {100, 41575}, {128, 0},  {192, -65535}, {255, -1608}};
    for (const auto& c : cases) {
        EXPECT_EQ(sine[c.k], c.value) << c.k;
    }
    for (int k = 0; k < 128; ++k) {
        EXPECT_EQ(sine[k + 128], -sine[k]) << k;  // odd around the half turn
    }
}

TEST(Trigonometry, FixedSinMulTakesAnyAngle) {
    // Angles wrap to 0..255: -192 becomes 64, and INT_MIN, a multiple of 256, becomes 0. With v at
    // INT_MAX the product no longer fits 32 bits before the shift.
    const struct {
        int angle, v, expected;
    } cases[] = {
        {64, 65536, 65535},
        {64 + 256, 65536, 65535},
        {-192, 65536, 65535},
        {-64, 65536, -65535},
        {INT_MIN, 65536, 0},
        {INT_MIN + 64, 65536, 65535},
        {192, 1, -1},  // the shift is arithmetic: -65535 >> 16 is -1
        {64, INT_MAX, 2147450879},
        {64, INT_MIN, -2147450880},
        {1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedSinMul(c.angle, c.v), c.expected) << c.angle << ' ' << c.v;
    }
}

TEST(Trigonometry, PolarStep) {
    const struct {
        int x, y, angle, radius, x_after, y_after;
    } cases[] = {
        {0, 0, 0, 65536, 65535, 0},
        {0, 0, 64, 65536, 0, -65535},  // angle 64 moves up the screen
        {10, 10, 128, 65536, 10 - 65535, 10},
        {0, 0, 192, 65536, 0, 65535},
        {0, 0, INT_MAX, 65536, 65516, 1608},  // angle 255; angle + 64 does not overflow
        {INT_MAX, INT_MIN, 0, 65536, INT_MIN + 65534, INT_MIN},  // sums wrap
        {0, INT_MIN, 64, 65536, 0, INT_MAX - 65534},
    };
    for (const auto& c : cases) {
        // PolarStep changes its arguments in place, so it works on copies of the constant case.
        int x = c.x;
        int y = c.y;
        PolarStep(x, y, c.angle, c.radius);
        EXPECT_EQ(x, c.x_after) << c.angle;
        EXPECT_EQ(y, c.y_after) << c.angle;
    }
}

}  // namespace
