// A texture slot of the render list used as a canvas for text; the render list binds its two
// surfaces to slots 0 and 1 at start-up.
#pragma once

class TextSurface {
public:
    TextSurface() = default;
    TextSurface(const TextSurface&) = delete;
    TextSurface& operator=(const TextSurface&) = delete;
    virtual ~TextSurface() = default;

    // Keeps the handle and reads the texture's requested and surface sizes.
    void BindSlot(int textureHandle);

    int TextureHandle() const { return textureHandle_; }
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }
    int TextureWidth() const { return textureWidth_; }
    int TextureHeight() const { return textureHeight_; }

private:
    int textureHandle_ = -1;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};
