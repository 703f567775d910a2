// Little-endian building of file images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

// Builds a file image by appending to one growing byte vector. The wider integer and float writers
// all end in U8, low byte first, so the layout does not depend on the host's byte order. A field
// whose value is not known yet is written as a placeholder and overwritten later at its offset.
class ByteWriter {
public:
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value) {
        U8(static_cast<std::uint8_t>(value));
        U8(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            U8(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // Writes the bit pattern, not a converted number: 1.0f becomes 00 00 80 3F.
    void F32(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    // data must not point into this writer's own bytes, since the insert may move them.
    void Append(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    void Append(std::span<const std::uint8_t> data) { Append(data.data(), data.size()); }
    void Append(std::string_view text) { Append(text.data(), text.size()); }

    // Overwrites a word written earlier, for sizes known only at the end.
    void PatchU32(std::size_t offset, std::uint32_t value) {
        // The four bytes from offset must already have been written; the vector does not grow
        // here.
        for (int i = 0; i < 4; ++i) {
            bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

private:
    std::vector<std::uint8_t> bytes_;
};
