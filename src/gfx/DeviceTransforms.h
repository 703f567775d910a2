// The projection and view matrices kept with the device, the orthographic set-up of the 2D
// screen and its six view-space clip planes.
#pragma once

#include "platform/graphics/D3DXMath.h"

// Sends the matrix to the device (when there is one) and keeps it.
void SetProjection(const platform::D3DXMATRIX& matrix);
// Likewise, and keeps its inverse too.
void SetView(const platform::D3DXMATRIX& matrix);
const platform::D3DXMATRIX* GetProjection();
const platform::D3DXMATRIX* GetView();
const platform::D3DXMATRIX* GetInverseView();

// The orthographic projection of a width x height screen between the near and far planes, and
// the clip planes (a, b, c, d) of that volume with their normals pointing inside.
void SetupOrtho(float width, float height, float nearPlane, float farPlane);
const platform::D3DXPLANE* GetFrustumPlanes();
