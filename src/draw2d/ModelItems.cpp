// The item halves of the model items' drawing: what each item sets before the render list draws
// the model slot's object.
#include "draw2d/DrawItems.h"
#include "gfx/DeviceState.h"
#include "gfx/RenderStates.h"
#include "model3d/Lighting.h"
#include "model3d/Transform.h"

namespace {

void SetCulling(int cullFlag) {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetRenderState(platform::D3DRS_CULLMODE,
                               cullFlag == 1 ? platform::D3DCULL_CCW : platform::D3DCULL_NONE);
    }
}

void SetItemLight(int lightHandle) {
    if (lightHandle == -1) {
        DisableLighting();
    } else {
        EnableLighting();
        SelectLight(lightHandle, 0);
    }
}

}  // namespace

void AnimModelItem::Draw() {
    ApplyRenderStates(AnimModelStates);
    ApplyTextureStageStates(0, AnimModelStageStates);
    SetCulling(cullFlag);
    SetItemLight(lightHandle);
    ApplyWorld();
    if (worldMode == 1) {
        GetSharedTransform().BillboardWorld();
    } else {
        GetSharedTransform().World();
    }
}

void ModelItem::Draw() {
    if (shaderMode == 0) {
        SelectVertexShader(static_cast<int>(shader));
        if (shaderConstants != nullptr) {
            SetShaderConstantList(shaderConstants);
        }
    } else if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetVertexShader(shader);
    }
    SetCulling(cullFlag);
    SetItemLight(lightHandle);
    ApplyWorld();
    GetSharedTransform().World();
    if (renderStates != nullptr) {
        ApplyRenderStates(renderStates, renderStateCount);
    }
    if (stageStates != nullptr) {
        ApplyTextureStageStates(0, stageStates, stageStateCount);
    }
}
