// The render list's cut tables, text surfaces and model slot back at their start; without the
// test framework, so the fuzz targets use it too.
#pragma once

#include "draw2d/RenderList.h"
#include "model3d/BoundingVolumes.h"

namespace gfx_test {

// Everything the render list keeps between frames, back to its start.
inline void ResetRenderList() {
    RenderList& list = GetRenderList();
    for (int slot = 0; slot < RenderList::kSlotCount; ++slot) {
        list.ClearCuts(slot);
    }
    for (int surface = 0; surface < RenderList::kSurfaceCount; ++surface) {
        list.ClearSurface(surface);
    }
    list.Update();
    ModelSlot& model = list.GetModelSlot();
    model.objectHandle = -1;
    model.sphere = BoundingSphere();
    model.animation.Release();
}

}  // namespace gfx_test
