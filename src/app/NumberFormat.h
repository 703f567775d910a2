// Decimal text of ints: save file names, voice file numbers, the fatal error's code, script
// texts.
#pragma once

#include <string>

// "-" for a negative value, then exactly digits decimal digits of the magnitude: the lowest
// ones, zero-padded ((7, 3) gives "007", (1234, 3) gives "234"); digits <= 0 gives the sign
// alone.
std::string FormatNumberPadded(int value, int digits);

// "-" for a negative value, then the digits of the magnitude without leading zeros.
std::string FormatNumber(int value);
