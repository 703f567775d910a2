// Position arithmetic of parts: script values that wrap around as 32-bit numbers, and the hit
// rule shared by every part and item.
#pragma once

#include <cstdint>

inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Every edge exclusive: 0 < x - left < w and 0 < y - top < h.
inline bool InsideExclusive(int x, int y, int left, int top, int w, int h) {
    const std::int64_t dx = std::int64_t{x} - left;
    const std::int64_t dy = std::int64_t{y} - top;
    return dx > 0 && dx < w && dy > 0 && dy < h;
}
