/*
 * Looks sines up in a table built once, on first use, and gets cosines by reading it a quarter
 * turn further on.
 */
#include "app/Trigonometry.h"

#include <cmath>

namespace {

std::array<std::int32_t, 256> BuildSineTable() {
    const double pi = static_cast<double>(static_cast<float>(M_PI));
    std::array<std::int32_t, 256> table{};
    for (int k = 0; k < 256; ++k) {
        table[k] = static_cast<std::int32_t>(std::sin(2.0 * pi * k / 256.0) * 65536.0);
    }
    return table;
}

}  // namespace

const std::array<std::int32_t, 256>& SineTable() {
    static const std::array<std::int32_t, 256> table = BuildSineTable();
    return table;
}

int FixedSinMul(int angle, int v) {
    // The shift rounds down, not toward zero: v = 100 gives 99 at angle 64 (6553500 >> 16) but
    // -100 at angle 192.
    const std::int64_t product =
        static_cast<std::int64_t>(SineTable()[static_cast<unsigned>(angle) & 255u]) * v;
    return static_cast<int>(static_cast<std::uint32_t>(product >> 16));
}

void PolarStep(int& x, int& y, int angle, int radius) {
    const int quarter_on = static_cast<int>((static_cast<unsigned>(angle) + 64u) & 255u);
    // Added as unsigned, since overflow of a signed sum would be undefined.
    x = static_cast<int>(static_cast<unsigned>(x) +
                         static_cast<unsigned>(FixedSinMul(quarter_on, radius)));
    y = static_cast<int>(static_cast<unsigned>(y) -
                         static_cast<unsigned>(FixedSinMul(angle, radius)));
}
