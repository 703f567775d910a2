/*
 * Compares the Shift-JIS byte strings built into the program with readable UTF-8 spellings of the
 * same texts. The platform's converters translate both ways, and a second test looks at raw bytes
 * without them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine_settings.h"
#include "platform/Text.h"
#include "shift_jis_texts.h"

namespace {

// Since C++20 a u8 literal is made of char8_t and does not convert to std::string, so its bytes
// are viewed as plain char.
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

TEST(ShiftJisTexts, AreTheGameTextsInCodePage932) {
    const struct {
        const char* sjis;
        std::string utf8;
    } cases[] = {
        {sjis::kErrorCaption, Utf8(u8"エラー")},
        {sjis::kWindowCreationFailed, Utf8(u8"ウィンドウの生成に失敗しました")},
        {sjis::kArchiveInitFailed, Utf8(u8"アーカイブファイルの初期化に失敗しました")},
        {sjis::kText1Direct3DInterface, Utf8(u8"Direct3D8インターフェースの取得に失敗しました")},
        {sjis::kText2Mode24Bit,
         Utf8(u8"このソフトは24bitModeでは動作しません。\n設定を変更して、再度実行してください")},
        {sjis::kText3Device, Utf8(u8"デバイスの生成に失敗しました")},
        {sjis::kText4SoundObject, Utf8(u8"DirectSoundオブジェクトの生成に失敗しました")},
        {sjis::kText5SoundLevel, Utf8(u8"DirectSound強調レベルの設定に失敗しました")},
        {sjis::kText6SoundPrimary, Utf8(u8"DirectSoundPrimaryBufferの生成に失敗しました。")},
        {sjis::kText7SoundFormat, Utf8(u8"サウンドの出力フォーマットの設定が出来ません。")},
        {sjis::kText8ScreenMode, Utf8(u8"現在の画面モードではこのソフトは動作しません。"
                                      u8"設定を変更して再度起動してください")},
        {sjis::kText9InputObject, Utf8(u8"DirectInput8オブジェクトの生成に失敗しました。")},
        {sjis::kFontGothic, Utf8(u8"ＭＳ ゴシック")},
        {sjis::kFontMincho, Utf8(u8"ＭＳ 明朝")},
        {settings::kGameTitle, Utf8(u8"ホロメキ体験版 Ver.C")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8);
        // The way back pins the exact bytes. Code page 932 has several codes for some characters,
        // so decoding alone could accept a different byte sequence.
        EXPECT_EQ(std::string(c.sjis), platform::Utf8ToSjis(c.utf8)) << c.utf8;
    }
}

TEST(ShiftJisTexts, KeepTrailBytesThatAreBackslashes) {
    // ソ is 0x83 0x5C: its trail byte must reach the engine as it is, not as an escape.
    EXPECT_NE(std::string(sjis::kText2Mode24Bit).find("\x83\x5C\x83\x74\x83\x67"),
              std::string::npos);
    // Spelled as bytes, two for each of the three characters, so a mistake shared by both
    // converters cannot hide here.
    EXPECT_EQ(std::string(sjis::kErrorCaption), "\x83\x47\x83\x89\x81\x5B");
}

}  // namespace
