/*
 * Breaks Shift-JIS text into lines of a given byte width and checks where the Japanese line rules
 * let a mark hang past the width or push it to the next line. The breaker is a single shared
 * instance that keeps its width and its last lines, so it is destroyed between tests and between
 * breaking cases. The character sets and the stepping over one- and two-byte characters, on which
 * breaking depends, are tested on their own.
 */
#include "msgwin/TextBreaker.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "app/SingletonHolder.h"
#include "support/SjisLiteral.h"

namespace {

class TextBreakerTest : public ::testing::Test {
protected:
    void TearDown() override { SingletonHolder<TextBreaker>::Global().DestroyInstance(); }
};

TEST_F(TextBreakerTest, BreaksByTheJapaneseRules) {
    struct Case {
        const char* label;
        bool setWidth;  // else the width the breaker starts with, 0
        // Both counts are in two-byte characters: n sets the width, and hang says how many more
        // may follow it as closing marks.
        int n;
        int hang;
        std::string text;
        std::string result;
    };
    // With n 3 the width is 6 bytes. A hang of 2 raises the limit to 10, so after "あいう" two
    // closing marks fit and the third starts a line despite the rule. A character that begins
    // inside the width is kept whole: "aあいう" takes 7 bytes on one line.
    const Case cases[] = {
        {"a closing mark hangs", true, 3, 1, "あいう。え"_sjis, "あいう。\nえ\n"_sjis},
        {"an opening bracket moves on", true, 3, 1, "あい「う"_sjis, "あい\n「う\n"_sjis},
        {"no room to hang", true, 3, 0, "あいう。"_sjis, "あいう\n。\n"_sjis},
        {"closing marks hang while the line is short of the limit", true, 3, 2,
         "あいう。」」え"_sjis, "あいう。」\n」え\n"_sjis},
        {"an ASCII closing mark hangs", true, 2, 1, "abcd)e", "abcd)\ne\n"},
        {"a closing mark at the start of the text stays", true, 3, 1, "。あ"_sjis, "。あ\n"_sjis},
        {"the empty text", true, 3, 1, "", ""},
        {"shorter than the width", true, 3, 1, "あ"_sjis, "あ\n"_sjis},
        {"one byte over the width", true, 3, 0, "aあいう"_sjis, "aあいう\n"_sjis},
        {"a line feed ends a line", true, 3, 0, "あ\nい"_sjis, "あ\nい\n"_sjis},
        {"a line feed at the width stays on the line", true, 2, 0, "あa\nい"_sjis,
         "あa\n\nい\n"_sjis},
        {"a line feed at a line start begins the line", true, 2, 0, "あい\nう"_sjis,
         "あい\n\nう\n"_sjis},
        {"a line feed first gives an empty line", true, 3, 0, "\nあ"_sjis, "\nあ\n"_sjis},
        {"width 0", false, 0, 0, "abc", "a\nbc\n"},
        {"a lone lead byte at the end is dropped", true, 3, 0, "あ"_sjis + "\x82", "あ\n"_sjis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh instance is needed for the case that sets no width, which would otherwise
        // inherit that of the case before.
        SingletonHolder<TextBreaker>::Global().DestroyInstance();
        TextBreaker* breaker = TextBreaker::Instance();
        ASSERT_NE(breaker, nullptr);
        if (c.setWidth) {
            breaker->SetWidth(c.n, c.hang);
        }
        // Wrapped in a string so that the text is compared and not the pointer.
        EXPECT_EQ(std::string(breaker->Break(c.text.c_str())), c.result);
        // The stored lines lack their line feeds; adding one to each must give the same text, and
        // the empty text gives no lines at all.
        const std::string joined = std::accumulate(
            breaker->Lines().begin(), breaker->Lines().end(), std::string(),
            [](std::string all, const std::string& line) { return all + line + "\n"; });
        EXPECT_EQ(joined, c.result);
    }
}

TEST_F(TextBreakerTest, WidthAndLimitCountBytes) {
    TextBreaker* breaker = TextBreaker::Instance();
    EXPECT_EQ(breaker, TextBreaker::Instance());
    EXPECT_EQ(breaker->Width(), 0);
    breaker->SetWidth(20, 2);
    // 20 characters of two bytes give 40, and the hang of 2 adds 4 for the limit.
    EXPECT_EQ(breaker->Width(), 40);
    EXPECT_EQ(breaker->Limit(), 44);
}

TEST_F(TextBreakerTest, CharacterSetsHoldTheMarks) {
    const TextBreaker& breaker = *TextBreaker::Instance();
    // Adding a mark to either set means changing its count here.
    EXPECT_EQ(breaker.NoLineStartSet().size(), 20u);
    EXPECT_EQ(breaker.NoLineEndSet().size(), 14u);
    for (const std::string& mark :
         {")"_sjis, "}"_sjis, "、"_sjis, "。"_sjis, "？"_sjis, "】"_sjis, "〉"_sjis}) {
        EXPECT_EQ(breaker.IsNoLineStart(mark), 1) << platform::SjisToUtf8(mark);
        EXPECT_EQ(breaker.IsNoLineEnd(mark), 0) << platform::SjisToUtf8(mark);
    }
    for (const std::string& mark :
         {"("_sjis, "<"_sjis, "（"_sjis, "「"_sjis, "【"_sjis, "＜"_sjis}) {
        EXPECT_EQ(breaker.IsNoLineEnd(mark), 1) << platform::SjisToUtf8(mark);
        EXPECT_EQ(breaker.IsNoLineStart(mark), 0) << platform::SjisToUtf8(mark);
    }
    // Exact matches only: not a prefix, not the other byte of a mark.
    const std::string period = "。"_sjis;
    // A search in one joined string of marks would wrongly find the lone first byte and the empty
    // string.
    EXPECT_EQ(breaker.IsNoLineStart(period.substr(0, 1)), 0);
    EXPECT_EQ(breaker.IsNoLineStart(period + "a"), 0);
    EXPECT_EQ(breaker.IsNoLineStart(""), 0);
}

TEST_F(TextBreakerTest, NextCharStepsShiftJisCharacters) {
    struct Case {
        std::string text;
        int pos;
        int result;
        std::string ch;
        int posAfter;
    };
    // The byte 0x40 is "@" by itself but belongs to the character when it follows the lead byte
    // 0xE0.
    const Case cases[] = {
        {"ab", 0, 1, "a", 1},
        {"ab", 2, 0, "", 2},
        {"\x82\xA0x", 0, 2, "\x82\xA0", 2},
        {"\xE0\x40", 0, 2, "\xE0\x40", 2},
        {"\xB1", 0, 1, "\xB1", 1},  // half-width kana are one byte
        {"a\x81", 1, 0, "", 1},     // a lead byte before the terminator ends the text
    };
    for (const Case& c : cases) {
        int pos = c.pos;
        // Filled beforehand to show that a step at the end of the text clears it, while the
        // position stays put.
        std::string ch = "stale";
        EXPECT_EQ(TextBreaker::NextChar(c.text.c_str(), pos, ch), c.result) << c.text;
        EXPECT_EQ(ch, c.ch);
        EXPECT_EQ(pos, c.posAfter);
    }
}

}  // namespace
