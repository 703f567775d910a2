/*
 * Builds decimal text from the lowest digit up, putting each new digit in front, and adds the sign
 * last, so zero padding stays behind the minus.
 */
#include "app/NumberFormat.h"

namespace {

// INT_MIN has no int magnitude; its unsigned one is exact.
unsigned Magnitude(int value) {
    return value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
}

}  // namespace

std::string FormatNumberPadded(int value, int digits) {
    std::string text;
    unsigned magnitude = Magnitude(value);
    for (int i = 0; i < digits; ++i) {
        text.insert(text.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    }
    return value < 0 ? "-" + text : text;
}

std::string FormatNumber(int value) {
    std::string text;
    unsigned magnitude = Magnitude(value);
    // The body runs once even for 0, which therefore gives "0" and not an empty string.
    do {
        text.insert(text.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return value < 0 ? "-" + text : text;
}
