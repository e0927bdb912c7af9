/*
 * Turns a curve kind and a time into a progress value, and converts curve kinds to and from their
 * text names. Ease cleans t first, then either computes the curve in place or hands t to
 * OutBounce, Spring or Punch, which therefore only see 0..1. Both name lookups scan one constant
 * table, so no call depends on an earlier one.
 */
#include "engine/math/Easing.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/math/Vec.h"

namespace eng {
namespace {

// The size is spelled out, so a new curve needs it raised along with a new row here and a new case
// in Ease.
constexpr std::array<std::pair<EaseType, std::string_view>, 21> Names{{
    {EaseType::Linear, "linear"},
    {EaseType::InQuad, "easeInQuad"},
    {EaseType::OutQuad, "easeOutQuad"},
    {EaseType::InOutQuad, "easeInOutQuad"},
    {EaseType::InCubic, "easeInCubic"},
    {EaseType::OutCubic, "easeOutCubic"},
    {EaseType::InOutCubic, "easeInOutCubic"},
    {EaseType::InQuart, "easeInQuart"},
    {EaseType::OutQuart, "easeOutQuart"},
    {EaseType::InOutQuart, "easeInOutQuart"},
    {EaseType::InSine, "easeInSine"},
    {EaseType::OutSine, "easeOutSine"},
    {EaseType::InOutSine, "easeInOutSine"},
    {EaseType::InExpo, "easeInExpo"},
    {EaseType::OutExpo, "easeOutExpo"},
    {EaseType::InOutExpo, "easeInOutExpo"},
    {EaseType::InBack, "easeInBack"},
    {EaseType::OutBack, "easeOutBack"},
    {EaseType::OutBounce, "easeOutBounce"},
    {EaseType::Spring, "spring"},
    {EaseType::Punch, "punch"},
}};

// Overshoot of the back curves: about 10% past the target.
constexpr float BackOvershoot = 1.70158f;

// The pieces meet at height 1 because d * d equals k: at t = 1/d the first gives k / (d * d) = 1,
// and the second starts from 0.25 + 0.75 = 1. Changing one constant alone opens jumps between the
// hops.
float OutBounce(float t) {
    // Four parabolic hops of shrinking height, the last one landing at t = 1.
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        // Centres the parabola on the middle of its hop, so the added constant is the lowest point
        // of that hop.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float Spring(float t) {
    // A sine whose frequency rises with t, damped by (1 - t)^2.2, riding on the straight line and
    // stretched early so it overshoots and settles; both terms vanish at the ends.
    float u = 1.0f - t;
    // The fractional power needs u >= 0, which the clamp in Ease ensures. At t = 0.5 the wobble is
    // about 0.157, and the result (0.157 + 0.5) * 1.6 is about 1.05, already past the target.
    float wobble = std::sin(t * Pi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f);
    return (wobble + t) * (1.0f + 1.2f * u);
}

float Punch(float t) {
    // A decaying oscillation: kicks to about 0.63 early, rings down, rests at 0.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    constexpr float period = 0.3f;
    // At t = 1 this product would still be about 0.00085, hence the early return at the ends.
    return std::exp2(-10.0f * t) * std::sin(t * 2.0f * Pi / period);
}

}  // namespace

float Ease(EaseType type, float t) {
    // NaN has to be caught before the clamp, since it fails both comparisons in Clamp and would
    // come out unchanged.
    t = std::isnan(t) ? 0.0f : Clamp01(t);
    // Time left. The Out curves are the In curves mirrored, 1 - In(1 - t), which is why they are
    // written in u.
    float u = 1.0f - t;
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::InQuad:
            return t * t;
        case EaseType::OutQuad:
            return 1.0f - u * u;
        case EaseType::InOutQuad:
            // The factor 2 makes both halves reach 0.5 at t = 0.5; the cubic and quartic versions
            // need 4 and 8 for the same join.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case EaseType::InCubic:
            return t * t * t;
        case EaseType::OutCubic:
            return 1.0f - u * u * u;
        case EaseType::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case EaseType::InQuart:
            return t * t * t * t;
        case EaseType::OutQuart:
            return 1.0f - u * u * u * u;
        case EaseType::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case EaseType::InSine:
            return 1.0f - std::cos(t * Pi * 0.5f);
        case EaseType::OutSine:
            return std::sin(t * Pi * 0.5f);
        case EaseType::InOutSine:
            return 0.5f * (1.0f - std::cos(t * Pi));
        // The exponential curves never reach their ends on their own; pin them.
        case EaseType::InExpo:
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case EaseType::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case EaseType::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case EaseType::InBack:
            // Negative until t is about 0.63, with a low point near -0.1 at t = 0.42.
            return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
        case EaseType::OutBack:
            return 1.0f - u * u * ((BackOvershoot + 1.0f) * u - BackOvershoot);
        case EaseType::OutBounce:
            return OutBounce(t);
        case EaseType::Spring:
            return Spring(t);
        case EaseType::Punch:
            return Punch(t);
    }
    // Reached only when type holds a value outside the enumerators; it then behaves as Linear.
    return t;
}

// The match is exact and case-sensitive, so "Linear" gives nullopt.
std::optional<EaseType> EaseFromName(std::string_view name) {
    for (const auto& [type, n] : Names)
        if (n == name) return type;
    return std::nullopt;
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view EaseName(EaseType type) {
    for (const auto& [t, n] : Names)
        if (t == type) return n;
    return "linear";
}

}  // namespace eng
