// Splits one line of assembler source into tokens. Comments run from ';' to the end of the
// line. String literals are UTF-8 in the source and come out as Shift-JIS bytes; the escapes
// \\ \" \n \t and \xNN (one raw byte) are understood.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcpasm {

struct Token {
    enum class Type { kIdentifier, kNumber, kString, kPunctuation };
    Type type = Type::kPunctuation;
    std::string text;          // the identifier, the string's bytes, or the punctuation mark
    std::uint64_t number = 0;  // the value of a number
};

// False, with a message, for characters or literals that cannot be read.
bool TokenizeLine(std::string_view line, std::vector<Token>& tokens, std::string& error);

}  // namespace vcpasm
