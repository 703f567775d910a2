/*
 * Checks messages looked up by number: 1 to 9 hold Shift-JIS texts and the other ids tried give an
 * empty string. The lookup fills one shared buffer, so a result has to be used or copied before
 * the next call.
 */
#include "app/TextResources.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"
#include "support/TempProgramFolder.h"

namespace {

using test_support::Utf8;

TEST(TextResources, HoldsTheStartUpFailureTextsInShiftJis) {
    const struct {
        int id;
        std::u8string text;
    } cases[] = {
        {1, u8"Direct3D8インターフェースの取得に失敗しました"},
        {2, u8"このソフトは24bitModeでは動作しません。\n設定を変更して、再度実行してください"},
        {3, u8"デバイスの生成に失敗しました"},
        {4, u8"DirectSoundオブジェクトの生成に失敗しました"},
        {5, u8"DirectSound強調レベルの設定に失敗しました"},
        {6, u8"DirectSoundPrimaryBufferの生成に失敗しました。"},
        {7, u8"サウンドの出力フォーマットの設定が出来ません。"},
        {8, u8"現在の画面モードではこのソフトは動作しません。設定を変更して再度起動してください"},
        {9, u8"DirectInput8オブジェクトの生成に失敗しました。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(LoadText(c.id)), platform::Utf8ToSjis(Utf8(c.text))) << c.id;
    }
    // Compared with literal bytes, so this check does not depend on the converter used above.
    EXPECT_EQ(std::string(LoadText(3)),
              "\x83\x66\x83\x6F\x83\x43\x83\x58\x82\xCC\x90\xB6\x90\xAC"
              "\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD");
}

TEST(TextResources, MissingIdsGiveTheEmptyStringInTheSharedBuffer) {
    const char* first = LoadText(1);
    for (int id : {0, 10, -1, 65536}) {
        EXPECT_STREQ(LoadText(id), "") << id;
        // The pointer is the one from the first call, whose text has been overwritten by now.
        EXPECT_EQ(LoadText(id), first);
    }
}

}  // namespace
