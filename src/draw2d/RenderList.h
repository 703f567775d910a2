// The render list: the one object through which every screen object draws. It owns sixteen
// texture slots with their cut tables, the per-frame pools of draw items, the three depth
// buckets drawn at the end of the frame, and the two text surfaces. Slot, cut and bucket numbers
// reach it from scripts and save files: out of range does nothing (0).
#pragma once

#include <cstdint>
#include <string_view>

#include "draw2d/DepthBucket.h"
#include "draw2d/DrawItems.h"
#include "draw2d/Drawable.h"
#include "draw2d/SubmitQueue.h"
#include "draw2d/TextSurface.h"
#include "draw2d/TextureSlot.h"
#include "model3d/Animation.h"
#include "model3d/BoundingVolumes.h"

// The view-space depths that 3D items' keys are scaled into; 0 until something sets them.
struct DepthRange {
    float nearPlane = 0;
    float farPlane = 0;
    float range = 0;
};

// The one model the render list's 3D items draw: a 3D object, its bounding sphere and its
// animation. Only model index 0, object handle 0 and animation index 0 (or -1) have storage.
struct ModelSlot {
    int objectHandle = -1;
    BoundingSphere sphere;
    Animation animation;
};

class RenderList : public RegisteredDrawable {
public:
    static constexpr int kSlotCount = 16;
    static constexpr int kBucketCount = 3;
    static constexpr int kSurfaceCount = 2;
    static constexpr int kCanvasSize = 512;
    static constexpr int kQuadCount = 512;
    static constexpr int kAnimModelCount = 256;
    static constexpr int kScreenQuadCount = 512;
    static constexpr int kMeshCount = 256;
    static constexpr int kModelCount = 256;
    // The drawing priority the game registers the render list with.
    static constexpr int kDrawPriority = 0x8000;

    RenderList();
    RenderList(const RenderList&) = delete;
    RenderList& operator=(const RenderList&) = delete;

    // Every slot empty, slots 0 and 1 given 512 x 512 canvases bound to the two text surfaces,
    // then the draw list joined. 0 when a canvas could not be made.
    int Init(int priority) override;
    // Keys the queued items into their buckets, then draws and empties the buckets: bucket 0
    // far to near without the depth buffer, bucket 1 near to far with depth test and write,
    // bucket 2 far to near with the depth test only; the overlay entry last, without depth.
    void Draw() override;
    // The start of every frame: buckets, queues and pools empty, no overlay.
    void Update() override;

    // A new empty texture, or one loaded from an image file, for the slot: A8R8G8B8, else
    // A1R5G5B5. The old texture goes first; on failure the slot is left without one. The cut
    // table stays.
    int CreateSlotTexture(int slot, int width, int height);
    int LoadSlotTexture(int slot, std::string_view fileName);
    void RefreshSlotSizes(int slot);
    int GetSlotTextureHandle(int slot) const;
    void GetSlotImageSize(int slot, int* width, int* height) const;
    void GetSlotTextureSize(int slot, int* width, int* height) const;

    // A cut file ("QUILMAR_TEX_CUT_", a count, 12-byte records) into the slot's cut table. A
    // missing, short or damaged file leaves the table as it was; a rejected cut stops the
    // reading with the cuts before it kept.
    int LoadCuts(int slot, std::string_view fileName);
    // Overwrites the cut at the index, or appends one when the index is not below the table's
    // length. Rejected: a start beyond the image's right or bottom edge, or a negative size.
    int SetCut(int slot, int index, int x, int y, int w, int h, int ox, int oy);
    void ClearCuts(int slot);
    int CutCount(int slot) const;
    // Null for a slot or cut out of range.
    const TextureCut* GetCut(int slot, int cut) const;
    // The cut's corners into four vertices of the format's size, the first u at u: top-left,
    // top-right, bottom-left, bottom-right. The queries leave their outputs untouched and give
    // 0 for a slot or cut out of range.
    int SetCutUVs(int slot, int cut, float* u, std::uint32_t vertexFormat) const;
    int GetCutOffset(int slot, int cut, int* ox, int* oy) const;
    int GetCutSize(int slot, int cut, int* w, int* h) const;

    // Text planes of surface n (0 or 1), plane i being cut i of slot n: the cut is the
    // rectangle as given, offset by minus its halves so that a sprite of it is centred on its
    // position. A cut the slot refuses is held by an empty one, so later planes keep their
    // cuts. -1 for a surface out of range.
    int AddTextPlane(int surface, int x, int y, int w, int h, int fontHeight, const char* face);
    void SetTextPlaneText(int surface, int plane, const char* text, int red, int green, int blue,
                          int italic, int underline, int strikeOut);
    // The plane stays, with no text and a transparent rectangle.
    void ClearTextPlane(int surface, int plane);
    void SetSurfaceFont(int surface, const char* face);
    void RedrawSurface(int surface);
    // Every plane and every cut of the surface's slot gone.
    void ClearSurface(int surface);

    // The next screen quad or mesh of this frame and its pool index; null once all are taken.
    ScreenQuadItem* AllocScreenQuad(int* index);
    MeshItem* AllocMesh(int* index);
    void SubmitSprite(int bucket, int poolIndex, float key);
    // Appends an item taken this frame to the bucket's queue; it is keyed by its own
    // ComputeDepthKey when the frame is drawn. 0 for a bucket, kind or index not handed out, or
    // a full queue.
    int EnqueueItem(int bucket, int kind, int poolIndex);
    // The item drawn after every bucket in this frame; 0 when it was not handed out.
    int SetOverlay(int kind, int poolIndex);
    // The item's key, taken as an unsigned number, into the bucket.
    void QueueItem(int bucket, const QueuedItem& queued);
    void DrawEntry(const QueuedItem& entry);

    DepthBucket& Bucket(int bucket) { return buckets_[bucket]; }
    TextSurface& Surface(int surface) { return surfaces_[surface]; }
    const DepthRange& GetDepthRange() const { return depthRange_; }
    int ModelHandle() const { return model_.objectHandle; }
    ModelSlot& GetModelSlot() { return model_; }
    AnimModelItem& AnimModel(int index) { return animModels_[index]; }
    ModelItem& Model(int index) { return models_[index]; }
    int ScreenQuadsTaken() const { return screenQuadCount_; }
    ScreenQuadItem& ScreenQuad(int index) { return screenQuads_[index]; }

private:
    static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    static bool IsSurface(int surface) { return surface >= 0 && surface < kSurfaceCount; }
    // make(type) gives a texture handle or -1.
    template <typename Make>
    int MakeSlotTexture(int slot, Make make);
    // The slot without a texture, and without the sizes of the one it had: that handle goes to
    // the next texture made.
    void ForgetSlotTexture(int slot);
    DrawItem& ItemOfEntry(const QueuedItem& entry);
    int TextureSlotOfEntry(const QueuedItem& entry) const;
    // Whether the kind's pool handed out the index this frame.
    bool IsTaken(int kind, int poolIndex) const;

    int textureHandles_[kSlotCount];
    TextureSlot slots_[kSlotCount];
    // Kinds 1 and 4 through the model slot.
    void DrawAnimModel(AnimModelItem& item);
    void DrawModel(ModelItem& item);

    ModelSlot model_;
    DepthBucket buckets_[kBucketCount];
    DepthRange depthRange_;
    TextSurface surfaces_[kSurfaceCount];
    QuadItem quads_[kQuadCount];
    int quadCount_ = 0;
    AnimModelItem animModels_[kAnimModelCount];
    int animModelCount_ = 0;
    ScreenQuadItem screenQuads_[kScreenQuadCount];
    int screenQuadCount_ = 0;
    MeshItem meshes_[kMeshCount];
    int meshCount_ = 0;
    ModelItem models_[kModelCount];
    int modelCount_ = 0;
    SubmitQueue queues_[kBucketCount];
    QueuedItem overlay_{};
    int overlayFlag_ = 0;
};

RenderList& GetRenderList();
