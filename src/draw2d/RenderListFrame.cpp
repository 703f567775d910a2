// The render list's frame: pools, buckets and queues emptied at the start, items taken and
// submitted or queued during the task walk, the buckets and the overlay drawn at the end.
#include "draw2d/RenderList.h"

#include <cstdint>

#include "gfx/DeviceState.h"
#include "gfx/RenderStates.h"
#include "gfx/Textures.h"

namespace {

// Hands out pool items in order and writes the index only on success: with a Size of 512, taken
// 511 gives item 511 and the next call gives null. The item is not reset, so it still holds what
// its last user wrote.
template <typename Item, int Size>
Item* TakeFromPool(Item (&pool)[Size], int& taken, int* index) {
    if (taken >= Size) {
        return nullptr;
    }
    *index = taken;
    return &pool[taken++];
}

}  // namespace

// Must run before the frame's first item is taken. Buckets and queues refer to pool items by
// index, so they are emptied together with the counters; an entry left over would point at an item
// since reused.
void RenderList::Update() {
    for (DepthBucket& bucket : buckets_) {
        bucket.Clear();
    }
    for (SubmitQueue& queue : queues_) {
        queue.count = 0;
    }
    // overlay_ keeps its old kind and index; the flag alone decides whether Draw uses them.
    overlayFlag_ = 0;
    quadCount_ = 0;
    animModelCount_ = 0;
    screenQuadCount_ = 0;
    meshCount_ = 0;
    modelCount_ = 0;
}

ScreenQuadItem* RenderList::AllocScreenQuad(int* index) {
    return TakeFromPool(screenQuads_, screenQuadCount_, index);
}

MeshItem* RenderList::AllocMesh(int* index) {
    return TakeFromPool(meshes_, meshCount_, index);
}

// Goes straight into the bucket with the caller's key, unlike EnqueueItem, whose items wait for
// Draw to compute theirs.
void RenderList::SubmitSprite(int bucket, int poolIndex, float key) {
    if (bucket < 0 || bucket >= kBucketCount || !IsTaken(ScreenQuadItemKind, poolIndex)) {
        return;
    }
    buckets_[bucket].Insert(ScreenQuadItemKind, poolIndex, key);
}

// The counters only grow between two calls of Update, so an index below its kind's counter names
// an item taken this frame.
bool RenderList::IsTaken(int kind, int poolIndex) const {
    int taken = 0;
    switch (kind) {
        case QuadItemKind:
            taken = quadCount_;
            break;
        case AnimModelItemKind:
            taken = animModelCount_;
            break;
        case ScreenQuadItemKind:
            taken = screenQuadCount_;
            break;
        case MeshItemKind:
            taken = meshCount_;
            break;
        case ModelItemKind:
            taken = modelCount_;
            break;
        default:
            return false;
    }
    return poolIndex >= 0 && poolIndex < taken;
}

// Returns 1 once the item is queued, and 0 for a bad bucket, an item not taken, or a full queue.
int RenderList::EnqueueItem(int bucket, int kind, int poolIndex) {
    if (bucket < 0 || bucket >= kBucketCount || !IsTaken(kind, poolIndex)) {
        return 0;
    }
    SubmitQueue& queue = queues_[bucket];
    if (queue.count >= SubmitQueue::kCapacity) {
        return 0;
    }
    queue.items[queue.count++] = QueuedItem{kind, poolIndex};
    return 1;
}

// A later call replaces the earlier overlay; a refused one leaves it in place.
int RenderList::SetOverlay(int kind, int poolIndex) {
    if (!IsTaken(kind, poolIndex)) {
        return 0;
    }
    overlay_ = QueuedItem{kind, poolIndex};
    overlayFlag_ = 1;
    return 1;
}

void RenderList::QueueItem(int bucket, const QueuedItem& queued) {
    DrawItem& item = ItemOfEntry(queued);
    item.ComputeDepthKey();
    // The key becomes an unsigned 32-bit integer and then a float, so above 2^24 neighbouring keys
    // can merge: 16777217 becomes 16777216.
    const auto key = static_cast<float>(static_cast<std::uint32_t>(item.GetDepthKey()));
    buckets_[bucket].Insert(queued.kind, queued.index, key);
}

void RenderList::Draw() {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    // Sprites are in their buckets already; the queued items join them before anything is drawn,
    // so both are sorted together.
    for (int bucket = 0; bucket < kBucketCount; ++bucket) {
        const SubmitQueue& queue = queues_[bucket];
        for (int i = 0; i < queue.count; ++i) {
            QueueItem(bucket, queue.items[i]);
        }
    }
    ApplyRenderStates(BaseRenderStates);
    ApplyTextureStageStates(0, BaseStageStates);
    DepthEntry entry;

    // With no depth test or write, order alone decides what covers what, hence farthest first.
    device->SetRenderState(platform::D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(platform::D3DRS_ZENABLE, 0);
    while (buckets_[0].TakeFarthest(entry)) {
        DrawEntry({entry.kind, entry.index});
    }

    // Nearest first with depth on: pixels hidden behind an item already drawn fail the depth test.
    device->SetRenderState(platform::D3DRS_ZWRITEENABLE, 1);
    device->SetRenderState(platform::D3DRS_ZENABLE, 1);
    while (buckets_[1].TakeNearest(entry)) {
        DrawEntry({entry.kind, entry.index});
    }

    // The depth test stays on from bucket 1, whose items can hide these, but these write no depth
    // and so blend over one another from far to near.
    device->SetRenderState(platform::D3DRS_ZWRITEENABLE, 0);
    while (buckets_[2].TakeFarthest(entry)) {
        DrawEntry({entry.kind, entry.index});
    }

    if (overlayFlag_ == 1) {
        // Without the depth test the overlay covers whatever the buckets drew.
        device->SetRenderState(platform::D3DRS_ZENABLE, 0);
        DrawEntry(overlay_);
    }
}

// Checks nothing itself: kind and index must have passed IsTaken, as SubmitSprite, EnqueueItem and
// SetOverlay see to. An unlisted kind would be read as a screen quad.
DrawItem& RenderList::ItemOfEntry(const QueuedItem& entry) {
    switch (entry.kind) {
        case QuadItemKind:
            return quads_[entry.index];
        case AnimModelItemKind:
            return animModels_[entry.index];
        case MeshItemKind:
            return meshes_[entry.index];
        case ModelItemKind:
            return models_[entry.index];
        default:
            return screenQuads_[entry.index];
    }
}

int RenderList::TextureSlotOfEntry(const QueuedItem& entry) const {
    switch (entry.kind) {
        case ScreenQuadItemKind:
            return screenQuads_[entry.index].TextureSlot();
        case QuadItemKind:
            return quads_[entry.index].TextureSlot();
        case MeshItemKind:
            return meshes_[entry.index].textureSlot;
        default:
            return -1;
    }
}

void RenderList::DrawEntry(const QueuedItem& entry) {
    switch (entry.kind) {
        case ScreenQuadItemKind:
        case QuadItemKind:
        case MeshItemKind: {
            const int slot = TextureSlotOfEntry(entry);
            // Unbinding matters here: otherwise the item would be drawn with the texture of the
            // one before it.
            if (slot == -1) {
                UnbindTexture(0);
            } else {
                BindTexture(GetSlotTextureHandle(slot), 0);
            }
            ItemOfEntry(entry).Draw();
            break;
        }
        // Both model kinds handle their texture themselves, after their own visibility test.
        case AnimModelItemKind:
            DrawAnimModel(animModels_[entry.index]);
            break;
        case ModelItemKind:
            DrawModel(models_[entry.index]);
            break;
        default:
            break;
    }
}
