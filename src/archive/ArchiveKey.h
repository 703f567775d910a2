// The archive key is kept in the program as a blob: a 16-bit little-endian count, then the
// key's bytes in reverse order, each passed through TransformKeyByte. BuildArchiveKey undoes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine_settings.h"

// Its own inverse: the blob is made with the same function that reads it.
constexpr std::uint8_t TransformKeyByte(std::uint8_t byte) {
    return static_cast<std::uint8_t>(byte ^ settings::kArchiveKeyXor);
}

template <std::size_t Size>
constexpr std::array<std::uint8_t, Size + 1> MakeArchiveKeyBlob(const char (&key)[Size]) {
    static_assert(Size >= 1 && Size - 1 <= 0xFFFF, "the blob counts the key in 16 bits");
    constexpr std::size_t length = Size - 1;
    std::array<std::uint8_t, Size + 1> blob{};
    blob[0] = static_cast<std::uint8_t>(length & 0xFF);
    blob[1] = static_cast<std::uint8_t>(length >> 8);
    for (std::size_t i = 0; i < length; ++i) {
        blob[2 + i] = TransformKeyByte(static_cast<std::uint8_t>(key[length - 1 - i]));
    }
    return blob;
}

// Made at compile time, so the key itself is not stored in the program.
inline constexpr auto kArchiveKeyBlob = MakeArchiveKeyBlob(settings::kArchiveKey);

// The key a blob stands for; a count beyond the blob's bytes takes only the bytes there are.
std::string BuildArchiveKey(std::span<const std::uint8_t> blob);
