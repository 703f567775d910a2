#include "draw2d/TextSurface.h"

#include "gfx/Textures.h"

void TextSurface::BindSlot(int textureHandle) {
    textureHandle_ = textureHandle;
    GetTextureSize(textureHandle, &imageWidth_, &imageHeight_);
    GetTextureSurfaceSize(textureHandle, &textureWidth_, &textureHeight_);
}
