// Code page 932 (Shift-JIS as the engine's data holds it) and UTF-8 (what the host speaks).
// Both directions come from one table built once, on first use, from iconv's "CP932".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Bytes that cannot be decoded (and a lead byte cut off at the end) become '?'.
std::string SjisToUtf8(std::string_view sjis);

// Characters that code page 932 lacks (and malformed UTF-8) become '?'.
std::string Utf8ToSjis(std::string_view utf8);

// The same conversions, but null when anything would have become '?': for names, where a
// lossy conversion would name another file.
std::optional<std::string> SjisToUtf8Exact(std::string_view sjis);
std::optional<std::string> Utf8ToSjisExact(std::string_view utf8);

// 0x81-0x9F and 0xE0-0xFC: the byte after one is its trail byte, never a character of its own.
inline bool IsSjisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The bytes of the character at text[i]: 2 for a lead byte with its trail, else 1 (a lead
// byte at the very end stands alone). Scans step by it, so a trail byte of 0x5C or '/' is
// never taken for a separator.
inline std::size_t SjisCharacterLength(std::string_view text, std::size_t i) {
    return IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The bytes of the character at text[i] where the text ends with the view: 0 at the end, and
// for a lead byte whose trail byte would lie past it (a cut-off character ends the text), 2
// for a lead byte with its trail, else 1.
inline std::size_t SjisCharacterOrEnd(std::string_view text, std::size_t i) {
    if (i >= text.size()) {
        return 0;
    }
    if (!IsSjisLeadByte(static_cast<unsigned char>(text[i]))) {
        return 1;
    }
    return i + 1 < text.size() ? 2 : 0;
}

// The code of the character at text[i] of that length: the byte, or lead << 8 | trail.
inline std::uint32_t SjisCode(std::string_view text, std::size_t i, std::size_t length) {
    const auto first = static_cast<unsigned char>(text[i]);
    return length == 2
               ? static_cast<std::uint32_t>(first) << 8 | static_cast<unsigned char>(text[i + 1])
               : first;
}

inline constexpr char32_t kNoUnicode = 0xFFFFFFFF;

// The character of a code page 932 code (a byte, or lead << 8 | trail); kNoUnicode for a code
// the code page does not define.
char32_t Cp932ToUnicode(std::uint32_t code);

}  // namespace platform
