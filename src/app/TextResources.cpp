/*
 * Copies a table entry into the shared buffer, cut to 1023 bytes plus the terminating zero.
 */
#include "app/TextResources.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "shift_jis_texts.h"

namespace {

constexpr const char* kTexts[] = {
    nullptr,
    sjis::kText1Direct3DInterface,
    sjis::kText2Mode24Bit,
    sjis::kText3Device,
    sjis::kText4SoundObject,
    sjis::kText5SoundLevel,
    sjis::kText6SoundPrimary,
    sjis::kText7SoundFormat,
    sjis::kText8ScreenMode,
    sjis::kText9InputObject,
};

constexpr std::size_t kBufferSize = 1024;
char text_buffer[kBufferSize];

}  // namespace

const char* LoadText(int id) {
    // id is tested as positive before the cast, so a negative one cannot become a huge index, and
    // entry 0, a null pointer, does not reach strlen.
    const char* text = id > 0 && static_cast<std::size_t>(id) < std::size(kTexts) ? kTexts[id] : "";
    const std::size_t length = std::min(std::strlen(text), kBufferSize - 1);
    std::memcpy(text_buffer, text, length);
    text_buffer[length] = '\0';
    return text_buffer;
}
