// One rectangle of a text surface with the text it holds and how that text is drawn.
#pragma once

#include <cstdint>
#include <string>

struct TextPlane {
    // Within the surface's image; a plane with nothing left inside it has a zero size.
    int x = 0, y = 0, w = 0, h = 0;
    int textX = 0, textY = 0;
    std::string face;  // Shift-JIS
    int fontHeight = 0;
    std::string text;  // empty when cleared
    std::uint8_t red = 0, green = 0, blue = 0;
    int italic = 0, underline = 0, strikeOut = 0;
};
