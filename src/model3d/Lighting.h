// The fixed-function lighting switch and the registry of lights. The game keeps lighting off;
// only the drawing of 3D items switches it on, for an item that names a light.
#pragma once

#include "gfx/HandleTable.h"
#include "platform/graphics/D3D8Types.h"

class Light {
public:
    Light() = default;
    explicit Light(const platform::D3DLIGHT8& record) : record_(record) {}
    virtual ~Light() = default;

    // The record into the device's light slot, which is enabled.
    void Apply(int slot);

    platform::D3DVECTOR* Direction() { return &record_.Direction; }
    platform::D3DCOLORVALUE* Diffuse() { return &record_.Diffuse; }
    platform::D3DCOLORVALUE* Ambient() { return &record_.Ambient; }
    platform::D3DLIGHT8& Record() { return record_; }
    int Slot() const { return slot_; }

private:
    int slot_ = 0;
    platform::D3DLIGHT8 record_;
};

// D3DRS_LIGHTING := TRUE or FALSE.
void EnableLighting();
void DisableLighting();

// Lights have no creator in the game; tests and tools add theirs here.
HandleTable<Light>& GetLightTable();
Light* GetLight(int handle);
// Applies the light to the slot and makes it current; nothing for a bad handle.
void SelectLight(int handle, int slot);
// Null while lighting is off on the device or when the current handle names no light.
Light* GetCurrentLight();
int GetCurrentLightHandle();
// Lighting off and every light deleted; the current handle stays.
void DeleteAllLights();
// The current handle back to 0 as well, for tests.
void ResetLights();
