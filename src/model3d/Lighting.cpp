#include "model3d/Lighting.h"

#include "gfx/DeviceState.h"

void DisableLighting() {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetRenderState(platform::D3DRS_LIGHTING, 0);
    }
}
