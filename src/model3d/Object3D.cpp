/*
 * Forwards calls by handle to the registered 3D objects and clears the state of the 3D layer. Each
 * forwarder looks the handle up afresh, so a call with a bad handle does nothing or gives 0.
 */
#include "model3d/Object3D.h"

#include "model3d/Animation.h"
#include "model3d/Camera.h"
#include "model3d/Lighting.h"
#include "model3d/SkinShaders.h"

HandleTable<Object3D>& GetObject3DTable() {
    static HandleTable<Object3D> table;
    return table;
}

int DeleteObject3D(int handle) {
    return GetObject3DTable().Delete(handle) ? 1 : 0;
}

void CallObject3DSlot3(int handle) {
    if (Object3D* object = GetObject3DTable().Get(handle)) {
        object->Draw();
    }
}

void CallObject3DSlot4(int handle) {
    if (Object3D* object = GetObject3DTable().Get(handle)) {
        object->PreparePlain();
    }
}

void CallObject3DSlot5(int handle) {
    if (Object3D* object = GetObject3DTable().Get(handle)) {
        object->PrepareModelSlot();
    }
}

int CallObject3DSlot7(int handle) {
    Object3D* object = GetObject3DTable().Get(handle);
    return object ? object->SkinnedVertexFormat() : 0;
}

// A 0 may also be the object's own answer, so it does not prove a bad handle.
int CallObject3DSlot8(int handle) {
    Object3D* object = GetObject3DTable().Get(handle);
    return object ? object->PrepareSkinned() : 0;
}

// A result of 0 covers both a bad handle and an object without a mesh.
int GetObject3DMesh(int handle) {
    Object3D* object = GetObject3DTable().Get(handle);
    return object ? object->mesh : 0;
}

void ReleaseAll3D() {
    GetObject3DTable().DeleteAll();
    DeleteAllCameras();
    DeleteAllLights();
}

// Cameras stay, unlike in ReleaseAll3D. The identity matrices make the root's parent matrix
// identity until a new skin world or view is set.
void ResetModel3D() {
    GetObject3DTable().DeleteAll();
    ResetLights();
    for (int& shader : SkinShaders) {
        shader = -1;
    }
    platform::D3DXMATRIX identity;
    platform::D3DXMatrixIdentity(&identity);
    SetSkinWorld(identity);
    SetSkinView(identity);
}
