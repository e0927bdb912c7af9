#pragma once
#include <optional>
#include <string_view>

namespace eng {

// Named curves for tweens. Each maps t in 0..1 to progress, 0 at t = 0 and 1 at t = 1, except
// `Punch`, which kicks out and comes back to 0. Back, bounce and spring may leave 0..1 on the way.
enum class EaseType {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    OutBounce,
    Spring,
    Punch,
};

// t is clamped to 0..1 (NaN counts as 0).
float Ease(EaseType type, float t);

// Names as scene data and the tween service write them: "linear", "easeInOutCubic", ...
std::optional<EaseType> EaseFromName(std::string_view name);
std::string_view EaseName(EaseType type);

}  // namespace eng
