/*
 * Checks the conversion between CP932, the Windows form of Shift-JIS, and Unicode, and the helpers
 * that step through such text. The plain conversions put "?" where something cannot be converted,
 * while the Exact ones return no value for the same input. The tests run from known pairs, through
 * broken input and a sweep over the double-byte codes, to single codes and character lengths.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

using test_support::Utf8;

// One text in both encodings; each pair has to convert exactly in both directions.
struct RoundTrip {
    std::u8string utf8;
    std::string sjis;
};

// Bytes written out, so the table does not depend on the compiler's own CP932 conversion.
const RoundTrip kRoundTrips[] = {
    {u8"abc\\~", "abc\\~"},
    {u8"表", "\x95\x5C"},  // trail byte 0x5C
    {u8"ソ能", "\x83\x5C\x94\x5C"},
    {u8"ｱ", "\xB1"},       // half-width katakana: one byte
    {u8"～", "\x81\x60"},  // CP932's full-width tilde, not SHIFT_JIS's wave dash
    {u8"∥－￢", "\x81\x61\x81\x7C\x81\xCA"},
    {u8"①", "\x87\x40"},            // vendor row 13
    {u8"ⅰ髙", "\xFA\x40\xFB\xFC"},  // vendor extensions
    {u8"エラー", "\x83\x47\x83\x89\x81\x5B"},
};

TEST(Cp932, ConvertsBothWays) {
    for (const RoundTrip& c : kRoundTrips) {
        EXPECT_EQ(platform::SjisToUtf8(c.sjis), Utf8(c.utf8)) << Utf8(c.utf8);
        EXPECT_EQ(platform::Utf8ToSjis(Utf8(c.utf8)), c.sjis) << Utf8(c.utf8);
        EXPECT_EQ(platform::SjisToUtf8Exact(c.sjis), Utf8(c.utf8));
        EXPECT_EQ(platform::Utf8ToSjisExact(Utf8(c.utf8)), c.sjis);
    }
}

TEST(Cp932, NarrowLiteralsAreCp932) {
    // Compares the literal suffix with bytes written out, since many other tests build their
    // engine paths with it.
    EXPECT_EQ(std::string("表ⅰ"_sjis), "\x95\x5C\xFA\x40");
    EXPECT_EQ(platform::SjisToUtf8("ホロメキ"_sjis), Utf8(u8"ホロメキ"));
}

TEST(Cp932, DuplicateCodesDecodeToOneCharacterAndEncodeToOneCode) {
    // The NEC-selected copy of ⅰ reads as ⅰ and writes back as the IBM code.
    EXPECT_EQ(platform::SjisToUtf8("\xEE\xEF"), Utf8(u8"ⅰ"));
    EXPECT_EQ(platform::Utf8ToSjis(platform::SjisToUtf8("\xEE\xEF")), "\xFA\x40");
}

TEST(Cp932, UnmappableBecomesQuestionMark) {
    // A whole character without a code gives one "?", however many bytes it has: the four bytes of
    // the emoji become one. Malformed UTF-8 gives one for each bad byte, so the three bytes of the
    // surrogate become three.
    const struct {
        std::string utf8;
        std::string sjis;
    } cases[] = {
        {Utf8(u8"é"), "?"},
        {Utf8(u8"a😀b"), "a?b"},
        {"\xC3", "?"},                   // cut-off sequence
        {"\xC0\xAF", "??"},              // overlong '/'
        {"\xED\xA0\x80", "???"},         // surrogate
        {"\xF4\x90\x80\x80x", "????x"},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Utf8ToSjis(c.utf8), c.sjis);
        EXPECT_FALSE(platform::Utf8ToSjisExact(c.utf8).has_value());
    }
}

TEST(Cp932, UndecodableBytesBecomeQuestionMark) {
    // A pair with a valid lead and trail gives a single "?" even if it has no character. If the
    // second byte cannot be a trail, only the lead is replaced: the space (0x20) after 0x95
    // survives.
    const struct {
        std::string sjis;
        std::string utf8;
    } cases[] = {
        {"a\x95", "a?"},    // lead byte cut off at the end
        {"\x95 x", "? x"},  // a lead byte before a byte that cannot trail keeps that byte
        {"\x80\xA0\xFD", "???"},
        {"\x85\x40", "?"},  // a lead and trail pair with no character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8);
        EXPECT_FALSE(platform::SjisToUtf8Exact(c.sjis).has_value());
    }
}

TEST(Cp932, LeadBytes) {
    // Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC; the cases sit on both sides of these limits.
    // The gap holds the half-width katakana, which are one byte each.
    const struct {
        unsigned byte;
        bool lead;
    } cases[] = {{0x00, false}, {0x5C, false}, {0x80, false}, {0x81, true},
                 {0x9F, true},  {0xA0, false}, {0xB1, false}, {0xDF, false},
                 {0xE0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsSjisLeadByte(static_cast<unsigned char>(c.byte)), c.lead) << c.byte;
    }
}

TEST(Cp932, EveryDecodedCharacterEncodesBackToACodeOfItself) {
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        // The loop runs across the gap between the two lead ranges, so the bytes in it are skipped
        // here.
        if (!platform::IsSjisLeadByte(static_cast<unsigned char>(lead))) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const auto utf8 = platform::SjisToUtf8Exact(code);
            // Many pairs have no character, and this includes bytes that cannot be a trail, such
            // as 0x7F.
            if (!utf8) {
                continue;
            }
            const auto back = platform::Utf8ToSjisExact(*utf8);
            ASSERT_TRUE(back.has_value()) << lead << ' ' << trail;
            // Compares the characters and not the codes, because a duplicate code comes back as
            // another one: 0xEEEF returns as 0xFA40.
            EXPECT_EQ(platform::SjisToUtf8(*back), *utf8);
        }
    }
}

TEST(Cp932, CodesMapToTheCharactersTheFontsAreAskedFor) {
    // A code is one byte, or the lead byte times 256 plus the trail byte: 0x82 and 0xA0 make
    // 0x82A0.
    const struct {
        std::uint32_t code;
        char32_t character;
    } cases[] = {
        {0x41, U'A'},
        {0x5C, U'\\'},
        {0x7E, U'~'},
        {0xB1, U'\uFF71'},
        {0x8160, U'\uFF5E'},
        {0x8740, U'\u2460'},
        {0x82A0, U'\u3042'},
        {0xFA40, U'\u2170'},
        {0x80, platform::kNoUnicode},
        {0x81, platform::kNoUnicode},  // a lone lead byte
        {0x8540, platform::kNoUnicode},
        {0x4142, platform::kNoUnicode},  // no lead byte
        {0x10000, platform::kNoUnicode},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Cp932ToUnicode(c.code), c.character) << std::hex << c.code;
    }
}

TEST(Cp932, CharactersOfAZeroTerminatedTextEndWhereATrailByteIsMissing) {
    // A length of 0 means the end, either at the end of the text or at a lead byte with no trail
    // after it, as for "a\x82" at 1. A loop that steps by this length must stop on 0.
    const struct {
        std::string text;
        std::size_t at;
        std::size_t length;
        std::uint32_t code;
    } cases[] = {
        {"a", 0, 1, 0x61},    {"a", 1, 0, 0},     {"\x82\xA0", 0, 2, 0x82A0},
        {"\xB1", 0, 1, 0xB1}, {"a\x82", 1, 0, 0}, {"\x95\x5C", 0, 2, 0x955C},
    };
    for (const auto& c : cases) {
        const std::size_t length = platform::SjisCharacterOrEnd(c.text, c.at);
        EXPECT_EQ(length, c.length) << c.text;
        // At the end there is no character, so no code is asked for.
        if (length != 0) {
            EXPECT_EQ(platform::SjisCode(c.text, c.at, length), c.code);
        }
    }
}

}  // namespace
