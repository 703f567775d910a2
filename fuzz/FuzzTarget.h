// What every fuzz target shares: the entry point libFuzzer calls (and the replay program calls
// for each file of a corpus), and the check a target makes of what must always hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

using Input = std::span<const std::uint8_t>;

// A broken promise is a finding: the process aborts, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// At most this many bytes of an input are used, so one input stays quick.
inline constexpr std::size_t kMostInputBytes = 1 << 20;

inline Input Bounded(const std::uint8_t* data, std::size_t size) {
    return {data, size < kMostInputBytes ? size : kMostInputBytes};
}

}  // namespace fuzz
