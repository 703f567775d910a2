// The render list's frame: pools and buckets emptied at the start, sprites taken and
// submitted during the task walk, the buckets drawn at the end.
#include "draw2d/RenderList.h"

#include "gfx/DeviceState.h"
#include "gfx/RenderStates.h"
#include "gfx/Textures.h"

void RenderList::Update() {
    for (DepthBucket& bucket : buckets_) {
        bucket.Clear();
    }
    quadCount_ = 0;
    animModelCount_ = 0;
    screenQuadCount_ = 0;
    meshCount_ = 0;
    modelCount_ = 0;
}

ScreenQuadItem* RenderList::AllocScreenQuad(int* index) {
    if (screenQuadCount_ >= kScreenQuadCount) {
        return nullptr;
    }
    *index = screenQuadCount_;
    return &screenQuads_[screenQuadCount_++];
}

void RenderList::SubmitSprite(int bucket, int poolIndex, float key) {
    if (bucket < 0 || bucket >= kBucketCount || poolIndex < 0 || poolIndex >= screenQuadCount_) {
        return;
    }
    buckets_[bucket].Insert(ScreenQuadItemKind, poolIndex, key);
}

void RenderList::Draw() {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    ApplyRenderStates(BaseRenderStates);
    ApplyTextureStageStates(0, BaseStageStates);
    DepthEntry entry;

    device->SetRenderState(platform::D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(platform::D3DRS_ZENABLE, 0);
    while (buckets_[0].TakeFarthest(entry)) {
        DrawEntry(entry);
    }

    device->SetRenderState(platform::D3DRS_ZWRITEENABLE, 1);
    device->SetRenderState(platform::D3DRS_ZENABLE, 1);
    while (buckets_[1].TakeNearest(entry)) {
        DrawEntry(entry);
    }

    device->SetRenderState(platform::D3DRS_ZWRITEENABLE, 0);
    while (buckets_[2].TakeFarthest(entry)) {
        DrawEntry(entry);
    }
}

DrawItem& RenderList::ItemOfEntry(const DepthEntry& entry) {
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

int RenderList::TextureSlotOfEntry(const DepthEntry& entry) const {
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

void RenderList::DrawEntry(const DepthEntry& entry) {
    switch (entry.kind) {
        case ScreenQuadItemKind:
        case QuadItemKind:
        case MeshItemKind: {
            const int slot = TextureSlotOfEntry(entry);
            if (slot == -1) {
                UnbindTexture(0);
            } else {
                BindTexture(GetSlotTextureHandle(slot), 0);
            }
            ItemOfEntry(entry).Draw();
            break;
        }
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
