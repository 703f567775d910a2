#include "model3d/Lighting.h"

#include "gfx/DeviceState.h"

namespace {

void SetLighting(std::uint32_t on) {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetRenderState(platform::D3DRS_LIGHTING, on);
    }
}

}  // namespace

void EnableLighting() {
    SetLighting(1);
}

void DisableLighting() {
    SetLighting(0);
}

void SelectLight(int, int) {
    // Nothing in this game creates a light, so no handle names one.
}
