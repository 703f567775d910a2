/*
 * Combines a scale, a rotation and a position into a world matrix for drawing. The setters only
 * store their part; World and BillboardWorld do the multiplication and keep the result in world_,
 * which ApplyWorld sends to the device. After a setter, one of those two must therefore run before
 * ApplyWorld, or the device receives the previous matrix.
 */
#include "model3d/Transform.h"

#include "gfx/DeviceState.h"
#include "gfx/DeviceTransforms.h"

using platform::D3DXMATRIX;
using platform::D3DXVECTOR3;

void Transform::Reset() {
    platform::D3DXMatrixIdentity(&rotation_);
    scale_ = {1, 1, 1};
    position_ = {0, 0, 0};
}

void Transform::SetPosition(float x, float y, float z) {
    position_ = {x, y, z};
}

void Transform::SetScale(float x, float y, float z) {
    scale_ = {x, y, z};
}

void Transform::SetRotationYawPitchRoll(float yaw, float pitch, float roll) {
    platform::D3DXMatrixRotationYawPitchRoll(&rotation_, yaw, pitch, roll);
}

// The two vectors must not be zero or parallel, since the cross product then has no direction to
// give column 0.
void Transform::SetRotationFromVectors(float dx, float dy, float dz, float ux, float uy, float uz) {
    D3DXVECTOR3 d(dx, dy, dz);
    D3DXVECTOR3 u(ux, uy, uz);
    platform::D3DXVec3Normalize(&d, &d);
    platform::D3DXVec3Normalize(&u, &u);
    D3DXVECTOR3 c;
    platform::D3DXVec3Cross(&c, &d, &u);
    platform::D3DXVec3Normalize(&c, &c);
    rotation_ = D3DXMATRIX{};
    rotation_(0, 0) = c.x;
    rotation_(0, 1) = u.x;
    rotation_(0, 2) = d.x;
    rotation_(1, 0) = c.y;
    rotation_(1, 1) = u.y;
    rotation_(1, 2) = d.y;
    rotation_(2, 0) = c.z;
    rotation_(2, 1) = u.z;
    rotation_(2, 2) = d.z;
    rotation_(3, 3) = 1;
}

// Scaling comes first, so it acts along the object's own axes before they are turned.
D3DXMATRIX Transform::ScaledRotation() const {
    D3DXMATRIX scaling;
    platform::D3DXMatrixScaling(&scaling, scale_.x, scale_.y, scale_.z);
    D3DXMATRIX result;
    platform::D3DXMatrixMultiply(&result, &scaling, &rotation_);
    return result;
}

// Recomputed on each call. The returned reference is to world_, which the next World or
// BillboardWorld call overwrites.
const D3DXMATRIX& Transform::World() {
    D3DXMATRIX translation;
    platform::D3DXMatrixTranslation(&translation, position_.x, position_.y, position_.z);
    const D3DXMATRIX scaledRotation = ScaledRotation();
    platform::D3DXMatrixMultiply(&world_, &scaledRotation, &translation);
    return world_;
}

const D3DXMATRIX& Transform::BillboardWorld() {
    D3DXMATRIX facing = *GetInverseView();
    // The last row of the inverse view holds the camera's position. Clearing it leaves only the
    // camera's orientation, so the object turns in place and position_ alone decides where it
    // stands.
    facing(3, 0) = 0;
    facing(3, 1) = 0;
    facing(3, 2) = 0;
    facing(3, 3) = 1;
    D3DXMATRIX translation;
    platform::D3DXMatrixTranslation(&translation, position_.x, position_.y, position_.z);
    const D3DXMATRIX scaledRotation = ScaledRotation();
    D3DXMATRIX turned;
    platform::D3DXMatrixMultiply(&turned, &scaledRotation, &facing);
    platform::D3DXMatrixMultiply(&world_, &turned, &translation);
    return world_;
}

void Transform::ApplyWorld() const {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetTransform(platform::D3DTS_WORLD, &world_);
    }
}

// Created on the first call and kept. It holds whatever the previous user set, so each user must
// set every part it depends on.
Transform& GetSharedTransform() {
    static Transform shared;
    return shared;
}
