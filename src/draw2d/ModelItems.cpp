// The item halves of the model items' drawing: what each item sets before the render list draws
// the model slot's object.
#include "draw2d/DrawItems.h"
#include "gfx/RenderStates.h"
#include "model3d/Transform.h"

void AnimModelItem::Draw() {
    ApplyRenderStates(AnimModelStates);
    ApplyTextureStageStates(0, AnimModelStageStates);
    ApplyCullingAndLight(cullFlag, lightHandle);
    ApplyWorld();
    if (worldMode == 1) {
        GetSharedTransform().BillboardWorld();
    } else {
        GetSharedTransform().World();
    }
}

void ModelItem::Draw() {
    ApplyMeshStates(*this);
}
