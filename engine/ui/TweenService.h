#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/math/Vec.h"

namespace eng {

class Object;

enum class TweenLoop { Once = 0, Loop = 1, PingPong = 2 };

// Axes a tween drives; the others keep their value ("move to y -200").
enum TweenAxis : int { AxisX = 1, AxisY = 2, AxisZ = 4, AxisAll = 7 };

struct TweenOptions {
    bool local = false;  // local position or rotation instead of world (scale is always local)
    float delay = 0;     // seconds before it starts; the start value is taken then
    TweenLoop loop = TweenLoop::Once;
    bool ignoreTimeScale = false;  // real time: moves while the game is paused
    int axes = AxisAll;
    // Called when a once tween reaches its target (not when stopped or replaced).
    std::function<void()> onComplete;
    std::vector<Binding> onCompleteBindings;
};

using TweenId = uint64_t;

// Moves, turns and scales objects to a target in a given time with a named easing
// ("easeInOutCubic", "easeOutCubic", "easeInQuad", "linear", ...; an unknown name runs linear
// with a warning). A once tween ends exactly on its target. Rotations go the short way round
// on each axis. A new tween of the same kind on the same object takes over the axes it drives
// from an older one. A tween waits while its object is inactive and ends quietly when the
// object is destroyed. Runs in the UI system of the object's world, after the routines.
class TweenService {
   public:
    static TweenId MoveTo(Object* object, Vec3 target, float seconds, std::string_view easing = "linear",
                          TweenOptions options = {});
    static TweenId RotateTo(Object* object, Vec3 eulerTarget, float seconds, std::string_view easing = "linear",
                            TweenOptions options = {});
    static TweenId ScaleTo(Object* object, Vec3 target, float seconds, std::string_view easing = "linear",
                           TweenOptions options = {});

    // Ends every tween of the object where it stands, without completion calls.
    static void Stop(Object* object);
    static void Stop(TweenId id);
    static bool IsTweening(const Object* object);
};

}  // namespace eng
