// The player's linear volume settings as DirectSound attenuation.
#pragma once

#include <cstdint>

// Hundredths of a decibel for value out of maximum: -10000 (silent) for value <= 0, 0 (full)
// for value >= maximum, else 2000 × log10(value / maximum) truncated toward zero, never below
// -10000. The arguments are 64-bit so that the fade's products cannot overflow.
int VolumeToDecibels(std::int64_t value, std::int64_t maximum);
