/*
 * Converts block-file keys between plain text and a length-prefixed stored form. The two
 * configured keys become byte arrays at compile time, and each is copied once into a vector on
 * first request. MakeKeyBlob does the same conversion at run time for other keys, and KeyFromBlob
 * undoes both.
 */
#include "save/BlockFileKey.h"

#include <array>
#include <cstddef>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "engine_settings.h"

namespace {

static_assert(sizeof settings::kBlockFileKey - 1 == 12, "the block-file key is 12 bytes");
static_assert(sizeof settings::kSaveListKey - 1 == 12, "the save-list key is 12 bytes");

constexpr std::uint8_t kStoredFormXor = 0x96;

constexpr std::uint8_t SwapNibbles(std::uint8_t byte) {
    return static_cast<std::uint8_t>(byte << 4 | byte >> 4);
}

constexpr std::uint8_t StoreKeyByte(std::uint8_t plain) {
    // The nibbles are swapped first and the mask applied second: 0x41 becomes 0x14, then 0x14 ^
    // 0x96 = 0x82.
    return static_cast<std::uint8_t>(SwapNibbles(plain) ^ kStoredFormXor);
}

std::uint8_t RestoreKeyByte(std::uint8_t stored) {
    // Undoes StoreKeyByte in reverse order, mask first: 0x82 becomes 0x14, then 0x41.
    return SwapNibbles(static_cast<std::uint8_t>(stored ^ kStoredFormXor));
}

// Made at compile time, so the plain keys are not stored in the program.
template <std::size_t Size>
constexpr std::array<std::uint8_t, Size + 1> StoredKeyBlob(const char (&key)[Size]) {
    // Size counts the terminating zero, which is not stored. A 12-byte key has Size 13 and gives a
    // 14-byte blob: two length bytes, then the key.
    constexpr std::size_t length = Size - 1;
    std::array<std::uint8_t, Size + 1> blob{};
    blob[0] = static_cast<std::uint8_t>(length & 0xFF);
    blob[1] = static_cast<std::uint8_t>(length >> 8);
    for (std::size_t i = 0; i < length; ++i) {
        blob[2 + i] = StoreKeyByte(static_cast<std::uint8_t>(key[i]));
    }
    return blob;
}

constexpr auto kSharedKeyBlob = StoredKeyBlob(settings::kBlockFileKey);
constexpr auto kSaveListKeyBlob = StoredKeyBlob(settings::kSaveListKey);

}  // namespace

KeyBlob MakeKeyBlob(std::string_view key) {
    // A longer key is cut here so that its size fits the 16-bit length.
    key = key.substr(0, 0xFFFF);
    ByteWriter out;
    out.U16(static_cast<std::uint16_t>(key.size()));
    for (char byte : key) {
        out.U8(StoreKeyByte(static_cast<std::uint8_t>(byte)));
    }
    return out.Bytes();
}

std::vector<std::uint8_t> KeyFromBlob(const KeyBlob& blob) {
    ByteReader in(blob.data(), blob.size());
    std::uint16_t length = in.U16();
    std::span<const std::uint8_t> stored = in.View(length);
    // One check covers both a missing length and a key shorter than its length claims; bytes after
    // the key are ignored.
    if (in.Failed()) {
        return {};
    }
    std::vector<std::uint8_t> key;
    key.reserve(stored.size());
    for (std::uint8_t byte : stored) {
        key.push_back(RestoreKeyByte(byte));
    }
    return key;
}

const KeyBlob& SharedKeyBlob() {
    static const KeyBlob blob(kSharedKeyBlob.begin(), kSharedKeyBlob.end());
    return blob;
}

const KeyBlob& SaveListKeyBlob() {
    static const KeyBlob blob(kSaveListKeyBlob.begin(), kSaveListKeyBlob.end());
    return blob;
}
