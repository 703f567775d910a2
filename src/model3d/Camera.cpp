/*
 * Turns an eye and two unit vectors into a stored view matrix and sends it to the device. The
 * setters do not touch the stored view, so UpdateView must run between them and Apply.
 */
#include "model3d/Camera.h"

#include <new>

#include "gfx/DeviceTransforms.h"
#include "gfx/HandleTable.h"

namespace {

HandleTable<Camera>& CameraTable() {
    static HandleTable<Camera> table;
    return table;
}

}  // namespace

void Camera::SetPosition(float x, float y, float z) {
    eye_ = {x, y, z};
}

void Camera::SetDirection(float x, float y, float z) {
    direction_ = {x, y, z};
    platform::D3DXVec3Normalize(&direction_, &direction_);
}

void Camera::SetUp(float x, float y, float z) {
    up_ = {x, y, z};
    platform::D3DXVec3Normalize(&up_, &up_);
}

void Camera::ComputeView(platform::D3DXMATRIX* out) const {
    // The look-at call wants a point, not a direction; it cannot build its axes when up is
    // parallel to the look direction.
    const platform::D3DXVECTOR3 at = eye_ + direction_;
    platform::D3DXMatrixLookAtLH(out, &eye_, &at, &up_);
}

void Camera::UpdateView() {
    ComputeView(&view_);
}

void Camera::Apply() const {
    SetView(view_);
}

int CreateCamera() {
    // When memory runs out, the nothrow new passes null to Create instead of throwing.
    return CameraTable().Create(new (std::nothrow) Camera);
}

Camera* GetCamera(int handle) {
    return CameraTable().Get(handle);
}

void SetCurrentCamera(int handle) {
    if (const Camera* camera = GetCamera(handle)) {
        camera->Apply();
    }
}

void DeleteAllCameras() {
    CameraTable().DeleteAll();
}
