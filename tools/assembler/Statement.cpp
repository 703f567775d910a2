/*
 * Parses the tokens of one line by recursive descent. ParseLine takes the leading labels, looks up
 * the head word and lets ParseOperands read the rest, as encoded operands or plain expressions
 * depending on the statement's layout; both end in ParseExpression and ParseTerm. They share one
 * TokenCursor that only moves forward, so a choice between forms is made by peeking. The first
 * failure sets the error text and returns false up the whole chain. Labels and strings stay
 * symbolic here, and WordCount sizes a statement without knowing their values.
 */
#include "Statement.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "GameCommands.h"
#include "vcp/VCPInstructionSet.h"

namespace vcpasm {

namespace {

// r0..r15 as 0..15, else -1.
int RegisterNumber(const std::string& name) {
    const std::string lower = Lowercase(name);
    // At most two digits can follow the 'r', so number stays below 100 and cannot overflow.
    if (lower.size() < 2 || lower.size() > 3 || lower[0] != 'r') {
        return -1;
    }
    int number = 0;
    for (std::size_t i = 1; i < lower.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(lower[i]))) {
            return -1;
        }
        number = number * 10 + (lower[i] - '0');
    }
    // "r07" and "r00" are no registers, nor is "r16"; such names stay free for labels.
    const bool leadingZero = lower.size() == 3 && lower[1] == '0';
    return number < 16 && !leadingZero ? number : -1;
}

// Keeps a reference to the tokens, so the vector must outlive the cursor. Pointers from Peek point
// into that vector and stay valid when the cursor moves on.
class TokenCursor {
public:
    TokenCursor(const std::vector<Token>& tokens, std::size_t position)
        : tokens_(tokens), position_(position) {}

    bool AtEnd() const { return position_ >= tokens_.size(); }
    const Token* Peek(std::size_t ahead = 0) const {
        return position_ + ahead < tokens_.size() ? &tokens_[position_ + ahead] : nullptr;
    }
    // Has no bounds check: call it only after AtEnd, Peek or IsMark has shown that a token is
    // there.
    const Token& Next() { return tokens_[position_++]; }
    bool IsMark(char mark, std::size_t ahead = 0) const {
        const Token* token = Peek(ahead);
        return token != nullptr && token->type == Token::Type::kPunctuation &&
               token->text[0] == mark;
    }
    bool TakeMark(char mark) {
        if (!IsMark(mark)) {
            return false;
        }
        ++position_;
        return true;
    }

private:
    const std::vector<Token>& tokens_;
    std::size_t position_;
};

// Accepts null for the end of the line, so the result of Peek can be passed straight in.
std::string Describe(const Token* token) {
    if (token == nullptr) {
        return "the end of the line";
    }
    switch (token->type) {
        case Token::Type::kNumber:
            return "a number";
        case Token::Type::kString:
            return "a string";
        default:
            return "'" + token->text + "'";
    }
}

// The caller passes the sign of the operator before the term, and each further minus flips it: in
// "5 - -3" the second term starts negative, is flipped once and adds 3. A leading plus is refused.
bool ParseTerm(TokenCursor& cursor, bool negative, Expression& expression, std::string& error) {
    while (cursor.TakeMark('-')) {
        negative = !negative;
    }
    const Token* token = cursor.Peek();
    if (token == nullptr || token->type == Token::Type::kPunctuation) {
        error = "expected a value, found " + Describe(token);
        return false;
    }
    Term term;
    term.negative = negative;
    if (token->type == Token::Type::kNumber) {
        // Limits a single number only; the sum of the terms is not worked out here.
        if (token->number > 0xFFFFFFFFu) {
            error = "value out of 32-bit range";
            return false;
        }
        term.number = token->number;
    } else if (token->type == Token::Type::kString) {
        term.type = Term::Type::kString;
        term.text = token->text;
    } else {
        // Without this, "4 + r1" would take r1 for a label. It also refuses registers among plain
        // words, as in ".word r1".
        if (IsReservedName(token->text)) {
            error = "'" + token->text + "' cannot be used as a value here";
            return false;
        }
        term.type = Term::Type::kLabel;
        term.text = token->text;
    }
    cursor.Next();
    expression.terms.push_back(std::move(term));
    return true;
}

bool ParseExpression(TokenCursor& cursor, Expression& expression, std::string& error) {
    if (!ParseTerm(cursor, false, expression, error)) {
        return false;
    }
    while (cursor.IsMark('+') || cursor.IsMark('-')) {
        // The sign goes into the term, so "name + 8 - 4" is kept as +name, +8, -4.
        const bool negative = cursor.Next().text[0] == '-';
        if (!ParseTerm(cursor, negative, expression, error)) {
            return false;
        }
    }
    const bool hasString = std::any_of(expression.terms.begin(), expression.terms.end(),
                                       [](const Term& t) { return t.type == Term::Type::kString; });
    // terms[0] exists because the first ParseTerm succeeded. Both "text" + 1 and -"text" are
    // refused, since a string number is no quantity to add to.
    if (hasString && (expression.terms.size() > 1 || expression.terms[0].negative)) {
        error = "a string cannot take part in arithmetic";
        return false;
    }
    return true;
}

bool ExpectMark(TokenCursor& cursor, char mark, std::string& error) {
    if (cursor.TakeMark(mark)) {
        return true;
    }
    error = std::string("expected '") + mark + "', found " + Describe(cursor.Peek());
    return false;
}

bool ParseBracketed(TokenCursor& cursor, std::uint32_t kind, Operand& operand, std::string& error) {
    operand.kind = kind;
    operand.hasValue = true;
    // The && chain reads left to right and stops at the first failure, which keeps that step's
    // message.
    return ExpectMark(cursor, '[', error) && ParseExpression(cursor, operand.value, error) &&
           ExpectMark(cursor, ']', error);
}

// Tries the special forms first and the immediate last. An identifier that matches no register or
// keyword thus ends up in ParseExpression as a label.
bool ParseEncodedOperand(TokenCursor& cursor, Operand& operand, std::string& error) {
    const Token* token = cursor.Peek();
    if (token != nullptr && token->type == Token::Type::kIdentifier) {
        if (const int reg = RegisterNumber(token->text); reg >= 0) {
            cursor.Next();
            // The register number is part of the kind, r3 being kVCPOperandRegister + 3, so the
            // operand needs no extra word and hasValue stays false.
            operand.kind = kVCPOperandRegister + reg;
            return true;
        }
        const std::string word = Lowercase(token->text);
        // The bracket is checked before anything is consumed. A bare "global" or "data" falls
        // through to the immediate, where ParseTerm refuses it as a reserved name.
        if (word == "global" && cursor.IsMark('[', 1)) {
            cursor.Next();
            return ParseBracketed(cursor, kVCPOperandGlobal, operand, error);
        }
        if (word == "data" && cursor.IsMark('[', 1)) {
            cursor.Next();
            return ParseBracketed(cursor, kVCPOperandDataAtAddress, operand, error);
        }
        if (word == "high" || word == "low" || word == "none") {
            cursor.Next();
            operand.kind = word == "high"  ? kVCPOperandHigh
                           : word == "low" ? kVCPOperandLow
                                           : kVCPOperandNone;
            return true;
        }
        if (word == "kind") {
            cursor.Next();
            // A missing '(' gives null and so shares the message for a bad number. The range is
            // tested on the 64-bit value before it is narrowed; otherwise 0x100000027 would pass
            // as 39. Kinds below the limit have to be written in their own syntax.
            const Token* number = cursor.TakeMark('(') ? cursor.Peek() : nullptr;
            if (number == nullptr || number->type != Token::Type::kNumber ||
                number->number < kVCPOperandKindCount || number->number > 0xFFFF) {
                error = "kind(n) takes a number from 39 to 65535";
                return false;
            }
            cursor.Next();
            operand.kind = static_cast<std::uint32_t>(number->number);
            return ExpectMark(cursor, ')', error);
        }
    }
    if (cursor.IsMark('[')) {
        // Looks past the bracket to tell [r3], which needs no extra word, from [expr], which does.
        // A register must stand alone: "[r3 + 4]" fails at the '+', where ']' is expected.
        const Token* inner = cursor.Peek(1);
        if (inner != nullptr && inner->type == Token::Type::kIdentifier &&
            RegisterNumber(inner->text) >= 0) {
            cursor.Next();
            cursor.Next();
            operand.kind = kVCPOperandCodeAtRegister + RegisterNumber(inner->text);
            return ExpectMark(cursor, ']', error);
        }
        return ParseBracketed(cursor, kVCPOperandCodeAtAddress, operand, error);
    }
    operand.kind = kVCPOperandImmediate;
    operand.hasValue = true;
    return ParseExpression(cursor, operand.value, error);
}

bool ParseOperands(TokenCursor& cursor, Statement& statement, std::string& error) {
    // No operands is fine at this level; ParseLine checks the count afterwards.
    if (cursor.AtEnd()) {
        return true;
    }
    // A comma calls for another operand, so "mov r0," fails with "expected a value, found the end
    // of the line".
    do {
        Operand operand;
        const bool parsed = statement.layout == OperandLayout::kEncoded
                                ? ParseEncodedOperand(cursor, operand, error)
                                : ParseExpression(cursor, operand.value, error);
        if (!parsed) {
            return false;
        }
        // ParseExpression does not set hasValue. Without this line WordCount would leave out the
        // words of plain operands.
        operand.hasValue = operand.hasValue || statement.layout == OperandLayout::kPlain;
        statement.operands.push_back(std::move(operand));
    } while (cursor.TakeMark(','));
    if (!cursor.AtEnd()) {
        error = "expected ',' or the end of the line, found " + Describe(cursor.Peek());
        return false;
    }
    return true;
}

std::string CountText(int count) {
    return count == 1 ? "1 operand" : std::to_string(count) + " operands";
}

// "; a game command with --commands scene" for a game command's name that the table in use
// lacks.
std::string KnownElsewhere(std::string_view name, const MnemonicTable& used) {
    std::string options;
    for (const auto& [kind, table] :
         {std::pair{"scene", &SceneMnemonics()}, std::pair{"message", &MessageMnemonics()}}) {
        // Tables are compared by address, so only the very object returned by SceneMnemonics or
        // MessageMnemonics counts as the one in use.
        if (table != &used && table->Find(name) != nullptr) {
            options += (options.empty() ? "--commands " : " or --commands ") + std::string(kind);
        }
    }
    return options.empty() ? "" : "; a game command with " + options;
}

}  // namespace

// Ignores case, so "R3" and "High" are reserved too. ParseEncodedOperand reads these names as
// operand syntax, which would hide a label of the same name.
bool IsReservedName(const std::string& name) {
    static const char* const kReserved[] = {"high", "low", "none", "global", "data", "kind"};
    const std::string lower = Lowercase(name);
    return RegisterNumber(name) >= 0 ||
           std::any_of(std::begin(kReserved), std::end(kReserved),
                       [&](const char* reserved) { return lower == reserved; });
}

// Code words the statement fills. "mov r0, 5" takes 3: the opcode, the type word and the 5, as r0
// lives in the type word. ".word 52, 7" takes 2, and .data takes none although its operand has a
// value.
std::uint32_t Statement::WordCount() const {
    std::uint32_t words = 0;
    if (type == Type::kDataSize) {
        return 0;
    }
    if (type == Type::kInstruction) {
        words += 1;
        // One type word serves all operands; an encoded instruction without operands has none.
        if (layout == OperandLayout::kEncoded && !operands.empty()) {
            words += 1;
        }
    }
    for (const Operand& operand : operands) {
        words += operand.hasValue ? 1 : 0;
    }
    return words;
}

bool ParseLine(const std::vector<Token>& tokens, const MnemonicTable& mnemonics, ParsedLine& line,
               std::string& error) {
    std::size_t position = 0;
    // Several labels may precede one statement, as in "a: b: mov r0, 5". They go straight into
    // line, so they are kept even when the statement after them fails to parse.
    while (position + 1 < tokens.size() && tokens[position].type == Token::Type::kIdentifier &&
           tokens[position + 1].type == Token::Type::kPunctuation &&
           tokens[position + 1].text == ":") {
        // A leading dot is kept for directives.
        if (IsReservedName(tokens[position].text) || tokens[position].text[0] == '.') {
            error = "'" + tokens[position].text + "' cannot be a label";
            return false;
        }
        line.labels.push_back(tokens[position].text);
        position += 2;
    }
    TokenCursor cursor(tokens, position);
    if (cursor.AtEnd()) {
        return true;
    }
    const Token& head = cursor.Next();
    if (head.type != Token::Type::kIdentifier) {
        error = "expected a mnemonic or a directive, found " + Describe(&head);
        return false;
    }
    Statement statement;
    const std::string name = Lowercase(head.text);
    // The statement still has its default plain layout here, so ParseOperands reads bare
    // expressions. Directives are matched before the mnemonic table and win over an entry of the
    // same name.
    if (name == ".word" || name == ".data") {
        statement.type = name == ".word" ? Statement::Type::kWords : Statement::Type::kDataSize;
        if (!ParseOperands(cursor, statement, error)) {
            return false;
        }
        if (statement.type == Statement::Type::kDataSize && statement.operands.size() != 1) {
            error = ".data takes one value, the data-area size in words";
            return false;
        }
        if (statement.type == Statement::Type::kWords && statement.operands.empty()) {
            error = ".word needs at least one value";
            return false;
        }
        line.statement = std::move(statement);
        return true;
    }
    const Mnemonic* mnemonic = mnemonics.Find(head.text);
    if (mnemonic == nullptr) {
        error = "unknown mnemonic '" + head.text + "'" + KnownElsewhere(head.text, mnemonics);
        return false;
    }
    statement.type = Statement::Type::kInstruction;
    statement.opcode = mnemonic->opcode;
    // Must be set before ParseOperands, which chooses the operand syntax by it.
    statement.layout = mnemonic->layout;
    if (!ParseOperands(cursor, statement, error)) {
        return false;
    }
    const int count = static_cast<int>(statement.operands.size());
    if (mnemonic->operandCount != kAnyCount && count != mnemonic->operandCount) {
        error = "'" + head.text + "' takes " + CountText(mnemonic->operandCount) + ", not " +
                std::to_string(count);
        return false;
    }
    line.statement = std::move(statement);
    return true;
}

}  // namespace vcpasm
