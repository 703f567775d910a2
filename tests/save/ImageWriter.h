// Writes block-file images from their parts, independently of BlockFile, so tests can build
// the malformed ones a writer never would.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/ByteWriter.h"
#include "archive/LzssCodec.h"
#include "engine_settings.h"

namespace save_test {

// The sum wraps at 256 before its bits are inverted; a reader undoes it by inverting first and
// subtracting after.
inline std::uint8_t HeaderFormOf(std::uint8_t byte) {
    return static_cast<std::uint8_t>(~(byte + settings::kBlockFileHeaderByte));
}

// One serialised block: name length, data size, name, data.
inline void PutBlock(ByteWriter& out, std::string_view name, std::string_view data) {
    // The name is stored without a terminator, so "ab" counts as 2.
    out.U32(static_cast<std::uint32_t>(name.size()));
    out.U32(static_cast<std::uint32_t>(data.size()));
    out.Append(name);
    out.Append(data);
}

// The payload is given unscrambled. The block count is taken as it stands, so a test can state a
// wrong one. The key is a view whose characters must outlive the call, and it must not be empty
// when there is a payload.
struct ImageParts {
    std::vector<std::uint8_t> plainPayload;
    std::uint32_t blockCount = 0;
    std::string_view key = settings::kBlockFileKey;
    std::vector<std::uint8_t> summary{};
    bool compress = false;
};

inline std::vector<std::uint8_t> WriteImage(const ImageParts& parts) {
    std::vector<std::uint8_t> scrambled = parts.plainPayload;
    for (std::size_t i = 0; i < scrambled.size(); ++i) {
        // The key repeats over the payload. With key byte 0x41, a 0x01 gives 0x42 and is stored as
        // 0xBD.
        const auto k = static_cast<std::uint8_t>(parts.key[i % parts.key.size()]);
        scrambled[i] = static_cast<std::uint8_t>(~(scrambled[i] + k));
    }
    std::vector<std::uint8_t> stored = scrambled;
    std::uint32_t unpacked = 0;
    if (parts.compress) {
        auto codec = std::make_unique<LzssCodec>();
        std::uint8_t* encoded = nullptr;
        std::uint32_t length = 0;
        // Packing works on the scrambled bytes, so a reader unpacks first. If encoding fails, the
        // image stays uncompressed, with an unpacked size of 0.
        if (codec->Encode(scrambled.data(), static_cast<std::uint32_t>(scrambled.size()), encoded,
                          length, true) == 0) {
            stored.assign(encoded, encoded + length);
            unpacked = static_cast<std::uint32_t>(scrambled.size());
        }
        delete[] encoded;
    }
    ByteWriter out;
    out.Append(std::string_view("ZARIN_GAME_SAVE_"));
    // Six 32-bit fields follow the 16-byte tag, which puts the summary at offset 40.
    out.U32(parts.blockCount);
    out.U32(static_cast<std::uint32_t>(parts.key.size()));
    out.U32(static_cast<std::uint32_t>(stored.size()));
    out.U32(unpacked);
    out.U32(static_cast<std::uint32_t>(parts.summary.size()));
    out.U32(0);
    out.Append(parts.summary);
    for (char byte : parts.key) {
        out.U8(HeaderFormOf(static_cast<std::uint8_t>(byte)));
    }
    out.Append(stored);
    return out.Bytes();
}

}  // namespace save_test
