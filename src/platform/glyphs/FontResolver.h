// Which font file stands in for a face the game names. "ＭＳ ゴシック" becomes IPAGothic and
// "ＭＳ 明朝" IPAMincho, else the Noto CJK face of the same kind, else whatever fontconfig offers
// for Japanese text of that kind; any other name is looked for as it is, then as the gothic
// face. Only a font that has the kana U+3042 is taken.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FontFile {
    std::string path;
    int index = 0;  // the face within a collection
    std::string family;
};

// fontconfig's configuration, loaded while a session lives (the last one to go frees it).
class FontConfigSession {
public:
    FontConfigSession();
    ~FontConfigSession();
    FontConfigSession(const FontConfigSession&) = delete;
    FontConfigSession& operator=(const FontConfigSession&) = delete;
};

// face is UTF-8; empty asks for the gothic face. Only while a session lives.
std::optional<FontFile> ResolveFontFile(std::string_view face);

}  // namespace platform
