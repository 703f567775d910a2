// The kernel's MulDiv: a × b / c with a 64-bit product, rounded half away from zero; -1 when
// c is 0 or the result does not fit an int.
#pragma once

#include <cstdint>
#include <limits>

inline int MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) {
        return -1;
    }
    const std::int64_t product = a * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor =
        c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return -1;
    }
    return negative ? -static_cast<int>(quotient) : static_cast<int>(quotient);
}
