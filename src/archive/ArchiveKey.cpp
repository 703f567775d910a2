/*
 * Decodes the blob's bytes in order and puts each in front of those before it, which undoes their
 * reversed storage; a blob too short to hold the count gives an empty key.
 */
#include "archive/ArchiveKey.h"

#include <algorithm>

std::string BuildArchiveKey(std::span<const std::uint8_t> blob) {
    if (blob.size() < 2) {
        return {};
    }
    const std::size_t count =
        std::min<std::size_t>(blob[0] | static_cast<std::size_t>(blob[1]) << 8, blob.size() - 2);
    std::string key;
    key.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        key.insert(key.begin(), static_cast<char>(TransformKeyByte(blob[2 + i])));
    }
    return key;
}
