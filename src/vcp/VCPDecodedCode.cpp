#include "vcp/VCPDecodedCode.h"

#include <new>

namespace {

constexpr bool IsRegister(std::uint32_t kind) {
    return kind - kVCPOperandRegister < 16;
}

constexpr bool IsCodeAtRegister(std::uint32_t kind) {
    return kind - kVCPOperandCodeAtRegister < 16;
}

// The RR form of a two-operand opcode (its RI and RC forms follow it), or the plain handler.
std::uint8_t RegisterForm(std::uint32_t opcode) {
    switch (opcode) {
#define VCP_REGISTER_FORM_CASE(Operation) \
    case kVCP##Operation:                 \
        return kVCPForm##Operation##RR;
        VCP_REGISTER_OPERATIONS(VCP_REGISTER_FORM_CASE)
#undef VCP_REGISTER_FORM_CASE
        default:
            return static_cast<std::uint8_t>(opcode);
    }
}

}  // namespace

void VCPDecodedCode::Reset(std::uint32_t words) {
    slots_.reset(words != 0 ? new (std::nothrow) VCPSlot[kLead + words + 1] : nullptr);
    words_ = slots_ != nullptr ? words : 0;
    if (slots_ != nullptr) {
        slots_[kLead + words].form = kVCPFormEnd;
    }
}

void VCPDecodedCode::Clear() {
    slots_.reset();
    words_ = 0;
}

const VCPSlot& VCPDecodedCode::Decode(const std::uint32_t* code, std::uint32_t at) {
    VCPSlot& slot = slots_[kLead + at];
    const std::uint32_t opcode = code[at];
    slot = {};
    if (opcode == 0) {
        slot.form = kVCPFormStop;
        return slot;
    }
    if (opcode > kVCPLastOpcode) {
        slot.form = kVCPFormDeclined;
        return slot;
    }
    slot.form = static_cast<std::uint8_t>(opcode);
    // Only an instruction lying whole inside the code gets a form of its own; the plain
    // handler finds the missing words missing.
    if (VCPOperandCount(opcode) == 0 || at + 1 >= words_) {
        return slot;
    }
    const std::uint32_t type = code[at + 1];
    const std::uint32_t first = type & 0xFFFF;
    const std::uint32_t second = type >> 16;
    const bool immediateInside = at + 2 < words_;
    if (VCPOperandCount(opcode) == 2) {
        const std::uint8_t form = RegisterForm(opcode);
        if (opcode == kVCPMov && IsCodeAtRegister(first)) {
            slot.a = static_cast<std::uint8_t>(first - kVCPOperandCodeAtRegister);
            if (IsRegister(second)) {
                slot.form = kVCPFormMovCR;
                slot.b = static_cast<std::uint8_t>(second - kVCPOperandRegister);
            } else if (second == kVCPOperandImmediate && immediateInside) {
                slot.form = kVCPFormMovCI;
                slot.value = code[at + 2];
            }
        } else if (form != opcode && IsRegister(first)) {
            slot.a = static_cast<std::uint8_t>(first - kVCPOperandRegister);
            if (IsRegister(second)) {
                slot.form = form;
                slot.b = static_cast<std::uint8_t>(second - kVCPOperandRegister);
            } else if (second == kVCPOperandImmediate && immediateInside) {
                slot.form = static_cast<std::uint8_t>(form + 1);
                slot.value = code[at + 2];
                // The ADD that counts a loop down runs as one form with the JNZ behind it.
                if (opcode == kVCPAdd && at + 3 < words_ && code[at + 3] == kVCPJnz &&
                    Decode(code, at + 3).form == kVCPFormJnzI) {
                    slot.form = kVCPFormAddRIJnz;
                }
            } else if (IsCodeAtRegister(second)) {
                slot.form = static_cast<std::uint8_t>(form + 2);
                slot.b = static_cast<std::uint8_t>(second - kVCPOperandCodeAtRegister);
            }
        }
        return slot;
    }
    // A target outside the code is left to the plain handler, which finds the end there.
    if (opcode >= kVCPJmp && opcode <= kVCPCalls && first == kVCPOperandImmediate &&
        immediateInside && code[at + 2] >> 2 < words_) {
        slot = {static_cast<std::uint8_t>(kVCPFormJmpI + opcode - kVCPJmp), 0, 0,
                code[at + 2] >> 2};
    } else if (opcode == kVCPResult && IsRegister(first)) {
        slot = {kVCPFormResultR, static_cast<std::uint8_t>(first - kVCPOperandRegister)};
    }
    return slot;
}
