// Opcodes and operand kinds of the script machine, shared by the machine and the assembler.
#pragma once

#include <cstdint>

enum VCPOpcode : std::uint32_t {
    kVCPRet = 1,
    kVCPResult,
    kVCPJmp,
    kVCPJz,
    kVCPJnz,
    kVCPJc,
    kVCPJnc,
    kVCPJns,
    kVCPJs,
    kVCPCall,
    kVCPCallz,
    kVCPCallnz,
    kVCPCallc,
    kVCPCallnc,
    kVCPCallns,
    kVCPCalls,
    kVCPMov,
    kVCPAdd,
    kVCPSub,
    kVCPMul,
    kVCPDiv,
    kVCPAnd,
    kVCPOr,
    kVCPXor,
    kVCPNeg,
    kVCPNot,
    kVCPCmp,
    kVCPShl,
    kVCPShr,
    kVCPSar,
    kVCPRol,
    kVCPRor,
    kVCPPush,
    kVCPPop,
    kVCPSadd,
    kVCPSsub,
    kVCPSmul,
    kVCPSdiv,
    kVCPSmod,
    kVCPSand,
    kVCPSor,
    kVCPSxor,
    kVCPSneg,
    kVCPSnot,
    kVCPSlnot,
    kVCPSeq,
    kVCPSne,
    kVCPSgt,
    kVCPSge,
    kVCPSle,
    kVCPSlt,
};

inline constexpr std::uint32_t kVCPFirstOpcode = kVCPRet;
inline constexpr std::uint32_t kVCPLastOpcode = kVCPSlt;

// Number of encoded operands (each described by one half of the type word).
constexpr int VCPOperandCount(std::uint32_t opcode) {
    if (opcode < kVCPFirstOpcode || opcode > kVCPLastOpcode || opcode == kVCPRet ||
        opcode >= kVCPSadd) {
        return 0;
    }
    if (opcode < kVCPMov || opcode == kVCPNeg || opcode == kVCPNot || opcode >= kVCPPush) {
        return 1;
    }
    return 2;
}

// Operand kinds: the low and high halves of an operand type word.
enum VCPOperandType : std::uint32_t {
    kVCPOperandNone = 0,
    kVCPOperandRegister = 1,         // 1..16: r0..r15
    kVCPOperandCodeAtRegister = 17,  // 17..32: code word at the byte address in r0..r15
    kVCPOperandCodeAtAddress = 33,   // extra word: byte address into the code
    kVCPOperandImmediate = 34,       // extra word: the value itself, inside the code
    kVCPOperandGlobal = 35,          // extra word: word index into the global area
    kVCPOperandDataAtAddress = 36,   // extra word: byte address into the data area
    kVCPOperandHigh = 37,            // high product word / quotient
    kVCPOperandLow = 38,             // low product word / remainder
    kVCPOperandKindCount = 39,       // this and above designate nothing
};

// Kinds 33 to 36 are followed by one extra code word.
constexpr bool VCPOperandHasExtraWord(std::uint32_t kind) {
    return kind >= kVCPOperandCodeAtAddress && kind <= kVCPOperandDataAtAddress;
}
