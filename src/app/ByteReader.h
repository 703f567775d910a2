// Bounds-checked little-endian reading of file images. Every read past the end fails and
// leaves the reader failed, so a parser can read a whole header and test once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : ByteReader(bytes.data(), bytes.size()) {}

    std::size_t Size() const { return size_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return failed_ ? 0 : size_ - position_; }
    bool Failed() const { return failed_; }

    // True when count more bytes can be read; count is a 64-bit value from the file.
    bool Has(std::uint64_t count) const { return !failed_ && count <= size_ - position_; }

    bool Seek(std::uint64_t position) {
        if (failed_ || position > size_) {
            failed_ = true;
            return false;
        }
        position_ = static_cast<std::size_t>(position);
        return true;
    }

    bool Skip(std::uint64_t count) {
        if (!Has(count)) {
            failed_ = true;
            return false;
        }
        position_ += static_cast<std::size_t>(count);
        return true;
    }

    std::uint8_t U8() {
        const std::uint8_t* p = Take(1);
        return p ? p[0] : 0;
    }
    std::uint16_t U16() {
        const std::uint8_t* p = Take(2);
        return p ? static_cast<std::uint16_t>(p[0] | p[1] << 8) : 0;
    }
    std::uint32_t U32() {
        const std::uint8_t* p = Take(4);
        return p ? static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                       static_cast<std::uint32_t>(p[2]) << 16 |
                       static_cast<std::uint32_t>(p[3]) << 24
                 : 0;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        std::uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Copies count bytes; on failure the destination is untouched.
    bool Bytes(void* destination, std::uint64_t count) {
        const std::uint8_t* p = Take(count);
        if (p == nullptr) {
            return count == 0 && !failed_;
        }
        std::memcpy(destination, p, static_cast<std::size_t>(count));
        return true;
    }

    // A view of the next count bytes, or an empty span (and failure) when they are not there.
    std::span<const std::uint8_t> View(std::uint64_t count) {
        const std::uint8_t* p = Take(count);
        return p ? std::span<const std::uint8_t>(p, static_cast<std::size_t>(count))
                 : std::span<const std::uint8_t>();
    }

    // The bytes from the current position to the end of the image.
    const std::uint8_t* Here() const { return data_ + position_; }

private:
    const std::uint8_t* Take(std::uint64_t count) {
        if (!Has(count)) {
            failed_ = true;
            return nullptr;
        }
        if (count == 0) {
            return nullptr;
        }
        const std::uint8_t* p = data_ + position_;
        position_ += static_cast<std::size_t>(count);
        return p;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool failed_ = false;
};
