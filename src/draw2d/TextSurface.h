// A texture slot of the render list used as a canvas for text, divided into text planes; the
// render list binds its two surfaces to the textures of slots 0 and 1, again whenever a slot's
// texture is made anew, and plane i of a surface is cut i of its slot. Plane numbers reach it from
// scripts: one that names no plane does nothing.
#pragma once

#include <vector>

#include "draw2d/TextPlane.h"

class TextSurface {
public:
    TextSurface() = default;
    TextSurface(const TextSurface&) = delete;
    TextSurface& operator=(const TextSurface&) = delete;
    virtual ~TextSurface();

    // Keeps the handle and reads the texture's requested and surface sizes.
    void BindSlot(int textureHandle);

    // A plane of the rectangle clipped to the image on all four sides, with its text origin at
    // the clipped top-left corner and no text; its index. No plane is refused: one with nothing
    // left inside the image is kept, with a zero size, and draws nothing.
    int AddPlane(int x, int y, int w, int h, int fontHeight, const char* face);
    // Clears the plane's rectangle to transparent black, then with a text draws it, breaking
    // lines only at line feeds, and keeps text, colour and flags; without one (null) the
    // plane's text becomes empty and its colour and flags stay.
    void SetText(int plane, const char* text, int red, int green, int blue, int italic,
                 int underline, int strikeOut);
    // Every plane cleared and its text drawn again, breaking lines also at the plane's width.
    void RedrawAll();
    // Every plane deleted; the texture keeps its pixels and the handle stays bound.
    void Clear();
    // Every plane's face; nothing is drawn again.
    void SetFont(const char* face);

    int TextureHandle() const { return textureHandle_; }
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }
    int TextureWidth() const { return textureWidth_; }
    int TextureHeight() const { return textureHeight_; }
    int PlaneCount() const { return static_cast<int>(planes_.size()); }
    // Null for a number that names no plane.
    const TextPlane* Plane(int plane) const;

private:
    TextPlane* FindPlane(int plane);
    void ClearRect(const TextPlane& plane) const;

    int textureHandle_ = -1;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::vector<TextPlane> planes_;
};
