/*
 * Maps mnemonics to their code word, operand layout and operand count. Names are lowered both when
 * added and when looked up, which is what makes matching ignore case.
 */
#include "MnemonicTable.h"

#include <cctype>
#include <iterator>

#include "vcp/VCPInstructionSet.h"

namespace vcpasm {

namespace {

// In opcode order, starting at 1.
constexpr const char* kMachineNames[] = {
    "ret",    "result", "jmp",    "jz",     "jnz",   "jc",   "jnc",  "jns", "js",   "call", "callz",
    "callnz", "callc",  "callnc", "callns", "calls", "mov",  "add",  "sub", "mul",  "div",  "and",
    "or",     "xor",    "neg",    "not",    "cmp",   "shl",  "shr",  "sar", "rol",  "ror",  "push",
    "pop",    "sadd",   "ssub",   "smul",   "sdiv",  "smod", "sand", "sor", "sxor", "sneg", "snot",
    "slnot",  "seq",    "sne",    "sgt",    "sge",   "sle",  "slt",
};
// Names are found by opcode offset, so a list of another length would leave opcodes without a name
// or names unused.
static_assert(std::size(kMachineNames) == kVCPLastOpcode);

}  // namespace

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // tolower is undefined for negative values, which bytes from 0x80 up would be where char
        // is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

void MnemonicTable::AddInstruction(std::string_view name, std::uint32_t opcode, int operandCount) {
    entries_[Lowercase(name)] = Mnemonic{opcode, OperandLayout::kEncoded, operandCount};
}

void MnemonicTable::AddCommand(std::string_view name, std::uint32_t opcode, int operandCount) {
    // The plain layout makes the parser read each operand as a bare expression.
    entries_[Lowercase(name)] = Mnemonic{opcode, OperandLayout::kPlain, operandCount};
}

const Mnemonic* MnemonicTable::Find(std::string_view name) const {
    const auto found = entries_.find(Lowercase(name));
    // The pointer survives later additions, as map nodes do not move, but adding the same name
    // again overwrites what it points to.
    return found != entries_.end() ? &found->second : nullptr;
}

const MnemonicTable& MachineMnemonics() {
    static const MnemonicTable table = [] {
        MnemonicTable machine;
        for (std::uint32_t opcode = kVCPFirstOpcode; opcode <= kVCPLastOpcode; ++opcode) {
            // Opcode 1 takes name 0, "ret"; opcode 17 takes name 16, "mov".
            machine.AddInstruction(kMachineNames[opcode - kVCPFirstOpcode], opcode,
                                   VCPOperandCount(opcode));
        }
        return machine;
    }();
    return table;
}

}  // namespace vcpasm
