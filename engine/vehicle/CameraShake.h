#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace eng {

// Shakes its object about where it rests, fading over `duration`. Disabling it stops the shake
// and puts the object back.
class CameraShake : public Component {
   public:
    float amplitude = 0.12f;  // m at full strength
    float frequency = 16;     // per second
    float duration = 0.45f;   // seconds

    bool IsShaking() const { return timeLeft > 0; }
    // Starts (or tops up) a shake; strength 1 is `amplitude`.
    void Shake(float strength = 1);
    void Play() { Shake(1); }
    void Stop();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

   private:
    Vec3 rest{};
    float timeLeft = 0;
    float strength = 0;
    float phase = 0;
};

}  // namespace eng
