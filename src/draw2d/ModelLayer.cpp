/*
 * Draws one textured tree model under the layer's own transform, as a member of the draw list, and
 * frees its models and textures on release.
 */
#include "draw2d/ModelLayer.h"

#include "gfx/DeviceTransforms.h"
#include "gfx/RenderStates.h"
#include "gfx/Textures.h"
#include "model3d/Object3D.h"

int ModelLayer::Init(int priority) {
    transform.Reset();
    transform.World();
    // Marks both handles empty without deleting anything; Release skips -1.
    textures[0] = textures[1] = -1;
    loaded = 0;
    return RegisteredDrawable::Init(priority);
}

void ModelLayer::Draw() {
    if (loaded == 0) {
        return;
    }
    transform.ApplyWorld();
    ApplyRenderStates(ModelLayerRenderStates);
    ApplyTextureStageStates(0, ModelLayerStageStates);
    const platform::D3DXMATRIX world = transform.WorldMatrix();
    const platform::D3DXMATRIX view = *GetView();
    const platform::D3DXPLANE* planes = GetFrustumPlanes();
    SetView(view);
    BindTexture(textures[0], 0);
    CallObject3DSlot4(trees[0].handle);
    trees[0].Draw(world, view, planes);
}

void ModelLayer::Release() {
    for (TreeModel& tree : trees) {
        tree.Release();
    }
    for (int& texture : textures) {
        if (texture != -1) {
            DeleteTexture(texture);
            // Cleared so that a second Release deletes nothing: by then the handle may belong to
            // another texture.
            texture = -1;
        }
    }
}

ModelLayer& GetModelLayer() {
    static ModelLayer layer;
    return layer;
}
