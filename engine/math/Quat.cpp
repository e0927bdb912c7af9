#include "engine/math/Quat.h"

#include <algorithm>
#include <numbers>

namespace eng {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float ex, float ey, float ez) {
    // Applied to a vector: z first, then x, then y  =>  q = qy * qx * qz.
    return AngleAxis(ey, Vec3::Up()) * AngleAxis(ex, Vec3::Right()) * AngleAxis(ez, Vec3::Forward());
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 Quat::EulerAngles() const {
    // In double: near x = +-90 the y and z angles are ill-conditioned, and float working
    // precision there would cost tenths of a degree of the rotation itself.
    double x = this->x, y = this->y, z = this->z, w = this->w;
    double len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12) return {0, 0, 0};
    x /= len, y /= len, z /= len, w /= len;
    // Rotation matrix entries needed for the y*x*z decomposition (row, column).
    double m12 = 2 * (y * z - w * x);
    double m02 = 2 * (x * z + w * y);
    double m22 = 1 - 2 * (x * x + y * y);
    double sx = std::clamp(-m12, -1.0, 1.0);
    double cx = std::sqrt(m02 * m02 + m22 * m22);
    double ex, ey, ez;
    // Within about 1e-6 rad of straight up or down, locking the gimbal costs less than the noise.
    if (cx > 1e-6) {
        ex = std::atan2(sx, cx);
        double m10 = 2 * (x * y + w * z);
        double m11 = 1 - 2 * (x * x + z * z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole remaining turn into y.
        ex = sx > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        double m00 = 1 - 2 * (y * y + z * z);
        double m20 = 2 * (x * z - w * y);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    auto clean = [](double rad) {
        float deg = static_cast<float>(rad * (180.0 / std::numbers::pi));
        float r = std::round(deg * 1000.0f) / 1000.0f;
        return std::fabs(deg - r) < 1e-4f ? r : deg;
    };
    return {Wrap360(clean(ex)), Wrap360(clean(ey)), Wrap360(clean(ez))};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Cross(up, f);
    if (r.SqrLength() < 1e-12f)
        r = Cross(Vec3{0, 0, 1}, f).SqrLength() > 1e-12f ? Cross(Vec3{0, 0, 1}, f) : Vec3{1, 0, 0};
    r = r.Normalized();
    Vec3 u = Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    float d = Dot(a, b);
    if (d > 0.999999f) return Identity();
    if (d < -0.999999f) {
        Vec3 axis = Cross(Vec3::Right(), a);
        if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(Quat a, Quat b) {
    // From the relative rotation's sine and cosine: acos of a dot product near 1 cannot tell
    // rotations apart that are less than about 0.05 degrees away from each other.
    Quat d = a.Normalized().Inverse() * b.Normalized();
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Rad2Deg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace eng
