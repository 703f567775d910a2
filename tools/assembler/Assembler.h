// Turns assembler source text into a script code file ("KX_VCP_CODE_FILE"), in memory.
//
// Source, one statement a line, ';' starts a comment:
//   name:                      a label: the byte address of what follows
//   .data 64                   the data-area size in words
//   .word 52, 7, name, "text"  plain code words: numbers, label addresses, string numbers
//   mov r0, 5                  an instruction; operands of the machine's instructions:
//     r0..r15    register               [r3]        code word at the byte address in r3
//     [expr]     code word at address   expr        immediate (a word of the code)
//     global[i]  global variable i      data[expr]  data-area word at byte address expr
//     high, low  product / quotient and remainder words
//     none       no operand (kind 0)    kind(39)    a raw operand kind of 39 or above
//   Expressions are numbers (decimal, 0x, 0b) and labels joined by + and -; a string
//   literal stands for its number in the string block (equal texts share one number).
// Game commands take plain words behind the command word, as .word does (MnemonicTable).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "MnemonicTable.h"
#include "engine_settings.h"

namespace vcpasm {

struct AssemblyError {
    int line = 0;  // from 1
    std::string message;
};

struct AssemblyOptions {
    const MnemonicTable* mnemonics = nullptr;  // null: the machine's instructions only
    std::uint8_t stringKey = settings::kScriptStringKey;
};

struct Assembly {
    std::vector<std::uint8_t> file;  // the code file image; empty when there are errors
    std::vector<std::uint32_t> code;
    std::vector<std::string> strings;  // Shift-JIS, in string-block order
    std::uint32_t dataAreaWords = 0;
    std::map<std::string, std::uint32_t, std::less<>> labels;  // byte addresses
    std::vector<AssemblyError> errors;

    bool Ok() const { return errors.empty(); }
    // One "line N: message" line per error.
    std::string ErrorText() const;
    // The byte address of a label; 0xFFFFFFFF when it is not defined.
    std::uint32_t Label(std::string_view name) const;
};

Assembly Assemble(std::string_view source, const AssemblyOptions& options = {});

}  // namespace vcpasm
