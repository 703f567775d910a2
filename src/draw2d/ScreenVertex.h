// The pre-transformed vertex of a screen quad (vertex format 0x144); a quad holds four in the
// order top-left, top-right, bottom-left, bottom-right.
#pragma once

#include <cstdint>

struct ScreenVertex {
    float x;  // pixels
    float y;
    float z;               // 0 near to 1 far
    float rhw;             // 1
    std::uint32_t colour;  // ARGB
    float u;
    float v;
};
static_assert(sizeof(ScreenVertex) == 28);

// z of an object of depth priority d: (0x100000 - d) x 2^-20, the difference taken as an
// unsigned 32-bit number; a larger d is nearer.
inline float DepthOfPriority(int priority) {
    const std::uint32_t distance = 0x100000u - static_cast<std::uint32_t>(priority);
    return static_cast<float>(static_cast<double>(distance) / 1048576.0);
}
