#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Easing.h"
#include "engine/math/Vec.h"

namespace eng {

enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };

// A preset animation of one value of its object, authored in the scene with its from and to
// values. It plays while `playing`, the component is enabled and the object active. Once-style
// tweens stop at the end they play towards and then call onFinished (and onFinishedCallback);
// loops and ping-pongs run until stopped. Menus run on real time (ignoreTimeScale, the default)
// so that they move while the game is paused.
//
// To play a tween from its start: Restart() (enable, ResetToBeginning, PlayForward).
class UITween : public Component {
   public:
    float duration = 1;
    float delay = 0;
    TweenStyle style = TweenStyle::Once;
    std::string easing = "linear";
    bool ignoreTimeScale = true;
    std::vector<Binding> onFinished;
    // Enabling the tween restarts it.
    bool playOnEnable = false;
    bool playing = false;
    // Progress 0..1 before easing, and the way it runs (1 forward, -1 back).
    float factor = 0;
    int direction = 1;
    // Called after the bindings when a once-style tween ends.
    std::function<void()> onFinishedCallback;

    // Value back at `from`, progress and delay back to the start; playing or not as before.
    void ResetToBeginning();
    void PlayForward();
    void PlayReverse();
    void Stop() { playing = false; }
    // Puts the value at progress t (0..1, eased) and keeps t as the progress.
    void Sample(float t);
    void Restart();
    bool IsPlaying() const { return playing; }

    // Moves the progress by the frame's time (scaled or real as the tween says).
    void Advance(float dt, float unscaledDt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

   protected:
    // Sets the animated value at eased progress e (exactly 0 and 1 at the ends).
    virtual void Apply(float e) = 0;
    float Eased(float t);
    template <class T>
    static T Between(const T& from, const T& to, float e) {
        if (e == 0) return from;
        if (e == 1) return to;
        return Lerp(from, to, e);
    }

   private:
    void Finish();
    float delayLeft = 0;
    std::string resolvedName;
    EaseType ease = EaseType::Linear;
    bool resolved = false;
};

}  // namespace eng
