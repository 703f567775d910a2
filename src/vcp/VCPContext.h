// The complete execution state of a script machine: a flat record of 284 little-endian words
// that save files store whole, so it is copied with a plain byte copy and never allocates.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct VCPContext {
    static constexpr std::size_t kWordCount = 284;
    static constexpr std::uint32_t kStackSize = 128;
    static constexpr std::uint32_t kRegisterCount = 16;

    // Word indices; they are part of the saved format.
    enum Word : std::size_t {
        kCodeLength = 0,
        kIP = 1,
        kResult = 2,
        kRegisters = 3,
        kDataStack = 19,
        kCallStack = 147,
        kDataDepth = 275,
        kCallDepth = 276,
        kDataAreaSize = 277,
        kStatus = 278,
        kFlags = 279,
        kLoadedMark = 280,
        kHigh = 281,  // upper product word, or the quotient
        kLow = 282,   // lower product word, or the remainder
        kHalt = 283,
    };

    std::uint32_t words[kWordCount] = {};

    std::uint32_t& operator[](std::size_t index) { return words[index]; }
    std::uint32_t operator[](std::size_t index) const { return words[index]; }
};

static_assert(sizeof(VCPContext) == 1136);
static_assert(std::is_trivially_copyable_v<VCPContext>);
static_assert(std::endian::native == std::endian::little, "contexts are stored byte for byte");

enum VCPStatus : std::uint32_t {
    kVCPStatusOk = 0,
    kVCPStatusStackOverflow = 2,
    kVCPStatusStackUnderflow = 3,
    kVCPStatusDivideByZero = 4,
};

// Bits of the flags word.
inline constexpr std::uint32_t kVCPFlagZero = 1u << 0;
inline constexpr std::uint32_t kVCPFlagCarry = 1u << 1;
inline constexpr std::uint32_t kVCPFlagSign = 1u << 31;
