// How an operand kind designates a word: one decoder for DecodeOperand and the run loop,
// inline so that the loop keeps its IP in a register and decodes registers and immediates
// without a call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vcp/VCPContext.h"
#include "vcp/VCPDecodedCode.h"
#include "vcp/VCPInstructionSet.h"

#define VCP_ALWAYS_INLINE __attribute__((always_inline))

// The buffers that operands address, fixed while instructions run.
struct VCPBuffers {
    std::uint32_t* code;
    std::uint32_t codeWords;   // addresses reach the whole buffer
    std::uint32_t fetchLimit;  // the context fetches (and reads extra words) below this
    std::uint32_t* data;
    std::uint32_t dataWords;
    std::int32_t* globals;
    std::size_t globalWords;
    VCPDecodedCode* decoded;  // follows every write into the code
};

struct VCPDecoded {
    std::uint32_t* operand;
    std::uint32_t ip;
};

// Every kind but a register, an immediate and a code word at a register: rare enough to
// leave the run loop for. The IP goes in and out by value, so the loop's copy never has its
// address taken and stays in a register; the buffers go by value for the same reason.
VCPDecoded VCPDecodeOther(VCPBuffers buffers, VCPContext& context, std::uint32_t kind,
                          std::uint32_t ip);

// The word an operand of this kind designates, or null; the extra word of kinds 33 to 36 is
// read at ip, which then advances.
VCP_ALWAYS_INLINE inline std::uint32_t* VCPDecode(const VCPBuffers& buffers, VCPContext& context,
                                                  std::uint32_t kind, std::uint32_t& ip) {
    constexpr std::uint32_t kRegisters = VCPContext::kRegisterCount;
    if (kind - kVCPOperandRegister < kRegisters) {
        return &context[VCPContext::kRegisters + kind - kVCPOperandRegister];
    }
    if (kind == kVCPOperandImmediate) {
        return ip < buffers.fetchLimit ? &buffers.code[ip++] : nullptr;
    }
    if (kind - kVCPOperandCodeAtRegister < kRegisters) {
        const std::uint32_t at =
            context[VCPContext::kRegisters + kind - kVCPOperandCodeAtRegister] >> 2;
        return at < buffers.codeWords ? &buffers.code[at] : nullptr;
    }
    const VCPDecoded other = VCPDecodeOther(buffers, context, kind, ip);
    ip = other.ip;
    return other.operand;
}

// Forgets the decoded instructions holding the word when it lies in the code (and the code has
// slots: their allocation may have failed).
VCP_ALWAYS_INLINE inline void VCPForgetCodeWord(const VCPBuffers& buffers,
                                                const std::uint32_t* word) {
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(word) - reinterpret_cast<std::uintptr_t>(buffers.code);
    if (offset < std::uintptr_t{buffers.codeWords} * sizeof(std::uint32_t) &&
        buffers.decoded->Covers(buffers.codeWords)) {
        buffers.decoded->Forget(static_cast<std::uint32_t>(offset / sizeof(std::uint32_t)));
    }
}
