/*
 * Scans a line from left to right and lets the first character of each token choose how it is
 * read. The readers share one position and leave it just past what they took. The first failure
 * ends the line with a message, and tokens read before it stay in the vector. String literals are
 * gathered as UTF-8 and converted run by run, so that raw \x bytes can be put between the runs
 * unconverted.
 */
#include "SourceTokens.h"

#include <cctype>
#include <optional>

#include "platform/Text.h"

namespace vcpasm {

namespace {

// The dot is let in so that directives such as .word come out as a single identifier.
bool IsIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

bool IsIdentifierPart(char c) {
    return IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

// Letters count on from 10 to 35 and anything else gives 99, so callers need one comparison with
// the base to refuse both.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'z' ? lower - 'a' + 10 : 99;
}

// Reads a number at position; numbers beyond 64 bits are errors (the caller checks the range).
bool ReadNumber(std::string_view line, std::size_t& position, Token& token, std::string& error) {
    int base = 10;
    if (line.substr(position, 2) == "0x" || line.substr(position, 2) == "0X") {
        base = 16;
        position += 2;
    } else if (line.substr(position, 2) == "0b" || line.substr(position, 2) == "0B") {
        base = 2;
        position += 2;
    }
    // Taken after the prefix, so that a bare "0x" is seen as having no digits.
    const std::size_t start = position;
    std::uint64_t value = 0;
    bool overflow = false;
    // Letters, '_' and '.' are taken too, so "12ab" fails at 'a' instead of splitting into a
    // number and an identifier.
    while (position < line.size() && IsIdentifierPart(line[position])) {
        const int digit = DigitValue(line[position]);
        if (digit >= base) {
            error = "bad digit '" + std::string(1, line[position]) + "' in a number";
            return false;
        }
        // Tested before the multiplication, which would wrap. In base 16 sixteen F digits still
        // fit and a seventeenth sets the flag. The flag is kept, because a wrapped value may look
        // small again at the next digit.
        overflow = overflow || value > (UINT64_MAX - digit) / base;
        value = value * base + digit;
        ++position;
    }
    if (position == start) {
        error = "a number needs digits";
        return false;
    }
    if (overflow) {
        error = "number too large";
        return false;
    }
    token.type = Token::Type::kNumber;
    token.number = value;
    return true;
}

// Converts the pending UTF-8 run, appends it to the Shift-JIS bytes and empties it, ready for the
// next run. An empty run succeeds with nothing added; on failure the run is kept, as the message
// quotes it.
bool FlushText(std::string& utf8, std::string& bytes, std::string& error) {
    if (utf8.empty()) {
        return true;
    }
    const std::optional<std::string> sjis = platform::Utf8ToSjisExact(utf8);
    if (!sjis) {
        error = "text that Shift-JIS cannot hold: \"" + utf8 + "\"";
        return false;
    }
    bytes += *sjis;
    utf8.clear();
    return true;
}

// Expects position on the opening quote and leaves it after the closing one. Plain characters and
// simple escapes wait in utf8; bytes holds what is already final.
bool ReadString(std::string_view line, std::size_t& position, Token& token, std::string& error) {
    ++position;  // the opening quote
    std::string bytes;
    std::string utf8;
    for (;;) {
        if (position >= line.size()) {
            error = "unterminated string";
            return false;
        }
        const char c = line[position++];
        if (c == '"') {
            break;
        }
        // A zero byte would end the string in the string block and renumber every later one.
        if (c == '\0') {
            error = "a string cannot hold a zero byte";
            return false;
        }
        if (c != '\\') {
            utf8.push_back(c);
            continue;
        }
        if (position >= line.size()) {
            error = "unterminated string";
            return false;
        }
        const char escape = line[position++];
        switch (escape) {
            case '\\':
            case '"':
                utf8.push_back(escape);
                break;
            case 'n':
                utf8.push_back('\n');
                break;
            case 't':
                utf8.push_back('\t');
                break;
            case 'x': {
                // A digit missing at the end of the line reads as 99 and so fails the same test as
                // a wrong character.
                const int high = position < line.size() ? DigitValue(line[position]) : 99;
                const int low = position + 1 < line.size() ? DigitValue(line[position + 1]) : 99;
                if (high >= 16 || low >= 16) {
                    error = "\\x needs two hex digits";
                    return false;
                }
                if (high == 0 && low == 0) {
                    error = "a string cannot hold a zero byte";
                    return false;
                }
                position += 2;
                // The text before the escape must be converted first, or the raw byte would land
                // ahead of it. In "a\x82b" the 'a' is flushed, 0x82 (8 * 16 + 2) is appended as it
                // is, and 'b' waits for the next flush.
                if (!FlushText(utf8, bytes, error)) {
                    return false;
                }
                bytes.push_back(static_cast<char>(high * 16 + low));
                break;
            }
            default:
                error = "unknown escape '\\" + std::string(1, escape) + "'";
                return false;
        }
    }
    // Converts what followed the last \x escape, or the whole text when there was none.
    if (!FlushText(utf8, bytes, error)) {
        return false;
    }
    token.type = Token::Type::kString;
    token.text = std::move(bytes);
    return true;
}

}  // namespace

// An empty or comment-only line succeeds with no tokens.
bool TokenizeLine(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    tokens.clear();
    std::size_t position = 0;
    while (position < line.size()) {
        const char c = line[position];
        // A ';' inside a string never gets here, because ReadString consumes the whole literal.
        if (c == ';') {
            break;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++position;
            continue;
        }
        Token token;
        if (IsIdentifierStart(c)) {
            const std::size_t start = position;
            while (position < line.size() && IsIdentifierPart(line[position])) {
                ++position;
            }
            token.type = Token::Type::kIdentifier;
            token.text = std::string(line.substr(start, position - start));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!ReadNumber(line, position, token, error)) {
                return false;
            }
        } else if (c == '"') {
            if (!ReadString(line, position, token, error)) {
                return false;
            }
        } else if (std::string_view(",[]()+-:").find(c) != std::string_view::npos) {
            // The type stays at its default, punctuation. A minus is a token of its own: "-5"
            // gives '-' and 5, which ParseTerm joins.
            token.text = std::string(1, c);
            ++position;
        } else {
            error = "unexpected character '" + std::string(1, c) + "'";
            return false;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

}  // namespace vcpasm
