/*
 * Splits Shift-JIS text into lines by walking it one character at a time and summing byte counts.
 * SetWidth fixes the two byte limits that Break works with, so it has to come first. Break gathers
 * finished lines in lines_, where the last one can still grow by a hanging mark, and joins them
 * into result_ at the end. The mark sets are built once, in the constructor, with the same
 * character reader.
 */
#include "msgwin/TextBreaker.h"

#include <algorithm>
#include <cstring>

#include "app/SingletonHolder.h"
#include "platform/Text.h"
#include "shift_jis_texts.h"

TextBreaker::TextBreaker()
    : noLineStart_(SplitCharacters(std::string("),.>]}") + sjis::kNoLineStartMarks)),
      noLineEnd_(SplitCharacters(std::string("([{<") + sjis::kNoLineEndMarks)) {}

TextBreaker* TextBreaker::Instance() {
    return SingletonHolder<TextBreaker>::Global().Instance();
}

void TextBreaker::SetWidth(int n, int hang) {
    // Two bytes per full-width character: n = 10 and hang = 1 give a width of 20 and a limit of
    // 22. The sums are unsigned so that overflow wraps instead of being undefined.
    width_ = static_cast<int>(2u * static_cast<unsigned>(n));
    limit_ = static_cast<int>(2u * (static_cast<unsigned>(n) + static_cast<unsigned>(hang)));
}

int TextBreaker::NextChar(const char* text, int& pos, std::string& ch) {
    return NextChar(std::string_view(text), pos, ch);
}

int TextBreaker::NextChar(std::string_view text, int& pos, std::string& ch) {
    ch.clear();
    // Cast to size_t, a negative position would become a huge index.
    if (pos < 0) {
        return 0;
    }
    const std::size_t length = platform::SjisCharacterOrEnd(text, static_cast<std::size_t>(pos));
    ch.assign(text.substr(static_cast<std::size_t>(pos), length));
    pos += static_cast<int>(length);
    return static_cast<int>(length);
}

int TextBreaker::IsNoLineStart(const std::string& ch) const {
    return std::find(noLineStart_.begin(), noLineStart_.end(), ch) != noLineStart_.end() ? 1 : 0;
}

int TextBreaker::IsNoLineEnd(const std::string& ch) const {
    return std::find(noLineEnd_.begin(), noLineEnd_.end(), ch) != noLineEnd_.end() ? 1 : 0;
}

// Marks are kept as whole characters, so a two-byte character whose trail byte equals an ASCII
// bracket does not match that bracket.
std::vector<std::string> TextBreaker::SplitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    std::string ch;
    for (int pos = 0; NextChar(text, pos, ch) != 0;) {
        characters.push_back(ch);
    }
    return characters;
}

const char* TextBreaker::Break(const char* text) {
    // Null counts as empty text, since a string_view must not be built from a null pointer.
    const std::string_view source = text != nullptr ? std::string_view(text) : "";
    lines_.clear();
    std::string line;
    int count = 0;
    bool first = true;
    std::string ch;
    int pos = 0;
    for (int k; (k = NextChar(source, pos, ch)) != 0;) {
        // The last line has just been closed and nothing has started the next. A hanging mark
        // leaves count at 0, so the following character is tested here too and several marks can
        // hang in a row.
        if (count == 0 && !first) {
            // The size is tested before the mark is added: with a limit of 22, a 20-byte line
            // takes one two-byte mark and then no more, while a 21-byte line ends at 23.
            if (IsNoLineStart(ch) != 0 && static_cast<int>(lines_.back().size()) < limit_) {
                lines_.back() += ch;
            } else {
                line += ch;
                count = k;
            }
            continue;
        }
        count += k;
        if (count >= width_) {
            // The bracket opens the next line and is already counted there, so the character after
            // it is not considered for hanging.
            if (IsNoLineEnd(ch) != 0) {
                Emit(line);
                line = ch;
                count = k;
            } else {
                line += ch;
                Emit(line);
                line.clear();
                count = 0;
            }
            first = false;
        } else if (ch == "\n") {
            Emit(line);
            line.clear();
            count = 0;
            first = false;
        } else {
            line += ch;
        }
    }
    // After a newline or a full line count is 0, so no empty line is added at the end.
    if (count != 0) {
        Emit(line);
    }
    result_.clear();
    for (const std::string& emitted : lines_) {
        result_ += emitted;
        result_ += '\n';
    }
    return result_.c_str();
}
