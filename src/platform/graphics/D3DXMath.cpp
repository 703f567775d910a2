/*
 * Builds and applies transforms on plain structs and keeps no state between calls. The scaling,
 * translation, rotation, view and projection builders start from D3DXMatrixIdentity and overwrite
 * the cells they need, and D3DXMatrixMultiply chains the results. Vectors go through
 * D3DXVec4Transform, which D3DXVec3Transform reaches with w set to 1. A result that would
 * overwrite an input still to be read is built in a local first. Guards against a zero length or
 * determinant test for exact zero, without a tolerance.
 */
#include "platform/graphics/D3DXMath.h"

#include <cmath>

namespace platform {

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, this, &other);
    return out;
}

// Exact comparison without a tolerance: 0.0 equals -0.0, and a matrix holding a NaN is unequal
// even to itself.
bool operator==(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (a.m[r][c] != b.m[r][c]) {
                return false;
            }
        }
    }
    return true;
}

// Only the diagonal is written by the loop, which relies on a value-initialised D3DXMATRIX being
// all zeros.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX();
    for (int i = 0; i < 4; ++i) {
        out->m[i][i] = 1.0f;
    }
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    // Collected in a local because out may be a or b; D3DXMatrixRotationYawPitchRoll depends on
    // this when it multiplies out into itself.
    D3DXMATRIX product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            product.m[r][c] = a->m[r][0] * b->m[0][c] + a->m[r][1] * b->m[1][c] +
                              a->m[r][2] * b->m[2][c] + a->m[r][3] * b->m[3][c];
        }
    }
    *out = product;
    return out;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
    // Cofactor expansion in double over 2 x 2 minors of the top and bottom row pairs.
    double a[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m->m[r][c];
        }
    }
    // s0 to s5 are the minors of rows 0 and 1, c0 to c5 those of rows 2 and 3. Each s is paired
    // with the c that covers the other two columns, so s0 (columns 0, 1) goes with c5 (columns 2,
    // 3).
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Stored before the singularity test, so the caller gets the determinant even when the result
    // is null.
    if (determinant != nullptr) {
        *determinant = static_cast<float>(det);
    }
    // Only an exact zero or a non-finite determinant is refused, and out is then left untouched. A
    // nearly singular matrix is still inverted and can give very large values.
    if (det == 0.0 || !std::isfinite(det)) {
        return nullptr;
    }
    const double k = 1.0 / det;
    double inv[4][4];
    // The transposed cofactors divided by the determinant. For a scaling by (2, 4, 5), s0 = 8 and
    // c5 = 5 give det = 40, and inv[0][0] = 4 * 5 / 40 = 0.5.
    inv[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    inv[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    inv[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    inv[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    inv[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    inv[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    inv[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    inv[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    inv[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    inv[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    inv[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    inv[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    inv[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    inv[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    inv[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    inv[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out->m[r][c] = static_cast<float>(inv[r][c]);
        }
    }
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    // Transposing in place would overwrite m[c][r] before it is read when out and m are the same
    // matrix.
    D3DXMATRIX t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t.m[r][c] = m->m[c][r];
        }
    }
    *out = t;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = sx;
    out->m[1][1] = sy;
    out->m[2][2] = sz;
    return out;
}

// The offsets sit in the bottom row because points are rows: w = 1 adds them once, while a vector
// with w = 0 is not moved.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

// Builds one matrix per axis and multiplies them as roll x pitch x yaw. The signs suit row
// vectors: a yaw of a quarter turn takes (0, 0, 1) to (1, 0, 0).
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cr = std::cos(roll), sr = std::sin(roll);
    D3DXMATRIX rz, rx, ry;
    D3DXMatrixIdentity(&rz);
    rz.m[0][0] = cr, rz.m[0][1] = sr, rz.m[1][0] = -sr, rz.m[1][1] = cr;
    D3DXMatrixIdentity(&rx);
    rx.m[1][1] = cp, rx.m[1][2] = sp, rx.m[2][1] = -sp, rx.m[2][2] = cp;
    D3DXMatrixIdentity(&ry);
    ry.m[0][0] = cy, ry.m[0][2] = -sy, ry.m[2][0] = sy, ry.m[2][2] = cy;
    D3DXMatrixMultiply(out, &rz, &rx);
    return D3DXMatrixMultiply(out, out, &ry);
}

// Does not normalise q, so another length adds scaling or skew to the result. With z = w = 0.7071,
// m[0][0] becomes 0 and m[0][1] becomes 1, which turns the x axis onto the y axis.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    D3DXMatrixIdentity(out);
    out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out->m[0][1] = 2.0f * (x * y + z * w);
    out->m[0][2] = 2.0f * (x * z - y * w);
    out->m[1][0] = 2.0f * (x * y - z * w);
    out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out->m[1][2] = 2.0f * (y * z + x * w);
    out->m[2][0] = 2.0f * (x * z + y * w);
    out->m[2][1] = 2.0f * (y * z - x * w);
    out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

// The camera's axes become the columns, so multiplying a point by the matrix takes its dot product
// with each axis. If eye equals at, or up is parallel to the view direction, a cross product or
// normalisation yields zero axes and the matrix is singular.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    D3DXVECTOR3 zAxis = *at - *eye;
    D3DXVec3Normalize(&zAxis, &zAxis);
    D3DXVECTOR3 xAxis;
    D3DXVec3Cross(&xAxis, up, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    D3DXVECTOR3 yAxis;
    // Needs no normalising: zAxis and xAxis are already perpendicular and of unit length.
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);
    D3DXMatrixIdentity(out);
    out->m[0][0] = xAxis.x, out->m[0][1] = yAxis.x, out->m[0][2] = zAxis.x;
    out->m[1][0] = xAxis.y, out->m[1][1] = yAxis.y, out->m[1][2] = zAxis.y;
    out->m[2][0] = xAxis.z, out->m[2][1] = yAxis.z, out->m[2][2] = zAxis.z;
    // These offsets make the eye itself land on the origin.
    out->m[3][0] = -D3DXVec3Dot(&xAxis, eye);
    out->m[3][1] = -D3DXVec3Dot(&yAxis, eye);
    out->m[3][2] = -D3DXVec3Dot(&zAxis, eye);
    return out;
}

// w, h and zf - zn must not be zero, since each is a divisor. With zn = 1 and zf = 101 the depth
// is z * 0.01 - 0.01, which gives 0 at 1 and 1 at 101.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = 2.0f / w;
    out->m[1][1] = 2.0f / h;
    out->m[2][2] = 1.0f / (zf - zn);
    out->m[3][2] = zn / (zn - zf);
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t) {
    float dot = q1->x * q2->x + q1->y * q2->y + q1->z * q2->z + q1->w * q2->w;
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative dot product means that the negated q2 is
    // nearer. The sign is applied to k2 after the weights are known.
    if (dot < 0.0f) {
        sign = -1.0f;
        dot = -dot;
    }
    float k1 = 1.0f - t;
    float k2 = t;
    // Nearly parallel quaternions interpolate linearly: the sine ratio loses its precision.
    if (1.0f - dot > 0.001f) {
        // Here dot lies between 0 and about 0.999, so acos is in its domain and s is well away
        // from zero. For dot = 0 and t = 0.5 both weights are 0.7071.
        const float theta = std::acos(dot);
        const float s = std::sin(theta);
        k1 = std::sin((1.0f - t) * theta) / s;
        k2 = std::sin(t * theta) / s;
    }
    k2 *= sign;
    const D3DXQUATERNION a = *q1, b = *q2;
    out->x = k1 * a.x + k2 * b.x;
    out->y = k1 * a.y + k2 * b.y;
    out->z = k1 * a.z + k2 * b.z;
    out->w = k1 * a.w + k2 * b.w;
    return out;
}

// A zero quaternion stays all zeros rather than becoming the identity quaternion, though
// D3DXMatrixRotationQuaternion turns it into the identity matrix.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float length = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    if (length == 0.0f) {
        *out = D3DXQUATERNION();
        return out;
    }
    *out = {q->x / length, q->y / length, q->z / length, q->w / length};
    return out;
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

float D3DXVec3Length(const D3DXVECTOR3* v) {
    return std::sqrt(D3DXVec3Dot(v, v));
}

// The order of the operands matters: swapping a and b negates the result, which would mirror the
// axes in D3DXMatrixLookAtLH.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    const D3DXVECTOR3 c(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                        a->x * b->y - a->y * b->x);
    *out = c;
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    const float length = D3DXVec3Length(v);
    if (length == 0.0f) {
        *out = D3DXVECTOR3();
        return out;
    }
    *out = D3DXVECTOR3(v->x / length, v->y / length, v->z / length);
    return out;
}

// The full four-component result is kept; there is no division by w, so a projecting caller has to
// do that itself.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const D3DXVECTOR4 point{v->x, v->y, v->z, 1.0f};
    return D3DXVec4Transform(out, &point, m);
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
    const D3DXVECTOR4 p = *v;
    float r[4];
    for (int c = 0; c < 4; ++c) {
        r[c] = p.x * m->m[0][c] + p.y * m->m[1][c] + p.z * m->m[2][c] + p.w * m->m[3][c];
    }
    *out = {r[0], r[1], r[2], r[3]};
    return out;
}

// w counts towards the length, so x, y and z alone need not have unit length afterwards.
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
    const float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z + v->w * v->w);
    if (length == 0.0f) {
        *out = D3DXVECTOR4();
        return out;
    }
    *out = {v->x / length, v->y / length, v->z / length, v->w / length};
    return out;
}

}  // namespace platform
