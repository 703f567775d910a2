// Cameras: an eye, a unit look direction and a unit up vector turned into a view matrix, kept
// in their registry. The game makes one main camera at start-up and sends its view to the
// device every frame.
#pragma once

#include "platform/graphics/D3DXMath.h"

class Camera {
public:
    Camera() = default;
    virtual ~Camera() = default;

    // The eye.
    void SetPosition(float x, float y, float z);
    // Stored normalised.
    void SetDirection(float x, float y, float z);
    void SetUp(float x, float y, float z);
    // The look-at view of eye, eye + direction and up.
    void ComputeView(platform::D3DXMATRIX* out) const;
    // Changes of eye, direction and up take effect here.
    void UpdateView();
    // Sends the stored view to the device.
    void Apply() const;

    const platform::D3DXVECTOR3& Eye() const { return eye_; }
    const platform::D3DXVECTOR3& Direction() const { return direction_; }
    const platform::D3DXVECTOR3& Up() const { return up_; }
    const platform::D3DXMATRIX& View() const { return view_; }

private:
    platform::D3DXVECTOR3 eye_;
    platform::D3DXVECTOR3 direction_;
    platform::D3DXVECTOR3 up_;
    platform::D3DXMATRIX view_;
};

// Handle or -1.
int CreateCamera();
// Null for a bad handle.
Camera* GetCamera(int handle);
// Sends the camera's view to the device; nothing for a bad handle.
void SetCurrentCamera(int handle);
// Handles start again at 0.
void DeleteAllCameras();
