/*
 * Tests volumes in view space by taking their points through world x view and measuring them
 * against six planes. A volume is rejected only when one plane alone has it wholly outside, so one
 * near a frustum corner can pass while being out of sight.
 */
#include "model3d/BoundingVolumes.h"

#include <cmath>

using platform::D3DXMATRIX;
using platform::D3DXPLANE;
using platform::D3DXVECTOR3;
using platform::D3DXVECTOR4;

namespace {

// Drops w, so the matrix must be affine.
D3DXVECTOR3 TransformPoint(const D3DXVECTOR3& point, const D3DXMATRIX& m) {
    D3DXVECTOR4 out;
    platform::D3DXVec3Transform(&out, &point, &m);
    return {out.x, out.y, out.z};
}

float Dot(const D3DXPLANE& plane, const D3DXVECTOR3& v) {
    return plane.a * v.x + plane.b * v.y + plane.c * v.z;
}

}  // namespace

int BoundingSphere::InFrustum(const D3DXMATRIX& world, const D3DXMATRIX& view,
                              const D3DXPLANE* planes) const {
    const D3DXMATRIX m = world * view;
    const D3DXVECTOR3 c = TransformPoint(centre, m);
    const D3DXVECTOR3 s = TransformPoint(surfacePoint, m);
    const D3DXVECTOR3 radius = s - c;
    // Measured after the transform, so scale in the world matrix is included. Plane normals must
    // have unit length to compare with it: at radius 2, a distance of -1.5 passes and -2.5 is
    // rejected.
    const float r = platform::D3DXVec3Length(&radius);
    for (int i = 0; i < 6; ++i) {
        if (Dot(planes[i], c) + planes[i].d < -r) {
            return 0;
        }
    }
    return 1;
}

int BoundingBox::InFrustum(const D3DXMATRIX& world, const D3DXMATRIX& view,
                           const D3DXPLANE* planes) const {
    const D3DXMATRIX m = world * view;
    // Subtracting the transformed origin removes the translation, leaving the edges as pure
    // directions.
    const D3DXVECTOR3 o = TransformPoint(D3DXVECTOR3(0, 0, 0), m);
    const D3DXVECTOR3 e1 = TransformPoint(edges[0], m) - o;
    const D3DXVECTOR3 e2 = TransformPoint(edges[1], m) - o;
    const D3DXVECTOR3 e3 = TransformPoint(edges[2], m) - o;
    const D3DXVECTOR3 k = TransformPoint(centre, m);
    const D3DXVECTOR3 h = e1 * 0.5f;
    const D3DXVECTOR3 p = k + h;
    const D3DXVECTOR3 q = k - h;
    for (int i = 0; i < 6; ++i) {
        const D3DXPLANE& plane = planes[i];
        // The first edge is covered by its two end points p and q, the other two by their reach
        // along the normal. Reaches of 2 and 4 give r = -3: ends at -4 and -2 pass, -4 and -3.5
        // are rejected.
        const float r = -(std::fabs(Dot(plane, e2)) + std::fabs(Dot(plane, e3))) / 2;
        if (Dot(plane, p) + plane.d < r && Dot(plane, q) + plane.d < r) {
            return 0;
        }
    }
    return 1;
}
