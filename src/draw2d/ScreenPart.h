// The base that gives screen objects their sprite helpers: one textured rectangle becomes one
// screen quad of the render list's bucket 0. Nothing is drawn once the frame's 512 screen
// quads are taken, or for a slot or cut out of range.
#pragma once

#include <cstdint>

#include "draw2d/ScreenVertex.h"

class ScreenPart {
public:
    virtual ~ScreenPart() = default;

    // The cut of the slot with its top-left corner at (x, y) plus the cut's offset, in white
    // with the alpha's low 8 bits, at depth z.
    void DrawSprite(int x, int y, int slot, int cut, int alpha, float z);
    // The same with the whole cut stretched or squeezed to the width.
    void DrawSpriteWidth(int x, int y, int slot, int cut, int alpha, float z, float width);
    // Four caller-made vertices moved by (ox, oy), in the colour, with the slot's whole image;
    // slot -1 draws them untextured. Sorted as the farthest items whatever z is.
    void DrawVertexSprite(const ScreenVertex* vertices, int slot, std::uint32_t colour, float z,
                          float ox, float oy);
};
