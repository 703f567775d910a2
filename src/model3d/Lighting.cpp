/*
 * Copies registered lights into device slots and remembers which was selected last. Whether
 * lighting is on is read back from the device, not kept here. SelectLight does not switch it on,
 * so GetCurrentLight stays null until EnableLighting is called too.
 */
#include "model3d/Lighting.h"

#include "gfx/DeviceState.h"

namespace {

// Starts at 0, so a light with handle 0 counts as current before any selection.
int& CurrentLightHandle() {
    static int handle = 0;
    return handle;
}

void SetLighting(std::uint32_t on) {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetRenderState(platform::D3DRS_LIGHTING, on);
    }
}

}  // namespace

void Light::Apply(int slot) {
    slot_ = slot;
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetLight(static_cast<std::uint32_t>(slot), &record_);
        device->LightEnable(static_cast<std::uint32_t>(slot), 1);
    }
}

void EnableLighting() {
    SetLighting(1);
}

void DisableLighting() {
    SetLighting(0);
}

HandleTable<Light>& GetLightTable() {
    static HandleTable<Light> table;
    return table;
}

Light* GetLight(int handle) {
    return GetLightTable().Get(handle);
}

void SelectLight(int handle, int slot) {
    if (Light* light = GetLight(handle)) {
        light->Apply(slot);
        CurrentLightHandle() = handle;
    }
}

Light* GetCurrentLight() {
    platform::IDirect3DDevice8* device = GetDevice();
    std::uint32_t lighting = 0;
    if (device == nullptr ||
        platform::FAILED(device->GetRenderState(platform::D3DRS_LIGHTING, &lighting)) ||
        lighting == 0) {
        return nullptr;
    }
    return GetLight(CurrentLightHandle());
}

int GetCurrentLightHandle() {
    return CurrentLightHandle();
}

// The current handle survives, so a light stored later under that handle becomes the current one.
void DeleteAllLights() {
    DisableLighting();
    GetLightTable().DeleteAll();
}

// Leaves the device's lighting state alone, unlike DeleteAllLights.
void ResetLights() {
    GetLightTable().DeleteAll();
    CurrentLightHandle() = 0;
}
