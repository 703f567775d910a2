// What the run_and_step target and its seeds share. The input is a header, then raw code
// words (little-endian; a last partial word is dropped):
//   bytes 0-3  the flags word the main context starts with (a restored save may hold any)
//   byte 4     the data-area size in words
//   byte 5     how many words the shorter code length lacks (a context from an older save)
//   bytes 6-15 one plan byte per stretch of execution, see below
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

inline constexpr std::size_t kRunAndStepHeaderBytes = 16;
inline constexpr std::size_t kRunAndStepStretches = 10;

// A stretch's plan byte: bit 0 the first machine runs with Run (else both step as the script
// task does, game commands included); bit 1 the stretch runs at the shorter code length;
// bit 2 both first jump to code word (plan >> 3).
inline constexpr std::uint8_t kStretchRun = 1;
inline constexpr std::uint8_t kStretchShort = 2;
inline constexpr std::uint8_t kStretchJump = 4;

inline constexpr std::uint8_t StretchJumpTo(std::uint32_t word) {
    return static_cast<std::uint8_t>(kStretchJump | word << 3);
}

// The declined words 52 to 125 are the target's game commands; word % 4 says what one does
// with its operands, as a scene command would.
enum class StepCommand : std::uint8_t {
    kNone,       // no operands
    kFetch,      // reads one word behind it
    kPop,        // pops one value
    kStoreInto,  // decodes the operand of the type word behind it and stores into it
};
inline constexpr std::uint32_t kFirstStepCommand = 52;
inline constexpr std::uint32_t kLastStepCommand = 125;

inline std::vector<std::uint8_t> RunAndStepInput(std::uint32_t flags, std::uint8_t dataWords,
                                                 std::uint8_t shortBy,
                                                 const std::vector<std::uint8_t>& plans,
                                                 const std::vector<std::uint32_t>& code) {
    std::vector<std::uint8_t> bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(flags >> shift));
    }
    bytes.push_back(dataWords);
    bytes.push_back(shortBy);
    for (std::size_t i = 0; i < kRunAndStepStretches; ++i) {
        bytes.push_back(i < plans.size() ? plans[i] : 0);
    }
    for (const std::uint32_t word : code) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
        }
    }
    return bytes;
}

}  // namespace fuzz
