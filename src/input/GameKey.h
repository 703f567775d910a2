// The eleven game keys: bit numbers in the key bits of the input state, each read from one
// keyboard scan code.
#pragma once

#include <array>
#include <cstdint>

enum class GameKey : std::uint8_t {
    LeftShift = 0,
    RightShift = 1,
    LeftControl = 2,
    RightControl = 3,
    Space = 4,
    Return = 5,
    NumpadEnter = 6,
    Up = 7,
    Right = 8,
    Down = 9,
    Left = 10,
};

inline constexpr int kGameKeyCount = 11;

constexpr std::uint32_t GameKeyBit(GameKey key) {
    return 1u << static_cast<unsigned>(key);
}

// Either Shift shows a page at once; either Control skips read text.
inline constexpr std::uint32_t kKeyMaskInstant =
    GameKeyBit(GameKey::LeftShift) | GameKeyBit(GameKey::RightShift);
inline constexpr std::uint32_t kKeyMaskSkip =
    GameKeyBit(GameKey::LeftControl) | GameKeyBit(GameKey::RightControl);
static_assert(kKeyMaskInstant == 3 && kKeyMaskSkip == 12);

// The scan code of each game key, in bit order.
inline constexpr std::array<std::uint8_t, kGameKeyCount> kGameKeyScanCodes = {
    0x2A, 0x36, 0x1D, 0x9D, 0x39, 0x1C, 0x9C, 0xC8, 0xCD, 0xD0, 0xCB,
};
