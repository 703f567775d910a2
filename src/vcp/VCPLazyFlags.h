// The flags while instructions run: ADD and CMP keep what the flags are made of, and the
// flags word is put together only when the run ends, since most flags are never read. A run
// without ADD or CMP leaves the word as it found it, bits outside Z, C and S included.
#pragma once

#include <cstdint>

#include "vcp/VCPContext.h"
#include "vcp/VCPOperandDecoder.h"
#include "vcp/VCPStacks.h"

class VCPLazyFlags {
public:
    explicit VCPLazyFlags(std::uint32_t word)
        : zeroTest_(word & kVCPFlagZero ? 0 : 1), carryA_(word) {}

    VCP_ALWAYS_INLINE void SetAdd(std::uint32_t a, std::uint32_t b) { Set(a + b, a, b, kAdd); }
    VCP_ALWAYS_INLINE void SetCmp(std::uint32_t a, std::uint32_t b) { Set(a - b, a, b, kCmp); }

    VCP_ALWAYS_INLINE bool Zero() const { return zeroTest_ == 0; }
    VCP_ALWAYS_INLINE bool Sign() const {
        return ((source_ == kWord ? carryA_ : zeroTest_) & kVCPFlagSign) != 0;
    }
    VCP_ALWAYS_INLINE bool Carry() const {
        switch (source_) {
            case kAdd:  // the exact sum of the two signed values is 0 or negative
                return static_cast<std::int64_t>(static_cast<std::int32_t>(carryA_)) +
                           static_cast<std::int32_t>(carryB_) <=
                       0;
            case kCmp:  // a below b, unsigned
                return carryA_ < carryB_;
            default:
                return (carryA_ & kVCPFlagCarry) != 0;
        }
    }

    // The flags word; word is the one the run started with.
    std::uint32_t Word(std::uint32_t word) const {
        return source_ == kWord ? word : VCPFlagsOf(zeroTest_, Carry() ? kVCPFlagCarry : 0);
    }

private:
    enum Source : std::uint32_t { kWord, kAdd, kCmp };

    VCP_ALWAYS_INLINE void Set(std::uint32_t result, std::uint32_t a, std::uint32_t b,
                               Source source) {
        zeroTest_ = result;
        carryA_ = a;
        carryB_ = b;
        source_ = source;
    }

    // ADD and CMP: the result, which gives Z and S, and the operands, which give C. The
    // word a run starts with: Z as a result, the word itself for S and C.
    std::uint32_t zeroTest_;
    std::uint32_t carryA_;
    std::uint32_t carryB_ = 0;
    Source source_ = kWord;
};
