#pragma once

#include <cstddef>
#include <string>

#include "platform/Text.h"

// Test text written in UTF-8 and handed to the engine as Shift-JIS: "表"_sjis.
inline std::string operator""_sjis(const char* utf8, std::size_t length) {
    return platform::Utf8ToSjis(std::string_view(utf8, length));
}
