#include "archive/LzssCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kRingMask = LzssCodec::N - 1;
// A group of eight items reads at most this many bytes after its flag byte and writes at most
// this many; with that much room left, a group needs no bounds checks.
constexpr std::uint32_t kGroupSourceBytes = 8 * 2;
constexpr std::uint32_t kGroupOutputBytes = 8 * LzssCodec::F;

// The decoder keeps no ring: output byte k went to ring position (start + k) mod N, so the
// ring position a pair names is the output byte d places back, d = (write position - pair
// position) mod N, a d of 0 meaning a whole window back. Bytes before the output's start are
// the window's initial zeros.
std::uint32_t Distance(std::uint32_t out, std::uint32_t position) {
    const std::uint32_t write = (LzssCodec::kStartPosition + out) & kRingMask;
    const std::uint32_t distance = (write - position) & kRingMask;
    return distance == 0 ? LzssCodec::N : distance;
}

// Copies length bytes from distance bytes back. A copy that overlaps the bytes it produces
// repeats them: it goes in chunks that never overlap, each twice as long as the one before.
void CopyBack(std::uint8_t* output, std::uint32_t out, std::uint32_t distance,
              std::uint32_t length) {
    if (out < distance) {
        // From the window's initial zeros, up to the output's start.
        const std::uint32_t zeros = std::min(distance - out, length);
        std::memset(output + out, 0, zeros);
        out += zeros;
        length -= zeros;
    }
    std::uint8_t* to = output + out;
    const std::uint8_t* from = to - distance;
    while (length > 0) {
        const std::uint32_t chunk = std::min(length, static_cast<std::uint32_t>(to - from));
        std::memcpy(to, from, chunk);
        to += chunk;
        length -= chunk;
    }
}

// A pair inside a group with room for a whole group: a copy that cannot overlap itself moves
// F bytes at once, the bytes past its length being overwritten by the items that follow.
void CopyPairFast(std::uint8_t* output, std::uint32_t out, std::uint32_t distance,
                  std::uint32_t length) {
    if (distance >= LzssCodec::F && out >= distance) {
        std::memcpy(output + out, output + out - distance, LzssCodec::F);
    } else if (out + LzssCodec::F <= distance) {
        std::memset(output + out, 0, LzssCodec::F);
    } else if (distance == 1 && out >= 1) {
        std::memset(output + out, output[out - 1], LzssCodec::F);  // a run of one byte
    } else {
        CopyBack(output, out, distance, length);
    }
}

}  // namespace

int LzssCodec::Decode(const std::uint8_t* source, std::uint32_t sourceLength,
                      std::uint8_t*& destination, std::uint32_t destinationLength, bool allocate) {
    if (destinationLength == 0) {
        return 1;
    }
    if (allocate) {
        destination = new (std::nothrow) std::uint8_t[destinationLength];
        if (destination == nullptr) {
            return 1;
        }
    }
    std::uint8_t* const output = destination;
    std::uint32_t in = 0;
    std::uint32_t out = 0;
    while (in < sourceLength) {
        std::uint32_t flags = source[in++];
        if (sourceLength - in >= kGroupSourceBytes && destinationLength - out > kGroupOutputBytes) {
            for (int item = 0; item < 8; ++item, flags >>= 1) {
                if (flags & 1) {
                    output[out++] = source[in++];
                } else {
                    const std::uint32_t b0 = source[in];
                    const std::uint32_t b1 = source[in + 1];
                    in += 2;
                    const std::uint32_t length = (b1 & 0x0F) + THRESHOLD + 1;
                    CopyPairFast(output, out, Distance(out, b0 | ((b1 & 0xF0) << 4)), length);
                    out += length;
                }
            }
            continue;
        }
        // Near the end of the source or of the output: every item checked, stopping at the
        // last byte wanted even inside a pair.
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                if (in >= sourceLength) {
                    break;
                }
                output[out++] = source[in++];
            } else {
                if (sourceLength - in < 2) {
                    in = sourceLength;
                    break;
                }
                const std::uint32_t b0 = source[in];
                const std::uint32_t b1 = source[in + 1];
                in += 2;
                const std::uint32_t length =
                    std::min((b1 & 0x0F) + THRESHOLD + 1, destinationLength - out);
                CopyBack(output, out, Distance(out, b0 | ((b1 & 0xF0) << 4)), length);
                out += length;
            }
            if (out == destinationLength) {
                return 0;
            }
        }
    }
    if (allocate) {
        delete[] destination;
        destination = nullptr;
    }
    return 1;
}

std::uint64_t LzssCodec::MaxDecodedLength(std::uint64_t sourceLength) {
    // A full group is a flag byte and eight pairs; a short last group holds what fits after
    // its flag byte, a leftover single byte being a literal.
    constexpr std::uint64_t kGroupBytes = 1 + 8 * 2;
    const std::uint64_t rest = sourceLength % kGroupBytes;
    const std::uint64_t restOut = rest == 0 ? 0 : (rest - 1) / 2 * F + (rest - 1) % 2;
    return sourceLength / kGroupBytes * (8 * F) + restOut;
}

void LzssCodec::InitTree() {
    for (int i = N + 1; i <= N + 256; ++i) {
        rightChild_[i] = NIL;
    }
    for (int i = 0; i < N; ++i) {
        parent_[i] = NIL;
    }
}

void LzssCodec::InsertNode(int r) {
    int cmp = 1;
    const std::uint8_t* key = &ring_[r];
    int p = N + 1 + key[0];
    rightChild_[r] = leftChild_[r] = NIL;
    matchLength_ = 0;
    for (;;) {
        if (cmp >= 0) {
            if (rightChild_[p] == NIL) {
                rightChild_[p] = r;
                parent_[r] = p;
                return;
            }
            p = rightChild_[p];
        } else {
            if (leftChild_[p] == NIL) {
                leftChild_[p] = r;
                parent_[r] = p;
                return;
            }
            p = leftChild_[p];
        }
        int i = 1;
        for (; i < F; ++i) {
            cmp = key[i] - ring_[p + i];
            if (cmp != 0) {
                break;
            }
        }
        if (i > matchLength_) {
            matchPosition_ = p;
            matchLength_ = i;
            if (i >= F) {
                break;
            }
        }
    }
    // A full match: the newer position r takes p's place in the tree.
    parent_[r] = parent_[p];
    leftChild_[r] = leftChild_[p];
    rightChild_[r] = rightChild_[p];
    parent_[leftChild_[p]] = r;
    parent_[rightChild_[p]] = r;
    if (rightChild_[parent_[p]] == p) {
        rightChild_[parent_[p]] = r;
    } else {
        leftChild_[parent_[p]] = r;
    }
    parent_[p] = NIL;
}

void LzssCodec::DeleteNode(int p) {
    if (parent_[p] == NIL) {
        return;
    }
    int q;
    if (rightChild_[p] == NIL) {
        q = leftChild_[p];
    } else if (leftChild_[p] == NIL) {
        q = rightChild_[p];
    } else {
        q = leftChild_[p];
        if (rightChild_[q] != NIL) {
            do {
                q = rightChild_[q];
            } while (rightChild_[q] != NIL);
            rightChild_[parent_[q]] = leftChild_[q];
            parent_[leftChild_[q]] = parent_[q];
            leftChild_[q] = leftChild_[p];
            parent_[leftChild_[p]] = q;
        }
        rightChild_[q] = rightChild_[p];
        parent_[rightChild_[p]] = q;
    }
    parent_[q] = parent_[p];
    if (rightChild_[parent_[p]] == p) {
        rightChild_[parent_[p]] = q;
    } else {
        leftChild_[parent_[p]] = q;
    }
    parent_[p] = NIL;
}

int LzssCodec::Encode(const std::uint8_t* source, std::uint32_t sourceLength,
                      std::uint8_t*& destination, std::uint32_t& destinationLength, bool allocate) {
    destination = nullptr;
    destinationLength = 0;
    if (sourceLength <= 16) {
        return 1;
    }
    const std::uint32_t limit = sourceLength - 8;
    InitTree();
    // The whole ring, mirror included, starts zeroed so that the comparisons past the input's
    // end read defined bytes and the output is the same on every run.
    std::memset(ring_, 0, sizeof ring_);
    std::uint8_t code[17];
    code[0] = 0;
    std::uint32_t fill = 1;
    std::uint8_t mask = 1;
    int s = 0;
    int r = kStartPosition;
    std::uint32_t in = 0;
    int len = 0;
    for (; len < F && in < sourceLength; ++len) {
        ring_[r + len] = source[in++];
    }
    for (int i = 1; i <= F; ++i) {
        InsertNode(r - i);
    }
    InsertNode(r);
    std::uint32_t length = 0;
    if (allocate) {
        destination = new (std::nothrow) std::uint8_t[limit];
        if (destination == nullptr) {
            return 1;
        }
    }
    bool gaveUp = false;
    while (len > 0) {
        if (matchLength_ > len) {
            matchLength_ = len;
        }
        if (matchLength_ <= THRESHOLD) {
            matchLength_ = 1;
            code[0] |= mask;
            code[fill++] = ring_[r];
        } else {
            code[fill++] = static_cast<std::uint8_t>(matchPosition_);
            code[fill++] = static_cast<std::uint8_t>(((matchPosition_ >> 4) & 0xF0) |
                                                     (matchLength_ - (THRESHOLD + 1)));
        }
        mask = static_cast<std::uint8_t>(mask << 1);
        if (mask == 0) {
            length += fill;
            if (length >= limit) {
                gaveUp = true;
                break;
            }
            if (allocate) {
                std::memcpy(destination + length - fill, code, fill);
            }
            code[0] = 0;
            fill = 1;
            mask = 1;
        }
        const int last = matchLength_;
        int i = 0;
        for (; i < last && in < sourceLength; ++i) {
            const std::uint8_t c = source[in++];
            DeleteNode(s);
            ring_[s] = c;
            if (s < F - 1) {
                ring_[s + N] = c;
            }
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            InsertNode(r);
        }
        for (; i < last; ++i) {
            DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len != 0) {
                InsertNode(r);
            }
        }
    }
    if (!gaveUp && fill > 1) {
        length += fill;
        if (length < limit && allocate) {
            std::memcpy(destination + length - fill, code, fill);
        }
    }
    if (gaveUp || length >= limit) {
        delete[] destination;
        destination = nullptr;
        destinationLength = 0;
        return 1;
    }
    destinationLength = length;
    return 0;
}
