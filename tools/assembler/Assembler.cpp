/*
 * Translates assembly text into code words, a string table and, if no error was found, a finished
 * code file. Assemble makes two passes: the first parses each line and fixes label addresses from
 * the statement sizes, the second evaluates operands and emits words, so a label may be used
 * before it is defined. Both passes report through one Builder, which writes errors and strings
 * into the Assembly being returned. An error does not stop the work, so one call can report
 * several faults.
 */
#include "Assembler.h"

#include <algorithm>
#include <limits>

#include "CodeFileImage.h"
#include "SourceTokens.h"
#include "Statement.h"

namespace vcpasm {

namespace {

// Label returns this for an unknown name. Assemble refuses to place a label at this address, so
// the value cannot be mistaken for a real one.
constexpr std::uint32_t kNoLabel = 0xFFFFFFFF;

// Keeps the line number with the parsed statement, because the second pass no longer sees the
// source but still has to report errors by line.
struct SourceStatement {
    int line = 0;
    Statement statement;
};

// Holds a reference to the Assembly it fills, so it must not outlive it.
class Builder {
public:
    explicit Builder(Assembly& assembly) : assembly_(assembly) {}

    void Error(int line, std::string message) {
        assembly_.errors.push_back(AssemblyError{line, std::move(message)});
    }

    // Evaluates to a 32-bit word; false (with an error) for undefined labels or a value that
    // 32 bits cannot hold.
    bool Evaluate(int line, const Expression& expression, std::uint32_t& word) {
        // A string standing alone becomes its number in the string table. It does not go through
        // the arithmetic below.
        if (expression.terms.size() == 1 && expression.terms[0].type == Term::Type::kString) {
            word = InternString(expression.terms[0].text);
            return true;
        }
        std::int64_t value = 0;
        for (const Term& term : expression.terms) {
            std::int64_t termValue = static_cast<std::int64_t>(term.number);
            if (term.type == Term::Type::kLabel) {
                const auto found = assembly_.labels.find(term.text);
                if (found == assembly_.labels.end()) {
                    Error(line, "undefined label '" + term.text + "'");
                    return false;
                }
                termValue = found->second;
            }
            value += term.negative ? -termValue : termValue;
            // The accepted range joins signed and unsigned 32-bit values, so both -1 and
            // 0xFFFFFFFF pass and give the same word. The test runs after each term, so a running
            // sum that leaves the range is an error even if a later term would bring it back.
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::uint32_t>::max()) {
                Error(line, "value out of 32-bit range");
                return false;
            }
        }
        word = static_cast<std::uint32_t>(value);
        return true;
    }

private:
    // Equal strings share one number: "a", "b", "a" give 0, 1, 0.
    std::uint32_t InternString(const std::string& text) {
        const auto found = stringNumbers_.find(text);
        if (found != stringNumbers_.end()) {
            return found->second;
        }
        // Taken before the push, so the size equals the index the new string will have.
        const auto number = static_cast<std::uint32_t>(assembly_.strings.size());
        assembly_.strings.push_back(text);
        stringNumbers_.emplace(text, number);
        return number;
    }

    Assembly& assembly_;
    std::map<std::string, std::uint32_t> stringNumbers_;
};

// Lines end at "\n", "\r\n" or "\r".
std::vector<std::string_view> SplitLines(std::string_view source) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Running up to and including the size emits the last line even without a line end, and makes
    // an empty source one empty line. The size is compared first, so source[i] is not read past
    // the end. The views point into the source and are valid only as long as it is.
    for (std::size_t i = 0; i <= source.size(); ++i) {
        if (i == source.size() || source[i] == '\n' || source[i] == '\r') {
            lines.push_back(source.substr(start, i - start));
            if (i + 1 < source.size() && source[i] == '\r' && source[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    return lines;
}

}  // namespace

std::string Assembly::ErrorText() const {
    std::string text;
    for (const AssemblyError& error : errors) {
        text += "line " + std::to_string(error.line) + ": " + error.message + "\n";
    }
    return text;
}

std::uint32_t Assembly::Label(std::string_view name) const {
    const auto found = labels.find(name);
    return found != labels.end() ? found->second : kNoLabel;
}

Assembly Assemble(std::string_view source, const AssemblyOptions& options) {
    const MnemonicTable& mnemonics =
        options.mnemonics != nullptr ? *options.mnemonics : MachineMnemonics();
    Assembly assembly;
    Builder builder(assembly);

    // First pass: parse every line and give each label the byte address where it stands.
    std::vector<SourceStatement> statements;
    // 64 bits wide, so code beyond 4 GB is detected at the next label instead of wrapping to a
    // small address.
    std::uint64_t address = 0;
    int lineNumber = 0;
    std::vector<Token> tokens;
    for (const std::string_view line : SplitLines(source)) {
        ++lineNumber;
        std::string error;
        ParsedLine parsed;
        if (!TokenizeLine(line, tokens, error)) {
            builder.Error(lineNumber, error);
            continue;
        }
        // Labels before a faulty statement still count, so one fault gives one error.
        if (!ParseLine(tokens, mnemonics, parsed, error)) {
            builder.Error(lineNumber, error);
            // A faulty statement takes no space and emits nothing. Its error already prevents a
            // file from being built.
            parsed.statement.reset();
        }
        for (const std::string& label : parsed.labels) {
            if (address > kNoLabel - 1) {
                builder.Error(lineNumber, "code larger than 4 GB");
            } else if (!assembly.labels.emplace(label, static_cast<std::uint32_t>(address))
                            .second) {
                builder.Error(lineNumber, "label '" + label + "' is defined twice");
            }
        }
        if (parsed.statement) {
            // This count has to match the words the second pass emits, or the labels behind the
            // statement point to the wrong place. For example, mov r0, 5 is opcode, type word and
            // immediate, which moves the address by 12. It must be read before the statement is
            // moved away.
            address += 4ull * parsed.statement->WordCount();
            statements.push_back(SourceStatement{lineNumber, std::move(*parsed.statement)});
        }
    }

    // Second pass: emit the words with every label known.
    bool dataSizeSet = false;
    // Runs even if the first pass found errors, so faults in expressions are reported in the same
    // call.
    for (const SourceStatement& source : statements) {
        const Statement& statement = source.statement;
        std::uint32_t word = 0;
        if (statement.type == Statement::Type::kDataSize) {
            if (dataSizeSet) {
                builder.Error(source.line, "the data-area size is set twice");
            } else if (builder.Evaluate(source.line, statement.operands[0].value, word)) {
                if (word > settings::kScriptDataAreaLimit) {
                    builder.Error(source.line, "data-area size above the limit of " +
                                                   std::to_string(settings::kScriptDataAreaLimit) +
                                                   " words");
                }
                assembly.dataAreaWords = word;
            }
            // Set even if the value was faulty, so a second size line is reported as a repeat
            // either way.
            dataSizeSet = true;
            continue;
        }
        if (statement.type == Statement::Type::kInstruction) {
            assembly.code.push_back(statement.opcode);
            if (statement.layout == OperandLayout::kEncoded && !statement.operands.empty()) {
                // The first operand's kind fills the low half and the second's the high half: with
                // r0 as kind 1 and an immediate as 0x22, mov r0, 5 gets 0x00220001. An instruction
                // without operands gets no type word.
                std::uint32_t type = statement.operands[0].kind;
                if (statement.operands.size() > 1) {
                    type |= statement.operands[1].kind << 16;
                }
                assembly.code.push_back(type);
            }
        }
        for (const Operand& operand : statement.operands) {
            if (operand.hasValue) {
                // A failed evaluation can leave word unset, so the reset keeps the previous
                // operand's value out of the code. The placeholder is still pushed to keep the
                // later words at their addresses.
                word = 0;
                builder.Evaluate(source.line, operand.value, word);
                assembly.code.push_back(word);
            }
        }
    }

    // Errors of the second pass were appended behind those of the first. Sorting by line merges
    // them, and stability keeps the order of several errors on one line.
    std::stable_sort(
        assembly.errors.begin(), assembly.errors.end(),
        [](const AssemblyError& a, const AssemblyError& b) { return a.line < b.line; });
    if (assembly.Ok()) {
        assembly.file = BuildCodeFile(assembly.code, assembly.strings, assembly.dataAreaWords,
                                      options.stringKey);
    }
    return assembly;
}

}  // namespace vcpasm
