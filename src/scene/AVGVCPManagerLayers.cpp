// The four image layers drawn as screen quads of the render list's 2D bucket.
#include <cstdint>

#include "draw2d/RenderList.h"
#include "draw2d/ScreenVertex.h"
#include "scene/AVGVCPManager.h"

namespace {

// Alpha 255 in 16.16 fixed point, the same scale that SetLayerFade stores.
constexpr std::int64_t kOpaque = 0xFF0000;
constexpr int kSpriteBucket = 0;

// alpha + step, held inside 0 .. 0xFF0000; reaching either end stops the fade.
void AdvanceFade(LayerRecord& layer) {
    // The sum is 64-bit because a step may be near the 32-bit limits. From 0xFE0000, a step of
    // 0x20000 gives 0x1000000, which is held at 0xFF0000 with the step cleared.
    const std::int64_t alpha = std::int64_t{layer.alpha} + layer.alphaStep;
    if (alpha < 0) {
        layer.alpha = 0;
        layer.alphaStep = 0;
    } else if (alpha > kOpaque) {
        layer.alpha = static_cast<std::int32_t>(kOpaque);
        layer.alphaStep = 0;
    } else {
        layer.alpha = static_cast<std::int32_t>(alpha);
    }
}

}  // namespace

void AVGVCPManager::DrawLayers(float dx, float dy) {
    RenderList& list = GetRenderList();
    for (int i = 0; i < kLayerCount; ++i) {
        LayerRecord& layer = layers_[static_cast<std::size_t>(i)];
        if (layer.enabled == 0) {
            continue;
        }
        // The fade moves on before the checks below, so an enabled layer keeps fading even when it
        // has no image or no quad is free. A hidden layer's fade stands still.
        AdvanceFade(layer);
        const int slot = kFirstLayerSlot + i;
        int w = 0, h = 0, tw = 0, th = 0;
        list.GetSlotImageSize(slot, &w, &h);
        list.GetSlotTextureSize(slot, &tw, &th);
        // A slot that never held an image has no texture to map.
        if (tw == 0 || th == 0) {
            continue;
        }
        int index = 0;
        ScreenQuadItem* quad = list.AllocScreenQuad(&index);
        if (quad == nullptr) {
            continue;
        }
        // The layer's position is the middle of the image's bottom row: a 100 by 200 image at
        // (320, 479) has its left edge at 270 and its top at 280.
        const float left = static_cast<float>(std::int64_t{layer.x} - w / 2) + dx;
        const float top = static_cast<float>(std::int64_t{layer.y} - h + 1) + dy;
        const float z = DepthOfPriority(layer.depth);
        quad->PlaceSprite(slot, left, top, z);
        // The whole part of alpha becomes the colour's top byte, so 0x800000 gives 0x80FFFFFF.
        // AdvanceFade has already held it within one byte.
        const std::uint32_t colour =
            static_cast<std::uint32_t>(layer.alpha >> 16) << 24 | 0xFFFFFFu;
        // Direct3D 8 puts pixel centres at whole coordinates; the half-pixel shift lines texels up
        // with pixels and keeps the image sharp.
        quad->SetCorners(left - 0.5f, top - 0.5f, left - 0.5f + static_cast<float>(w),
                         top - 0.5f + static_cast<float>(h), z, colour);
        // The texture may be larger than the image: 640 pixels in a 1024-pixel texture end at u =
        // 0.625.
        const float u = static_cast<float>(w) / static_cast<float>(tw);
        const float v = static_cast<float>(h) / static_cast<float>(th);
        const float uvs[4][2] = {{0, 0}, {u, 0}, {0, v}, {u, v}};
        ScreenVertex* vertices = quad->Vertices();
        for (int corner = 0; corner < 4; ++corner) {
            vertices[corner].u = uvs[corner][0];
            vertices[corner].v = uvs[corner][1];
        }
        list.SubmitSprite(kSpriteBucket, index, z);
    }
}
