// One parsed line of assembler source: its labels and at most one statement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MnemonicTable.h"
#include "SourceTokens.h"

namespace vcpasm {

struct Term {
    enum class Type { kNumber, kLabel, kString };
    Type type = Type::kNumber;
    bool negative = false;
    std::uint64_t number = 0;
    std::string text;  // label name or string bytes
};

// Terms added together; a string must stand alone.
struct Expression {
    std::vector<Term> terms;
};

struct Operand {
    std::uint32_t kind = 0;  // operand kind (encoded layout only)
    bool hasValue = false;   // an extra word (encoded) or the plain word itself
    Expression value;
};

struct Statement {
    enum class Type { kInstruction, kWords, kDataSize };
    Type type = Type::kWords;
    std::uint32_t opcode = 0;
    OperandLayout layout = OperandLayout::kPlain;
    std::vector<Operand> operands;

    std::uint32_t WordCount() const;
};

struct ParsedLine {
    std::vector<std::string> labels;
    std::optional<Statement> statement;
};

// Register names and operand keywords, which cannot name labels.
bool IsReservedName(const std::string& name);

bool ParseLine(const std::vector<Token>& tokens, const MnemonicTable& mnemonics, ParsedLine& line,
               std::string& error);

}  // namespace vcpasm
