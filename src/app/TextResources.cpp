#include "app/TextResources.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kTexts[] = {
    nullptr,
    "Direct3D8インターフェースの取得に失敗しました",
    "このソフトは24bitModeでは動作しません。\n設定を変更して、再度実行してください",
    "デバイスの生成に失敗しました",
    "DirectSoundオブジェクトの生成に失敗しました",
    "DirectSound強調レベルの設定に失敗しました",
    "DirectSoundPrimaryBufferの生成に失敗しました。",
    "サウンドの出力フォーマットの設定が出来ません。",
    "現在の画面モードではこのソフトは動作しません。設定を変更して再度起動してください",
    "DirectInput8オブジェクトの生成に失敗しました。",
};

constexpr std::size_t kBufferSize = 1024;
char text_buffer[kBufferSize];

}  // namespace

const char* LoadText(int id) {
    const char* text = id > 0 && static_cast<std::size_t>(id) < std::size(kTexts) ? kTexts[id] : "";
    const std::size_t length = std::min(std::strlen(text), kBufferSize - 1);
    std::memcpy(text_buffer, text, length);
    text_buffer[length] = '\0';
    return text_buffer;
}
