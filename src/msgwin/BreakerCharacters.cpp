/*
 * Converts each UTF-8 character set to Shift-JIS on the first call of its accessor, then returns a
 * reference to that same stored string on later calls.
 */
#include "msgwin/BreakerCharacters.h"

#include <string_view>

#include "platform/Text.h"

namespace {

std::string Sjis(std::u8string_view utf8) {
    return platform::Utf8ToSjis(
        std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace

const std::string& NoLineStartCharacters() {
    static const std::string characters = Sjis(u8"),.>]}、。，？！＞」〕］｝〉》』】");
    return characters;
}

const std::string& NoLineEndCharacters() {
    static const std::string characters = Sjis(u8"([{<（「〔［｛〈《『【＜");
    return characters;
}
