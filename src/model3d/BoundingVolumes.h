// Bounding spheres and boxes tested against the six view-space frustum planes (normals pointing
// inside): 1 when the volume is inside or crossing, 0 when it lies wholly outside one plane.
#pragma once

#include "platform/graphics/D3DXMath.h"

struct BoundingSphere {
    platform::D3DXVECTOR3 centre;
    platform::D3DXVECTOR3 surfacePoint;
    int unused[2] = {};

    int InFrustum(const platform::D3DXMATRIX& world, const platform::D3DXMATRIX& view,
                  const platform::D3DXPLANE* planes) const;
};

// The box is centre +- half of each edge vector.
class BoundingBox {
public:
    virtual ~BoundingBox() = default;

    int InFrustum(const platform::D3DXMATRIX& world, const platform::D3DXMATRIX& view,
                  const platform::D3DXPLANE* planes) const;

    platform::D3DXVECTOR3 centre;
    platform::D3DXVECTOR3 edges[3];
};
