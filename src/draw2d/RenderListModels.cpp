// The render list's model slot drawn for animated model items (kind 1) and model items (kind 4).
#include "draw2d/RenderList.h"
#include "gfx/DeviceTransforms.h"
#include "gfx/Textures.h"
#include "model3d/Lighting.h"
#include "model3d/Object3D.h"
#include "model3d/Transform.h"

namespace {

constexpr int kStoredModel = 0;

// Reads the shared transform's world matrix, so the caller must have built it for this item first.
// Only a result of exactly 1 counts as visible.
bool SphereVisible(const BoundingSphere& sphere) {
    return sphere.InFrustum(GetSharedTransform().WorldMatrix(), *GetView(), GetFrustumPlanes()) ==
           1;
}

}  // namespace

void RenderList::DrawAnimModel(AnimModelItem& item) {
    // An empty slot has handle -1 and stops here, before any device state is touched.
    if (item.modelIndex != kStoredModel || model_.objectHandle != kStoredModel ||
        (item.animationIndex != -1 && item.animationIndex != kStoredModel)) {
        return;  // no storage for other models, objects or animations
    }
    // Must precede the sphere test, because it builds the world matrix (or the billboard one) that
    // the test reads. A culled item has therefore already changed the render states.
    item.Draw();
    const int h = model_.objectHandle;
    if (!SphereVisible(model_.sphere)) {
        return;
    }
    Light* light = GetCurrentLight();
    if (item.textureSlot == -1) {
        UnbindTexture(0);
    } else {
        BindTexture(GetSlotTextureHandle(item.textureSlot), 0);
    }
    // Without an animation the object is drawn rigidly, and no bone matrices are built.
    if (item.animationIndex == -1) {
        CallObject3DSlot4(h);
        GetSharedTransform().ApplyWorld();
        CallObject3DSlot3(h);
        return;
    }
    Animation& animation = model_.animation;
    int a = 0;
    int b = 0;
    float t = 0;
    item.GetFrames(&a, &b, &t);
    // Exact ends use a single frame: with frames 4 and 5, a blend of 1 sets 5, 0 sets 4, and 0.25
    // interpolates.
    if (t == 1.0f) {
        animation.SetFrame(b);
    } else if (t == 0.0f) {
        animation.SetFrame(a);
    } else {
        animation.Interpolate(a, b, t);
    }
    SetSkinWorld(GetSharedTransform().WorldMatrix());
    SetSkinView(*GetView());
    animation.BuildBoneMatrices();
    CallObject3DSlot5(h);
    CallObject3DSlot8(h);
    // White light along +y stands in when there is no current light.
    platform::D3DCOLORVALUE ambient{1, 1, 1, 1};
    platform::D3DCOLORVALUE diffuse{1, 1, 1, 1};
    float direction[3] = {0, 1, 0};
    if (light != nullptr) {
        ambient = *light->Ambient();
        diffuse = *light->Diffuse();
        direction[0] = light->Direction()->x;
        direction[1] = light->Direction()->y;
        direction[2] = light->Direction()->z;
    }
    // On 0 nothing is drawn and EndSkinnedDraw is not called.
    if (animation.BeginSkinnedDraw(static_cast<std::uint32_t>(CallObject3DSlot7(h)),
                                   *GetProjection(), direction, 1.0f, ambient, diffuse, 0) == 0) {
        return;
    }
    CallObject3DSlot3(h);
    animation.EndSkinnedDraw();
}

void RenderList::DrawModel(ModelItem& item) {
    if (item.modelIndex != kStoredModel || model_.objectHandle != kStoredModel) {
        return;
    }
    // Gives the sphere test its matrix; unlike an animated item, a culled model returns before its
    // mesh states are set.
    item.ApplyWorld();
    GetSharedTransform().World();
    const int h = model_.objectHandle;
    if (item.cullOff == 0 && !SphereVisible(model_.sphere)) {
        return;
    }
    if (item.textureSlot == -1) {
        UnbindTexture(0);
    } else {
        BindTexture(GetSlotTextureHandle(item.textureSlot), 0);
    }
    CallObject3DSlot5(h);
    GetSharedTransform().ApplyWorld();
    // Comes just before the draw call, so the item's states override the same ones set earlier.
    item.Draw();
    CallObject3DSlot3(h);
}
