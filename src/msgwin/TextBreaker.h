// The Japanese line breaker: breaks the Shift-JIS text of a message page into lines of a width
// counted in bytes (a one-byte character 1, a two-byte character 2). A closing mark is not
// left at the start of a line: it hangs at the end of the previous line while that line is
// shorter than the hang limit. An opening bracket is not left at the end of a line: it moves
// to the next one. One breaker serves the whole process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TextBreaker {
public:
    TextBreaker();
    TextBreaker(const TextBreaker&) = delete;
    TextBreaker& operator=(const TextBreaker&) = delete;
    virtual ~TextBreaker() = default;

    // The one breaker, created on first use; null only when it could not be allocated.
    static TextBreaker* Instance();

    // Lines of n full-width characters, closing marks hanging up to hang more.
    void SetWidth(int n, int hang);
    // Every line of the text followed by "\n"; valid until the next call.
    const char* Break(const char* text);

    // The character at pos into ch (a lead byte with its trail), pos moved past it; its byte
    // count, or 0 at the end of the text, which a lead byte without its trail also ends.
    static int NextChar(const char* text, int& pos, std::string& ch);
    int IsNoLineStart(const std::string& ch) const;
    int IsNoLineEnd(const std::string& ch) const;

    int Width() const { return width_; }
    int Limit() const { return limit_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<std::string>& NoLineStartSet() const { return noLineStart_; }
    const std::vector<std::string>& NoLineEndSet() const { return noLineEnd_; }

private:
    static int NextChar(std::string_view text, int& pos, std::string& ch);
    static std::vector<std::string> SplitCharacters(std::string_view text);
    void Emit(const std::string& line) { lines_.push_back(line); }

    std::string result_;
    int width_ = 0;
    int limit_ = 0;
    std::vector<std::string> noLineStart_;
    std::vector<std::string> noLineEnd_;
    std::vector<std::string> lines_;
};
