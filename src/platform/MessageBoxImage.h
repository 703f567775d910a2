// The picture of a message box drawn with the system font's glyphs: the text in lines (broken
// at line feeds and where a line would pass the widest text), and an OK button centred below.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/GlyphSource.h"
#include "platform/WindowConstants.h"

namespace platform {

struct MessageBoxImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
    Rect button;                        // where a click presses OK
    int lines = 0;
};

inline constexpr int kMessageBoxFontHeight = 16;
inline constexpr int kMessageBoxTextWidth = 560;

// The text is Shift-JIS; a lone lead byte at its end is left out.
MessageBoxImage PaintMessageBox(std::string_view text, GlyphFont& font);

}  // namespace platform
