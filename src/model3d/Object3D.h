// The registry of 3D objects (meshes addressed by handle) and the release callback that empties
// the 3D registries when the device goes. The game has no object data or creator: its drawing
// paths call the objects only through the handle functions, and tests add objects of their own.
#pragma once

#include "gfx/HandleTable.h"

class Object3D {
public:
    virtual ~Object3D() = default;
    // Draws the object; every drawing path calls it last.
    virtual void Draw() = 0;
    // Before the world transform is set, on the unskinned paths and by the model layer.
    virtual void PreparePlain() = 0;
    // Before the world transform or the skinning shader of the render list's model slot.
    virtual void PrepareModelSlot() = 0;
    // The vertex format of the skinned mesh, which selects the skinning shader.
    virtual int SkinnedVertexFormat() = 0;
    // Called after PrepareModelSlot on the skinned path; the result is not used.
    virtual int PrepareSkinned() = 0;

    int mesh = 0;  // 0: no mesh
};

HandleTable<Object3D>& GetObject3DTable();
// 1, or 0 for a bad handle.
int DeleteObject3D(int handle);
// Nothing for a bad handle.
void CallObject3DSlot3(int handle);
void CallObject3DSlot4(int handle);
void CallObject3DSlot5(int handle);
// 0 for a bad handle.
int CallObject3DSlot7(int handle);
int CallObject3DSlot8(int handle);
int GetObject3DMesh(int handle);

// Every 3D object, then every camera, then every light.
void ReleaseAll3D();
// The 3D layer's globals back to their start (objects, lights and the current light, the skin
// shader handles, the skin world and view), for tests.
void ResetModel3D();
