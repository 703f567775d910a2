/*
 * Converts between CP932 and UTF-8 by table lookup. The first conversion builds the table through
 * iconv, one code at a time; later ones only read it. Both string conversions walk their input
 * character by character, look each one up, append the result or '?', and report whether
 * everything converted. The public forms either ignore that report or turn a failure into an empty
 * optional.
 */
#include "platform/Text.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>

namespace platform {
namespace {

// A CP932 code is the byte itself, or lead << 8 | trail; lead 0xFF does not exist.
constexpr std::uint16_t kNoCode = 0xFFFF;

// 0x7F lies inside the range but is not a trail byte, so a lead byte followed by it forms no
// character.
bool IsTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        // iconv_open reports failure as -1, which must not reach iconv_close.
        if (Usable()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in; false unless it converts completely into at most out_size bytes.
    bool Convert(const unsigned char* in, std::size_t in_size, unsigned char* out,
                 std::size_t out_size, std::size_t& written) {
        // Puts the descriptor back into its initial state, so a conversion that failed midway
        // cannot affect the next one. BuildTable relies on this, as it tries many undefined codes
        // with one converter.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in_ptr = const_cast<char*>(reinterpret_cast<const char*>(in));
        char* out_ptr = reinterpret_cast<char*>(out);
        std::size_t in_left = in_size;
        std::size_t out_left = out_size;
        if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
            in_left != 0) {
            return false;
        }
        written = out_size - out_left;
        return true;
    }

private:
    iconv_t cd_;
};

struct Cp932Table {
    std::array<char32_t, 0x10000> to_unicode;         // by CP932 code
    std::array<std::uint16_t, 0x10000> from_unicode;  // by BMP code point
};

char32_t DecodeOne(Converter& decoder, const unsigned char* bytes, std::size_t size) {
    unsigned char out[8];
    std::size_t written = 0;
    // A table cell holds one character, so a code that decodes to more than one UTF-32 unit counts
    // as undefined.
    if (!decoder.Convert(bytes, size, out, sizeof out, written) || written != 4) {
        return kNoUnicode;
    }
    // The low byte comes first, as in the UTF-32LE that BuildTable asks for: 42 30 00 00 gives
    // 0x3042.
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

std::uint16_t EncodeOne(Converter& encoder, char32_t character) {
    const unsigned char in[4] = {
        static_cast<unsigned char>(character), static_cast<unsigned char>(character >> 8),
        static_cast<unsigned char>(character >> 16), static_cast<unsigned char>(character >> 24)};
    unsigned char out[4];
    std::size_t written = 0;
    if (!encoder.Convert(in, sizeof in, out, sizeof out, written)) {
        return kNoCode;
    }
    if (written == 1) {
        return out[0];
    }
    if (written == 2) {
        // The lead byte goes into the high half, so 82 A0 becomes 0x82A0, the same form that
        // indexes to_unicode.
        return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    }
    return kNoCode;
}

std::unique_ptr<Cp932Table> BuildTable() {
    auto table = std::make_unique<Cp932Table>();
    table->to_unicode.fill(kNoUnicode);
    table->from_unicode.fill(kNoCode);
    // ASCII survives even a host without the CP932 converter.
    for (char32_t c = 0; c < 0x80; ++c) {
        table->to_unicode[c] = c;
        table->from_unicode[c] = static_cast<std::uint16_t>(c);
    }
    Converter decoder("UTF-32LE", "CP932");
    Converter encoder("CP932", "UTF-32LE");
    // With either converter missing the table stays ASCII only, and all other characters convert
    // to '?'.
    if (!decoder.Usable() || !encoder.Usable()) {
        return table;
    }
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        // Lead bytes are skipped because they mean nothing alone; their single-byte cells keep
        // kNoUnicode.
        if (!IsSjisLeadByte(static_cast<unsigned char>(byte))) {
            const unsigned char in[1] = {static_cast<unsigned char>(byte)};
            table->to_unicode[byte] = DecodeOne(decoder, in, 1);
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (IsTrailByte(static_cast<unsigned char>(trail))) {
                const unsigned char in[2] = {static_cast<unsigned char>(lead),
                                             static_cast<unsigned char>(trail)};
                table->to_unicode[lead << 8 | trail] = DecodeOne(decoder, in, 2);
            }
        }
    }
    // Several codes share a character (the duplicated vendor extensions): the converter's
    // own encoding of the character decides which code it becomes.
    for (std::uint32_t code = 0x80; code < 0x10000; ++code) {
        const char32_t c = table->to_unicode[code];
        // Skips undefined codes, characters too large to index from_unicode, and characters that
        // already have a code. The last test also keeps the ASCII entries set above.
        if (c == kNoUnicode || c >= 0x10000 || table->from_unicode[c] != kNoCode) {
            continue;
        }
        // If the encoder cannot write the character back, the code in hand is used. Codes are
        // visited in rising order, so that is the lowest one that decodes to it.
        const std::uint16_t canonical = EncodeOne(encoder, c);
        table->from_unicode[c] =
            canonical != kNoCode ? canonical : static_cast<std::uint16_t>(code);
    }
    return table;
}

const Cp932Table& Table() {
    // The static is initialised once even when several threads arrive together, and the table then
    // lives until the program ends.
    static const std::unique_ptr<Cp932Table> table = BuildTable();
    return *table;
}

// Splits the character into groups of six bits, highest first, behind a lead byte that tells the
// length. For example 0x3042 becomes E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at text[i] and advances i; kNoUnicode (after
// advancing one byte) for a malformed, overlong or surrogate sequence.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    std::size_t length;
    char32_t c;
    // The smallest value that needs this many bytes; anything below it was written overlong. E0 80
    // 80 decodes to 0, under 0x800, and is refused. The leads C0 and C1 could only start overlong
    // forms, so they match no branch.
    char32_t minimum;
    if (first < 0x80) {
        ++i;
        return first;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, c = first & 0x1F, minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, c = first & 0x0F, minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, c = first & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kNoUnicode;
    }
    // i must be inside the text on entry, so the subtraction cannot wrap. A sequence cut off by
    // the end advances one byte, and its remaining bytes are then judged one by one.
    if (text.size() - i < length) {
        ++i;
        return kNoUnicode;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kNoUnicode;
        }
        c = c << 6 | (byte(i + k) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kNoUnicode;
    }
    i += length;
    return c;
}

// Both directions report whether every character converted; the lossy forms ignore it.
bool ConvertSjisToUtf8(std::string_view sjis, std::string& out) {
    const Cp932Table& table = Table();
    bool exact = true;
    // Only an estimate: a two-byte character needs at most three bytes, but a single-byte katakana
    // also becomes three, and the string then grows.
    out.reserve(sjis.size() * 3 / 2);
    for (std::size_t i = 0; i < sjis.size();) {
        const auto first = static_cast<unsigned char>(sjis[i]);
        std::uint32_t code = first;
        std::size_t length = 1;
        // A lead byte without a valid trail is consumed alone, so the byte after it is still
        // decoded: 81 20 becomes '?' and a space.
        if (IsSjisLeadByte(first) && i + 1 < sjis.size() &&
            IsTrailByte(static_cast<unsigned char>(sjis[i + 1]))) {
            code = first << 8 | static_cast<unsigned char>(sjis[i + 1]);
            length = 2;
        }
        const char32_t c =
            IsSjisLeadByte(first) && length == 1 ? kNoUnicode : table.to_unicode[code];
        if (c == kNoUnicode) {
            out += '?';
            exact = false;
        } else {
            AppendUtf8(out, c);
        }
        i += length;
    }
    return exact;
}

bool ConvertUtf8ToSjis(std::string_view utf8, std::string& out) {
    const Cp932Table& table = Table();
    bool exact = true;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextUtf8(utf8, i);
        // kNoUnicode is above 0x10000, so malformed input takes the same path as characters
        // outside the table. NextUtf8 has already advanced i, so the loop always moves on.
        const std::uint16_t code = c < 0x10000 ? table.from_unicode[c] : kNoCode;
        if (code == kNoCode) {
            out += '?';
            exact = false;
        } else if (code < 0x100) {
            out += static_cast<char>(code);
        } else {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        }
    }
    return exact;
}

}  // namespace

char32_t Cp932ToUnicode(std::uint32_t code) {
    // Keeps the index inside the table and refuses two-byte codes whose high byte is no lead byte.
    // A lead byte alone, such as 0x81, passes and finds kNoUnicode in its cell.
    if (code >= 0x10000 ||
        (code >= 0x100 && !IsSjisLeadByte(static_cast<unsigned char>(code >> 8)))) {
        return kNoUnicode;
    }
    return Table().to_unicode[code];
}

std::string SjisToUtf8(std::string_view sjis) {
    std::string out;
    ConvertSjisToUtf8(sjis, out);
    return out;
}

std::string Utf8ToSjis(std::string_view utf8) {
    std::string out;
    ConvertUtf8ToSjis(utf8, out);
    return out;
}

std::optional<std::string> SjisToUtf8Exact(std::string_view sjis) {
    std::string out;
    // The partly replaced text is dropped, so a caller never sees it.
    if (!ConvertSjisToUtf8(sjis, out)) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> Utf8ToSjisExact(std::string_view utf8) {
    std::string out;
    if (!ConvertUtf8ToSjis(utf8, out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
