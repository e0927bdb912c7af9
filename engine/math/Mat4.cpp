/*
 * Builds, combines, inverts and applies 4x4 matrices. The builders start from a default Mat4,
 * which is the identity, and write only the entries that must differ. TRS and ViewFromPose take
 * their rotation from FromQuat, while Determinant and Inverse work from the same set of 2x2
 * minors. Points and directions both pass through the Vec4 product and differ only in the w they
 * carry.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace eng {

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

// The entries below form a pure rotation only for a unit quaternion, so q is normalized first; a
// zero quaternion becomes the identity there. A 90 degree turn about y has yy = wy = 0.5, giving
// r(0, 2) = 1 and r(2, 2) = 0, so +z turns to +x.
Mat4 Mat4::FromQuat(Quat q) {
    q = q.Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 r = FromQuat(rotation);
    // Scaling the columns equals multiplying by Scale on the right, so the scale acts along the
    // object's own axes before the rotation. Scaling rows instead would stretch along the parent's
    // axes.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Mat4 Mat4::ViewFromPose(Vec3 position, Quat rotation) {
    // Inverse of T * R is R^T * T(-p): a transpose, not a general inverse.
    Mat4 r = FromQuat(rotation).Transposed();
    // The position must go through the already transposed rotation. An unrotated camera at (0, 0,
    // -10) gets t = (0, 0, 10), so the world origin lies 10 units ahead of it.
    Vec3 t = r.TransformVector(-position);
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

// Needs a nonzero aspect and zNear different from zFar, as both are divided by. A field of view of
// 90 degrees gives f = 1.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDegrees * Deg2Rad * 0.5f);
    Mat4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two entries are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
    // gives 3 / 3 = 1 after the divide by w.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f;  // w = view z: the camera looks along +z
    // Clears the identity's 1; otherwise w would be view z plus 1.
    r(3, 3) = 0.0f;
    return r;
}

// Maps each range linearly onto -1..1 and leaves w at 1, so opposite bounds must differ. With left
// 0 and right 800, x = 800 gives 2 - 1 = 1.
Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// The result is built in its own matrix, so a and b may be the same object.
Mat4 Mat4::Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, c);
            r(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    // Entries of one row lie 4 apart in the column-major array.
    auto row = [&](int i) { return m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z + m[12 + i] * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r(row, c) = (*this)(c, row);
    return r;
}

namespace {

// The 2x2 minors of the top two rows (s) and bottom two rows (c), shared by the
// determinant and the inverse (Laplace expansion by complementary minors).
struct Minors {
    // Both arrays use the column pairs 01, 02, 03, 12, 13, 23 in that order, so the pair
    // complementary to s[i] is c[5 - i].
    double s[6], c[6];
};

Minors MinorsOf(const Mat4& a) {
    // Widened to double because the differences of products below can cancel most of a float's
    // digits.
    auto e = [&](int r, int col) { return static_cast<double>(a(r, col)); };
    Minors n;
    n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    return n;
}

double DeterminantOf(const Minors& n) {
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] + n.s[5] * n.c[0];
}

}  // namespace

float Mat4::Determinant() const { return static_cast<float>(DeterminantOf(MinorsOf(*this))); }

Mat4 Mat4::Inverse() const {
    Minors n = MinorsOf(*this);
    double det = DeterminantOf(n);
    Mat4 r;
    // Only an exact zero counts as singular. A scale of 1e-5 on each axis has a determinant near
    // 1e-15 and is still inverted.
    if (det == 0.0 || !std::isfinite(det)) {
        // r starts as the identity, so the zeros have to be written out.
        for (float& v : r.m) v = 0.0f;
        return r;
    }
    double k = 1.0 / det;
    auto e = [&](int row, int col) { return static_cast<double>((*this)(row, col)); };
    const double* s = n.s;
    const double* c = n.c;
    // Each value passed in is an entry of the adjugate; it is divided by the determinant and
    // narrowed to float only at the end.
    auto set = [&](int row, int col, double v) { r(row, col) = static_cast<float>(v * k); };
    set(0, 0, e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]);
    set(0, 1, -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]);
    set(0, 2, e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]);
    set(0, 3, -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]);
    set(1, 0, -e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]);
    set(1, 1, e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]);
    set(1, 2, -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]);
    set(1, 3, e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]);
    set(2, 0, e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]);
    set(2, 1, -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]);
    set(2, 2, e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]);
    set(2, 3, -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]);
    set(3, 0, -e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]);
    set(3, 1, e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]);
    set(3, 2, -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]);
    set(3, 3, e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]);
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
    // Affine matrices leave w at 1 and skip the divide. With w = 0 the undivided x, y and z are
    // returned.
    if (r.w != 0.0f && r.w != 1.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
    // w = 0 cancels the translation column.
    Vec4 r = *this * Vec4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

}  // namespace eng
