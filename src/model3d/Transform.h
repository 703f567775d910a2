// A position, a scale and a rotation that yield the world matrix of whatever is drawn with them,
// optionally turned to face the viewer; and the one shared transform that each draw item fills
// just before it is drawn.
#pragma once

#include "platform/graphics/D3DXMath.h"

class Transform {
public:
    Transform() = default;
    virtual ~Transform() = default;

    // Identity rotation, unit scale, the origin; the world matrix stays as it was.
    void Reset();
    void SetPosition(float x, float y, float z);
    void SetScale(float x, float y, float z);
    void SetRotationYawPitchRoll(float yaw, float pitch, float roll);
    // Columns c, u and d of the rotation: d the unit direction, u the unit up (not made
    // orthogonal to d), c the unit cross product d x u.
    void SetRotationFromVectors(float dx, float dy, float dz, float ux, float uy, float uz);

    // Scaling x rotation x translation, stored and returned.
    const platform::D3DXMATRIX& World();
    // Scaling x rotation x (the inverse view without its translation) x translation: the
    // object turns with the camera, so a quad in the x-y plane faces the viewer.
    const platform::D3DXMATRIX& BillboardWorld();
    const platform::D3DXMATRIX& WorldMatrix() const { return world_; }
    // Makes the stored world matrix the device's world transform.
    void ApplyWorld() const;

    const platform::D3DXVECTOR3& Position() const { return position_; }
    const platform::D3DXVECTOR3& Scale() const { return scale_; }
    const platform::D3DXMATRIX& Rotation() const { return rotation_; }

private:
    platform::D3DXMATRIX ScaledRotation() const;

    platform::D3DXVECTOR3 position_;
    platform::D3DXVECTOR3 scale_{1, 1, 1};
    platform::D3DXMATRIX rotation_;
    platform::D3DXMATRIX world_;
};

Transform& GetSharedTransform();
