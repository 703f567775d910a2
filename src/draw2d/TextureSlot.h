// A texture slot of the render list: the sizes of its texture and its cut table, the numbered
// rectangles that sprites draw.
#pragma once

#include <vector>

struct TextureCut {
    // Texture coordinates of the rectangle's edges, half a texel in.
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    // The rectangle in texels.
    int x = 0, y = 0, w = 0, h = 0;
    // Added to the sprite's position.
    int ox = 0, oy = 0;
};

struct TextureSlot {
    // The texture's requested (image) size.
    int imageWidth = 0;
    int imageHeight = 0;
    // The size of its level-0 surface.
    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<TextureCut> cuts;
};
