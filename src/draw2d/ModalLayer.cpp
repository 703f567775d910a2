/*
 * Tracks which modal layer is on top and lets only that one dim the screen. A layer's id goes on
 * one process-wide stack when it is pushed and comes off when it is destroyed; freed ids are
 * reused, the last freed first. DrawDim compares the layer's id with the end of the stack, then
 * takes a screen quad from the render list, fills it and submits it to bucket 0. When the quad
 * pool is used up, nothing is drawn.
 */
#include "draw2d/ModalLayer.h"

#include <cstdint>
#include <list>
#include <vector>

#include "draw2d/RenderList.h"
#include "draw2d/ScreenVertex.h"

namespace {

struct LayerStack {
    std::list<int> ids;  // push order; the last is the topmost
    std::vector<int> freeIds;
    int nextId = 0;
};

LayerStack& Layers() {
    static LayerStack stack;
    return stack;
}

constexpr int LayerDimDepths[2] = {0xF0000, 0xC000};
constexpr float kScreenWidth = 640;
constexpr float kScreenHeight = 480;

}  // namespace

ModalLayer::~ModalLayer() {
    if (layerId_ != -1) {
        RemoveLayerId(layerId_);
        layerId_ = -1;
    }
}

void ModalLayer::Push() {
    if (layerId_ != -1) {
        // Removal frees the id and AllocLayerId hands the last freed one straight back, so pushing
        // layer 0 again on the stack 0, 1 gives 1, 0.
        RemoveLayerId(layerId_);
    }
    layerId_ = AllocLayerId();
    PushLayerId(layerId_);
}

void ModalLayer::DrawDim(int index, int red, int green, int blue, int alpha) {
    // An unregistered layer is never topmost, not even on an empty stack.
    if (layerId_ == -1 || layerId_ != GetTopmostLayerId() || index < 0 || index > 1) {
        return;
    }
    RenderList& list = GetRenderList();
    int poolIndex = 0;
    ScreenQuadItem* quad = list.AllocScreenQuad(&poolIndex);
    if (quad == nullptr) {
        return;
    }
    const float z = DepthOfPriority(LayerDimDepths[index]);
    quad->PlaceSprite(-1, kScreenWidth / 2, kScreenHeight / 2, z);
    // Masking wraps a channel rather than clamping it: 256 becomes 0 and -1 becomes 255.
    const auto low8 = [](int value) { return static_cast<std::uint32_t>(value) & 0xFF; };
    const std::uint32_t colour =
        low8(alpha) << 24 | low8(red) << 16 | low8(green) << 8 | low8(blue);
    quad->SetCorners(0, 0, kScreenWidth, kScreenHeight, z, colour);
    list.SubmitSprite(0, poolIndex, z);
}

int AllocLayerId() {
    LayerStack& stack = Layers();
    if (!stack.freeIds.empty()) {
        const int id = stack.freeIds.back();
        stack.freeIds.pop_back();
        return id;
    }
    return stack.nextId++;
}

void PushLayerId(int id) {
    Layers().ids.push_back(id);
}

void RemoveLayerId(int id) {
    LayerStack& stack = Layers();
    for (auto node = stack.ids.begin(); node != stack.ids.end(); ++node) {
        if (*node == id) {
            // Freed only when found on the stack, so removing an id twice cannot hand it to two
            // layers.
            stack.freeIds.push_back(id);
            stack.ids.erase(node);
            return;
        }
    }
}

void ClearLayers() {
    LayerStack& stack = Layers();
    stack.ids.clear();
    stack.freeIds.clear();
}

int GetTopmostLayerId() {
    const LayerStack& stack = Layers();
    return stack.ids.empty() ? -1 : stack.ids.back();
}

int GetLayerCount() {
    return static_cast<int>(Layers().ids.size());
}

void ResetLayerStack() {
    Layers() = LayerStack{};
}
