/*
 * Keeps one 32-bit generator state for the whole process, which NextRandom advances and
 * RandomRange scales to the caller's range.
 */
#include "app/Random.h"

#include <bit>

#include "platform/Clock.h"
#include "platform/Platform.h"

namespace {

// 1/32767 in single precision, just below the true value, so r = 32767 stays below n.
constexpr double kScale = static_cast<double>(std::bit_cast<float>(std::uint32_t{0x38000100}));

std::uint32_t random_state = 0;
bool seeded = false;

int NextRandom() {
    random_state = random_state * 214013u + 2531011u;
    return static_cast<int>((random_state >> 16) & 0x7FFFu);
}

}  // namespace

void SeedRandom(std::uint32_t seed) {
    random_state = seed;
    seeded = true;
}

void ResetRandomSeed() {
    seeded = false;
}

int RandomRange(int n) {
    if (!seeded) {
        platform::Clock* clock = platform::Current().clock;
        SeedRandom(clock != nullptr ? clock->Now() : 0);
    }
    // The product is formed in double, so a large n cannot overflow an int. With n = 6, r = 16384
    // gives about 3.00009, so 3, and r = 32767 gives just under 6, so 5.
    return static_cast<int>(static_cast<double>(NextRandom()) * n * kScale);
}
