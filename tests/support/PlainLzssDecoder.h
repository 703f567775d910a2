// The LZSS stream decoded the plain way, through a 4096-byte ring that starts zeroed: the
// reference the engine's decoder is tested against and the baseline its speed is measured
// against. Returns false when the stream ends before length bytes were produced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline bool PlainLzssDecode(const std::uint8_t* source, std::size_t sourceLength,
                            std::uint8_t* output, std::size_t length) {
    constexpr std::size_t kRing = 4096;
    std::uint8_t ring[kRing] = {};
    std::size_t r = kRing - 18;
    std::size_t in = 0;
    std::size_t out = 0;
    unsigned flags = 0;
    while (out < length) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in >= sourceLength) {
                return false;
            }
            flags = source[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= sourceLength) {
                return false;
            }
            output[out++] = ring[r] = source[in++];
            r = (r + 1) % kRing;
            continue;
        }
        if (sourceLength - in < 2) {
            return false;
        }
        const std::size_t position = source[in] | ((source[in + 1] & 0xF0) << 4);
        const std::size_t count = (source[in + 1] & 0x0F) + 3;
        in += 2;
        for (std::size_t k = 0; k < count && out < length; ++k) {
            output[out++] = ring[r] = ring[(position + k) % kRing];
            r = (r + 1) % kRing;
        }
    }
    return true;
}
