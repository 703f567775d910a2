// Random numbers for the scripts, from the engine's own 15-bit generator (seed * 214013 +
// 2531011, output (seed >> 16) & 0x7FFF), so a seed gives the same sequence on every host.
#pragma once

#include <cstdint>

// trunc(r * n * f) for the next generator output r, where f is 1/32767 rounded down to single
// precision: 0 to n - 1 for a positive n, 0 down to n + 1 for a negative one, 0 for 0. The
// first call seeds the generator from the millisecond clock, unless SeedRandom came first.
int RandomRange(int n);

void SeedRandom(std::uint32_t seed);
// The next RandomRange seeds from the clock again.
void ResetRandomSeed();
