// Mnemonics the assembler knows: each names one code word and how its operands are written.
// The machine's own instructions (opcodes 1 to 51) take type-encoded operands; game commands
// take plain words behind the command word, so later work adds them with AddCommand.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vcpasm {

enum class OperandLayout {
    kEncoded,  // an operand type word, then the extra words of the operands
    kPlain,    // each operand is one plain word (number, label address or string number)
};

struct Mnemonic {
    std::uint32_t opcode = 0;
    OperandLayout layout = OperandLayout::kEncoded;
    int operandCount = 0;  // kAnyCount: any number of plain words
};

inline constexpr int kAnyCount = -1;

class MnemonicTable {
public:
    // Names are matched case-insensitively; adding a known name replaces it.
    void AddInstruction(std::string_view name, std::uint32_t opcode, int operandCount);
    void AddCommand(std::string_view name, std::uint32_t opcode, int operandCount);
    const Mnemonic* Find(std::string_view name) const;

private:
    std::map<std::string, Mnemonic, std::less<>> entries_;
};

// The 51 instructions of the machine, under their usual mnemonics ("ret", "mov", "sadd", ...).
const MnemonicTable& MachineMnemonics();

// ASCII letters lowered, other bytes kept: how mnemonics, registers and keywords compare.
std::string Lowercase(std::string_view text);

}  // namespace vcpasm
