// The byte codec interface shared by the archive reader and the block files.
#pragma once

#include <cstdint>

class Codec {
public:
    // 0 on success. With allocate set the codec allocates destination (new[], freed by the
    // caller with delete[]); otherwise it writes into the caller's buffer of at least
    // destinationLength bytes.
    virtual int Decode(const std::uint8_t* source, std::uint32_t sourceLength,
                       std::uint8_t*& destination, std::uint32_t destinationLength,
                       bool allocate) = 0;

    // 0 when the data was encoded; nonzero means "store it uncompressed". With allocate set the
    // codec allocates destination (new[]); otherwise it only reports the length. On a nonzero
    // result destination is null.
    virtual int Encode(const std::uint8_t* source, std::uint32_t sourceLength,
                       std::uint8_t*& destination, std::uint32_t& destinationLength,
                       bool allocate) = 0;

    virtual ~Codec() = default;
};
