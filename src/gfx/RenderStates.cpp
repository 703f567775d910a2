/*
 * Sends a table of state and value pairs to the device one by one, so the later of two pairs for
 * the same state wins. Without a device both functions do nothing.
 */
#include "gfx/RenderStates.h"

#include "gfx/DeviceState.h"

void ApplyRenderStates(const RenderStatePair* pairs, int count) {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        device->SetRenderState(static_cast<platform::D3DRENDERSTATETYPE>(pairs[i].state),
                               pairs[i].value);
    }
}

void ApplyTextureStageStates(std::uint32_t stage, const RenderStatePair* pairs, int count) {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    // These settings belong to the given stage alone and stay until set again.
    for (int i = 0; i < count; ++i) {
        device->SetTextureStageState(
            stage, static_cast<platform::D3DTEXTURESTAGESTATETYPE>(pairs[i].state), pairs[i].value);
    }
}
