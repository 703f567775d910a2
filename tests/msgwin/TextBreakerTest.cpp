#include "msgwin/TextBreaker.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "app/SingletonHolder.h"
#include "platform/Text.h"
#include "support/TempProgramFolder.h"

namespace {

std::string Sjis(std::u8string_view utf8) {
    return platform::Utf8ToSjis(test_support::Utf8(utf8));
}

class TextBreakerTest : public ::testing::Test {
protected:
    void TearDown() override { SingletonHolder<TextBreaker>::Global().DestroyInstance(); }
};

TEST_F(TextBreakerTest, BreaksByTheJapaneseRules) {
    struct Case {
        const char* label;
        bool setWidth;  // else the width the breaker starts with, 0
        int n;
        int hang;
        std::string text;
        std::string result;
    };
    const Case cases[] = {
        {"a closing mark hangs", true, 3, 1, Sjis(u8"あいう。え"), Sjis(u8"あいう。\nえ\n")},
        {"an opening bracket moves on", true, 3, 1, Sjis(u8"あい「う"), Sjis(u8"あい\n「う\n")},
        {"no room to hang", true, 3, 0, Sjis(u8"あいう。"), Sjis(u8"あいう\n。\n")},
        {"closing marks hang while the line is short of the limit", true, 3, 2,
         Sjis(u8"あいう。」」え"), Sjis(u8"あいう。」\n」え\n")},
        {"an ASCII closing mark hangs", true, 2, 1, "abcd)e", "abcd)\ne\n"},
        {"a closing mark at the start of the text stays", true, 3, 1, Sjis(u8"。あ"),
         Sjis(u8"。あ\n")},
        {"the empty text", true, 3, 1, "", ""},
        {"shorter than the width", true, 3, 1, Sjis(u8"あ"), Sjis(u8"あ\n")},
        {"one byte over the width", true, 3, 0, Sjis(u8"aあいう"), Sjis(u8"aあいう\n")},
        {"a line feed ends a line", true, 3, 0, Sjis(u8"あ\nい"), Sjis(u8"あ\nい\n")},
        {"a line feed at the width stays on the line", true, 2, 0, Sjis(u8"あa\nい"),
         Sjis(u8"あa\n\nい\n")},
        {"a line feed at a line start begins the line", true, 2, 0, Sjis(u8"あい\nう"),
         Sjis(u8"あい\n\nう\n")},
        {"a line feed first gives an empty line", true, 3, 0, Sjis(u8"\nあ"), Sjis(u8"\nあ\n")},
        {"width 0", false, 0, 0, "abc", "a\nbc\n"},
        {"a lone lead byte at the end is dropped", true, 3, 0, Sjis(u8"あ") + "\x82",
         Sjis(u8"あ\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SingletonHolder<TextBreaker>::Global().DestroyInstance();
        TextBreaker* breaker = TextBreaker::Instance();
        ASSERT_NE(breaker, nullptr);
        if (c.setWidth) {
            breaker->SetWidth(c.n, c.hang);
        }
        EXPECT_EQ(std::string(breaker->Break(c.text.c_str())), c.result);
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
    EXPECT_EQ(breaker->Width(), 40);
    EXPECT_EQ(breaker->Limit(), 44);
}

TEST_F(TextBreakerTest, CharacterSetsHoldTheMarks) {
    const TextBreaker& breaker = *TextBreaker::Instance();
    EXPECT_EQ(breaker.NoLineStartSet().size(), 20u);
    EXPECT_EQ(breaker.NoLineEndSet().size(), 14u);
    for (const char8_t* mark : {u8")", u8"}", u8"、", u8"。", u8"？", u8"】", u8"〉"}) {
        EXPECT_EQ(breaker.IsNoLineStart(Sjis(mark)), 1) << test_support::Utf8(mark);
        EXPECT_EQ(breaker.IsNoLineEnd(Sjis(mark)), 0) << test_support::Utf8(mark);
    }
    for (const char8_t* mark : {u8"(", u8"<", u8"（", u8"「", u8"【", u8"＜"}) {
        EXPECT_EQ(breaker.IsNoLineEnd(Sjis(mark)), 1) << test_support::Utf8(mark);
        EXPECT_EQ(breaker.IsNoLineStart(Sjis(mark)), 0) << test_support::Utf8(mark);
    }
    // Exact matches only: not a prefix, not the other byte of a mark.
    const std::string period = Sjis(u8"。");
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
        std::string ch = "stale";
        EXPECT_EQ(TextBreaker::NextChar(c.text.c_str(), pos, ch), c.result) << c.text;
        EXPECT_EQ(ch, c.ch);
        EXPECT_EQ(pos, c.posAfter);
    }
}

}  // namespace
