/*
 * Keeps a list of text planes over one texture and draws their text into it. BindSlot has to come
 * before AddPlane, because planes are clipped to the image size it reads. SetText clears a plane's
 * rectangle, draws the new text and records it, and RedrawAll repeats the drawing from those
 * records, for instance after SetFont or once a new texture is bound. Planes of zero size stay in
 * the list, so numbering is unaffected, but they never touch the texture.
 */
#include "draw2d/TextSurface.h"

#include <algorithm>
#include <cstdint>

#include "gfx/TextureText.h"
#include "gfx/Textures.h"

namespace {

// [position, position + size) within [0, limit): the start and size left.
void ClipSpan(int position, int size, int limit, int* start, int* kept) {
    // Worked in 64 bits so that position + size cannot overflow. With limit 30, position -10 and
    // size 50 give start 0 and 30 kept; position 40 and size 10 give start 30 and none kept.
    const std::int64_t low = std::max<std::int64_t>(position, 0);
    const std::int64_t high =
        std::min<std::int64_t>(static_cast<std::int64_t>(position) + size, limit);
    *start = static_cast<int>(std::min<std::int64_t>(low, std::max(limit, 0)));
    *kept = static_cast<int>(std::max<std::int64_t>(high - low, 0));
}

bool DrawsAnything(const TextPlane& plane) {
    return plane.w > 0 && plane.h > 0;
}

}  // namespace

// Drops the planes and forgets the handle; the texture itself is not released here.
TextSurface::~TextSurface() {
    Clear();
    textureHandle_ = -1;
}

// Planes added earlier keep the rectangle they were clipped to, even if the new image has another
// size.
void TextSurface::BindSlot(int textureHandle) {
    textureHandle_ = textureHandle;
    GetTextureSize(textureHandle, &imageWidth_, &imageHeight_);
    GetTextureSurfaceSize(textureHandle, &textureWidth_, &textureHeight_);
}

int TextSurface::AddPlane(int x, int y, int w, int h, int fontHeight, const char* face) {
    TextPlane plane;
    ClipSpan(x, w, imageWidth_, &plane.x, &plane.w);
    ClipSpan(y, h, imageHeight_, &plane.y, &plane.h);
    plane.textX = plane.x;
    plane.textY = plane.y;
    plane.fontHeight = fontHeight;
    plane.face = face != nullptr ? face : "";
    planes_.push_back(std::move(plane));
    // The number is the position in planes_. Planes are removed only all at once, so it holds
    // until Clear.
    return static_cast<int>(planes_.size()) - 1;
}

void TextSurface::SetText(int plane, const char* text, int red, int green, int blue, int italic,
                          int underline, int strikeOut) {
    TextPlane* record = FindPlane(plane);
    if (record == nullptr) {
        return;
    }
    // The old text goes first, whether new text follows or the plane is just being emptied.
    ClearRect(*record);
    if (text == nullptr) {
        record->text.clear();
        return;
    }
    if (DrawsAnything(*record)) {
        DrawTextLinesIntoTexture(textureHandle_, record->textX, record->textY, text, record->w,
                                 record->h, red, green, blue, record->fontHeight,
                                 record->face.c_str(), italic, underline, strikeOut);
    }
    // Recorded even for a plane of zero size, which draws nothing.
    record->text = text;
    // The record keeps the low 8 bits of each colour: 300 is stored as 44.
    record->red = static_cast<std::uint8_t>(red);
    record->green = static_cast<std::uint8_t>(green);
    record->blue = static_cast<std::uint8_t>(blue);
    record->italic = italic;
    record->underline = underline;
    record->strikeOut = strikeOut;
}

void TextSurface::RedrawAll() {
    for (const TextPlane& plane : planes_) {
        ClearRect(plane);
        // Empty text marks a cleared plane, whose rectangle is wiped and left blank.
        if (!plane.text.empty() && DrawsAnything(plane)) {
            DrawTextIntoTexture(textureHandle_, plane.textX, plane.textY, plane.text.c_str(),
                                plane.w, plane.h, plane.red, plane.green, plane.blue,
                                plane.fontHeight, plane.face.c_str(), plane.italic, plane.underline,
                                plane.strikeOut);
        }
    }
}

void TextSurface::Clear() {
    planes_.clear();
}

void TextSurface::SetFont(const char* face) {
    for (TextPlane& plane : planes_) {
        // A null face is stored as an empty string, as in AddPlane.
        plane.face = face != nullptr ? face : "";
    }
}

// The pointer leads into planes_, so AddPlane or Clear can make it invalid.
const TextPlane* TextSurface::Plane(int plane) const {
    return plane >= 0 && static_cast<std::size_t>(plane) < planes_.size()
               ? &planes_[static_cast<std::size_t>(plane)]
               : nullptr;
}

TextPlane* TextSurface::FindPlane(int plane) {
    // Shares Plane's range check; casting const away is sound because this object is not const
    // here.
    return const_cast<TextPlane*>(static_cast<const TextSurface*>(this)->Plane(plane));
}

void TextSurface::ClearRect(const TextPlane& plane) const {
    if (DrawsAnything(plane)) {
        FillTextureRect(textureHandle_, plane.x, plane.y, plane.w, plane.h, 0, 0, 0, 0);
    }
}
