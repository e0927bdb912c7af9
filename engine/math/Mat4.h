#pragma once
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace eng {

// Column-major 4x4 matrix (m[column * 4 + row]), the layout OpenGL takes as is.
// Matrices apply to column vectors: (A * B) * p = A * (B * p).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }
    const float* Data() const { return m; }

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 FromQuat(Quat q);
    // Scale first, then rotate, then translate: an object's local-to-parent matrix.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    // World-to-view for a camera at `position` facing `rotation`; the inverse of TRS without scale.
    static Mat4 ViewFromPose(Vec3 position, Quat rotation);

    // View space is left-handed (x right, y up, the camera looks along +z); both map it to OpenGL
    // clip space: z = near goes to NDC -1, z = far to +1, no mirroring.
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    static Mat4 Multiply(const Mat4& a, const Mat4& b);
    Mat4 operator*(const Mat4& o) const { return Multiply(*this, o); }
    Vec4 operator*(Vec4 v) const;

    Mat4 Transposed() const;
    float Determinant() const;
    // General inverse; a singular matrix gives all zeros.
    Mat4 Inverse() const;

    // Point (w = 1), divided by the resulting w when that is not 0 (so projections work too).
    Vec3 TransformPoint(Vec3 p) const;
    // Direction (w = 0): the upper 3x3 only.
    Vec3 TransformVector(Vec3 v) const;

    bool operator==(const Mat4&) const = default;
};

}  // namespace eng
