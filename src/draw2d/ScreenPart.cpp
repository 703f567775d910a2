/*
 * Turns sprite requests into screen quads of the global render list. Each path takes a quad from
 * the frame's pool, fills in its slot, corners, texture coordinates and colour, then submits it by
 * pool index to bucket 0. The two cut helpers share one routine and sort by their own z, while
 * caller-made vertices get a fixed key. The quads last only until the list's next Update, so
 * sprites have to be sent again every frame.
 */
#include "draw2d/ScreenPart.h"

#include <cstring>

#include "draw2d/RenderList.h"
#include "platform/graphics/D3D8Types.h"

namespace {

constexpr int kSpriteBucket = 0;
// Bucket 0 is drawn farthest first, so sprites with this key go beneath those submitted with a
// smaller z.
constexpr float kFarthestKey = 1.0f;

// width null: the cut's own.
void DrawCutQuad(int x, int y, int slot, int cut, int alpha, float z, const float* width) {
    RenderList& list = GetRenderList();
    int ox = 0, oy = 0, w = 0, h = 0;
    // Looked up before a quad is taken, so a bad slot or cut uses up none of the pool.
    if (list.GetCutOffset(slot, cut, &ox, &oy) == 0 || list.GetCutSize(slot, cut, &w, &h) == 0) {
        return;
    }
    int index = 0;
    ScreenQuadItem* quad = list.AllocScreenQuad(&index);
    if (quad == nullptr) {
        return;
    }
    // Added in 64 bits, since x plus the cut's offset could overflow an int.
    const auto ex = static_cast<float>(static_cast<std::int64_t>(x) + ox);
    const auto ey = static_cast<float>(static_cast<std::int64_t>(y) + oy);
    quad->PlaceSprite(slot, ex, ey, z);
    list.SetCutUVs(slot, cut, &quad->Vertices()[0].u, platform::kFvfScreenVertex);
    // Alpha goes into the top byte over white: 128 gives 0x80FFFFFF, while 256 wraps to 0 and
    // gives 0x00FFFFFF.
    const std::uint32_t colour = (static_cast<std::uint32_t>(alpha) & 0xFF) << 24 | 0xFFFFFFu;
    const float right = ex + (width != nullptr ? *width : static_cast<float>(w));
    quad->SetCorners(ex, ey, right, ey + static_cast<float>(h), z, colour);
    // z serves twice, as the vertices' depth and as the sort key.
    list.SubmitSprite(kSpriteBucket, index, z);
}

}  // namespace

void ScreenPart::DrawSprite(int x, int y, int slot, int cut, int alpha, float z) {
    DrawCutQuad(x, y, slot, cut, alpha, z, nullptr);
}

void ScreenPart::DrawSpriteWidth(int x, int y, int slot, int cut, int alpha, float z, float width) {
    DrawCutQuad(x, y, slot, cut, alpha, z, &width);
}

void ScreenPart::DrawVertexSprite(const ScreenVertex* vertices, int slot, std::uint32_t colour,
                                  float z, float ox, float oy) {
    RenderList& list = GetRenderList();
    if (slot != -1 && (slot < 0 || slot >= RenderList::kSlotCount)) {
        return;
    }
    int index = 0;
    ScreenQuadItem* quad = list.AllocScreenQuad(&index);
    if (quad == nullptr) {
        return;
    }
    // Called for the slot; the zero position is overwritten by the copy below.
    quad->PlaceSprite(slot, 0, 0, 0);
    ScreenVertex* out = quad->Vertices();
    // Of the caller's fields only x, y and rhw count in the end, as the loop replaces the others.
    std::memcpy(out, vertices, 4 * sizeof(ScreenVertex));
    float su = 0, sv = 0;
    if (slot != -1) {
        int imageWidth = 0, imageHeight = 0, textureWidth = 0, textureHeight = 0;
        list.GetSlotImageSize(slot, &imageWidth, &imageHeight);
        list.GetSlotTextureSize(slot, &textureWidth, &textureHeight);
        // A slot without a texture draws untextured; its coordinates play no part.
        su = textureWidth != 0 ? static_cast<float>(imageWidth) / textureWidth : 0;
        sv = textureHeight != 0 ? static_cast<float>(imageHeight) / textureHeight : 0;
    }
    // The image may fill just part of its texture: 100 texels in a texture 128 wide give su
    // 0.78125. The rows follow the vertex order: top-left, top-right, bottom-left, bottom-right.
    const float uvs[4][2] = {{0, 0}, {su, 0}, {0, sv}, {su, sv}};
    for (int corner = 0; corner < 4; ++corner) {
        out[corner].x += ox;
        out[corner].y += oy;
        out[corner].colour = colour;
        out[corner].z = z;
        out[corner].u = uvs[corner][0];
        out[corner].v = uvs[corner][1];
    }
    list.SubmitSprite(kSpriteBucket, index, kFarthestKey);
}
