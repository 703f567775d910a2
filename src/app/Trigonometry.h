// Fixed-point trigonometry over byte angles: 256 steps per turn, counted counter-clockwise
// from +x; cosine(a) = sine[(a + 64) & 255].
#pragma once

#include <array>
#include <cstdint>

// sin(2 * pi * k / 256) in 16.16, truncated toward zero, with pi rounded to single precision
// (so the quarter turns are 65535 and -65535, not 65536).
const std::array<std::int32_t, 256>& SineTable();

// (sine[angle & 255] * v) >> 16 in 64 bits, the low 32 bits kept; any angle, negative too.
int FixedSinMul(int angle, int v);

// One step of length radius in direction angle: x += cos * radius, y -= sin * radius (screen
// y grows downward, so angle 64 moves up). Sums wrap at 32 bits.
void PolarStep(int& x, int& y, int angle, int radius);
