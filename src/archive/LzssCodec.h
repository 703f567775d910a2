// LZSS with a 4096-byte ring window that starts zeroed, matches of 3 to 18 bytes and a
// binary-tree match finder (one tree per first byte). Streams carry no length: the decoder is
// told how many bytes to produce. The object keeps no state between calls.
#pragma once

#include <cstdint>

#include "archive/Codec.h"

class LzssCodec : public Codec {
public:
    static constexpr int N = 4096;
    static constexpr int F = 18;
    static constexpr int THRESHOLD = 2;
    static constexpr int NIL = N;
    static constexpr int kStartPosition = N - F;

    int Decode(const std::uint8_t* source, std::uint32_t sourceLength, std::uint8_t*& destination,
               std::uint32_t destinationLength, bool allocate) override;

    // Succeeds only when the stream is shorter than sourceLength - 8 bytes; on any failure the
    // destination is null.
    int Encode(const std::uint8_t* source, std::uint32_t sourceLength, std::uint8_t*& destination,
               std::uint32_t& destinationLength, bool allocate) override;

    // The most bytes any stream of sourceLength bytes can decode to (every item a pair of 18),
    // so a stored length can be checked before anything is allocated for it.
    static std::uint64_t MaxDecodedLength(std::uint64_t sourceLength);

    void InitTree();
    void InsertNode(int r);
    void DeleteNode(int p);

private:
    std::uint8_t ring_[N + F - 1];
    int leftChild_[N + 1];
    int rightChild_[N + 257];
    int parent_[N + 1];
    int matchPosition_ = 0;
    int matchLength_ = 0;
};
