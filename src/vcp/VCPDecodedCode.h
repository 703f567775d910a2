// The code as the run loop sees it: for each code word, the instruction that starts there,
// decoded once into a handler for its operand form. Every write into the code forgets the
// instructions that hold the written word, so the next fetch there decodes the new words.
// Instructions in a form without a handler of its own are left to the plain handler of their
// opcode, which reads their operands from the code as it runs.
#pragma once

#include <cstdint>
#include <memory>

#include "vcp/VCPInstructionSet.h"

// The two-operand instructions with register forms, and the jumps and calls (in opcode
// order) with a form for an immediate target.
// clang-format off
#define VCP_REGISTER_OPERATIONS(X) \
    X(Mov) X(Add) X(Sub) X(And) X(Or) X(Xor) X(Cmp) X(Shl) X(Shr) X(Sar) X(Rol) X(Ror)
#define VCP_BRANCHES(X) \
    X(Jmp) X(Jz) X(Jnz) X(Jc) X(Jnc) X(Jns) X(Js) \
    X(Call) X(Callz) X(Callnz) X(Callc) X(Callnc) X(Callns) X(Calls)
// clang-format on

// A register first operand and, second, a register (RR), an immediate (RI) or the code word
// at a register (RC).
#define VCP_REGISTER_FORM_NAMES(Operation) \
    kVCPForm##Operation##RR, kVCPForm##Operation##RI, kVCPForm##Operation##RC,
#define VCP_BRANCH_FORM_NAME(Branch) kVCPForm##Branch##I,

enum VCPForm : std::uint8_t {
    kVCPFormDeclined = 0,  // not an instruction: skipped as one word
    // 1 to 51: the opcode's plain handler.
    kVCPFormDecode = kVCPLastOpcode + 1,              // not decoded yet
    kVCPFormStop,                                     // a 0 word
    kVCPFormEnd,                                      // the end of the code
    VCP_REGISTER_OPERATIONS(VCP_REGISTER_FORM_NAMES)  //
    VCP_BRANCHES(VCP_BRANCH_FORM_NAME)                //
    kVCPFormMovCR,  // MOV into the code word at a register, from a register
    kVCPFormMovCI,  // or an immediate
    kVCPFormResultR,
    kVCPFormAddRIJnz,  // ADD of an immediate to a register, then a JNZ that has its own slot
    kVCPFormCount,
};

#undef VCP_REGISTER_FORM_NAMES
#undef VCP_BRANCH_FORM_NAME

struct VCPSlot {
    std::uint8_t form = kVCPFormDecode;
    std::uint8_t a = 0;       // register of the first operand
    std::uint8_t b = 0;       // register of the second operand
    std::uint32_t value = 0;  // the immediate; for jumps and calls the target IP, inside the code
};

class VCPDecodedCode {
public:
    // One undecoded slot per word of code and one for its end; no slots (and no decoded runs) when
    // they cannot be allocated.
    void Reset(std::uint32_t words);
    void Clear();
    // True when the slots describe code of this many words.
    bool Covers(std::uint32_t words) const { return words != 0 && words == words_; }
    const VCPSlot* Slots() const { return slots_.get() + kLead; }

    // Decodes the instruction at word at of code, which has as many words as the slots.
    const VCPSlot& Decode(const std::uint32_t* code, std::uint32_t at);

    // An instruction spans at most four words and the ADD with its JNZ six, so the slots
    // starting up to five words before a written word may hold it. The word lies inside the
    // code.
    void Forget(std::uint32_t word) {
        VCPSlot* const holders = &slots_[word];  // the slots of word - kLead to word
        for (std::uint32_t i = 0; i <= kLead; ++i) {
            holders[i].form = kVCPFormDecode;
        }
    }

private:
    // Slots in front of the first word, so that Forget never tests for the start of the code.
    static constexpr std::uint32_t kLead = 5;

    std::unique_ptr<VCPSlot[]> slots_;
    std::uint32_t words_ = 0;
};
