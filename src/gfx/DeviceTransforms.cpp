/*
 * Keeps the projection, the view and its inverse in the device record, and passes the first two to
 * the device when one exists. The getters therefore answer without a device too. SetupOrtho goes
 * through SetProjection and then writes the clip planes, which SetProjection by itself leaves
 * unchanged.
 */
#include "gfx/DeviceTransforms.h"

#include "gfx/DeviceState.h"

using platform::D3DXMATRIX;

void SetProjection(const D3DXMATRIX& matrix) {
    DeviceState& state = GetDeviceState();
    if (state.device != nullptr) {
        state.device->SetTransform(platform::D3DTS_PROJECTION, &matrix);
    }
    state.projection = matrix;
}

void SetView(const D3DXMATRIX& matrix) {
    DeviceState& state = GetDeviceState();
    if (state.device != nullptr) {
        state.device->SetTransform(platform::D3DTS_VIEW, &matrix);
    }
    state.view = matrix;
    // Inverted into a local, so a failed inversion cannot touch the kept inverse.
    D3DXMATRIX inverse;
    // A singular view keeps the last inverse: there is no better one to offer.
    if (platform::D3DXMatrixInverse(&inverse, nullptr, &matrix) != nullptr) {
        state.inverseView = inverse;
    }
}

const D3DXMATRIX* GetProjection() {
    return &GetDeviceState().projection;
}

const D3DXMATRIX* GetView() {
    return &GetDeviceState().view;
}

const D3DXMATRIX* GetInverseView() {
    return &GetDeviceState().inverseView;
}

void SetupOrtho(float width, float height, float nearPlane, float farPlane) {
    D3DXMATRIX projection;
    platform::D3DXMatrixOrthoLH(&projection, width, height, nearPlane, farPlane);
    SetProjection(projection);
    platform::D3DXPLANE* planes = GetDeviceState().frustumPlanes;
    planes[0] = {0, 0, 1, nearPlane};
    planes[1] = {0, 0, -1, farPlane};
    // Inside means a*x + b*y + c*z + d >= 0: width 640 gives x + 320 and 320 - x, so x runs from
    // -320 to 320.
    planes[2] = {1, 0, 0, width / 2};
    planes[3] = {-1, 0, 0, width / 2};
    planes[4] = {0, -1, 0, height / 2};
    planes[5] = {0, 1, 0, height / 2};
}

const platform::D3DXPLANE* GetFrustumPlanes() {
    return GetDeviceState().frustumPlanes;
}
