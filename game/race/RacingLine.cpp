#include "game/race/RacingLine.h"

#include <algorithm>
#include <cmath>

#include "game/race/WaypointManager.h"

using namespace eng;

namespace {
constexpr float kGravity = 9.81f;

// Signed curvature of a closed ring of points, from the turn of the heading over a few samples
// each side (positive turning right: x right, z forward).
std::vector<float> RingCurvature(const std::vector<Vec3>& p, int span) {
    const int n = static_cast<int>(p.size());
    std::vector<float> k(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        Vec3 a = p[(i - span + n) % n], b = p[i], c = p[(i + span) % n];
        float h1 = std::atan2(b.x - a.x, b.z - a.z), h2 = std::atan2(c.x - b.x, c.z - b.z);
        float d = std::remainder(h2 - h1, 2 * Pi);
        float len = 0.5f * (Distance(a, b) + Distance(b, c));
        k[i] = len > 1e-4f ? d / len : 0.0f;
    }
    return k;
}

std::vector<float> Smooth(const std::vector<float>& v, int radius) {
    const int n = static_cast<int>(v.size());
    std::vector<float> out(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        float sum = 0, weight = 0;
        for (int j = -radius; j <= radius; ++j) {
            float w = 1.0f - std::fabs(static_cast<float>(j)) / static_cast<float>(radius + 1);
            sum += v[(i + j + n) % n] * w;
            weight += w;
        }
        out[i] = sum / weight;
    }
    return out;
}
}  // namespace

float RacingLine::Sample(const std::vector<float>& values, float step, float length, float distance) {
    if (values.empty() || length <= 0) return 0;
    float d = std::fmod(distance, length);
    if (d < 0) d += length;
    const int n = static_cast<int>(values.size());
    float f = d / step;
    int i = static_cast<int>(f) % n;
    float t = f - std::floor(f);
    return values[i] + (values[(i + 1) % n] - values[i]) * t;
}

float RacingLine::Offset(float distance) const { return Sample(offsets, step, length, distance); }
float RacingLine::Curvature(float distance) const { return Sample(curvature, step, length, distance); }

void RacingLine::Build(WaypointManager& circuit, float halfWidth, float sampleStep) {
    offsets.clear();
    curvature.clear();
    step = sampleStep;
    length = circuit.distances.empty() ? 0.0f : circuit.distances.back();
    if (length <= step * 8) return;
    const int n = static_cast<int>(length / step);
    step = length / static_cast<float>(n);
    std::vector<Vec3> centre(n), right(n);
    for (int i = 0; i < n; ++i) {
        RoutePoint p = circuit.GetRoutePoint(static_cast<float>(i) * step);
        centre[i] = p.position;
        right[i] = Cross(Vec3::Up(), p.direction).Normalized();
    }
    // Into the inside of a bend by how sharp it is, the curvature smoothed over some 40 m so the
    // line swings across before the bend and back out after it rather than kinking at the apex.
    const int span = std::max(1, static_cast<int>(4 / step));
    std::vector<float> k = Smooth(RingCurvature(centre, span), static_cast<int>(20 / step));
    const float room = std::max(halfWidth - 2.4f, 0.0f);
    offsets.assign(n, 0.0f);
    for (int i = 0; i < n; ++i) offsets[i] = Clamp(k[i] * 400.0f, -1, 1) * room;
    offsets = Smooth(offsets, static_cast<int>(12 / step));
    std::vector<Vec3> line(n);
    for (int i = 0; i < n; ++i) line[i] = centre[i] + right[i] * offsets[i];
    curvature = Smooth(RingCurvature(line, span), static_cast<int>(4 / step));
}

std::vector<float> RacingLine::SpeedProfile(const Car& car) const {
    const int n = static_cast<int>(curvature.size());
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i) {
        float k = std::fabs(curvature[i]);
        v[i] = k > 1e-5f ? std::min(std::sqrt(car.grip * kGravity / k), car.topSpeed) : car.topSpeed;
    }
    // Braking points: going backwards round the lap (twice, for the bends just past the line),
    // no point may be faster than the brakes can bring down to the next.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = n - 1; i >= 0; --i) {
            float next = v[(i + 1) % n];
            v[i] = std::min(v[i], std::sqrt(next * next + 2 * car.braking * step));
        }
    return v;
}

float RacingLine::LapTime(const std::vector<float>& speeds) const {
    float t = 0;
    for (float s : speeds) t += step / std::max(s, 1.0f);
    return t;
}
