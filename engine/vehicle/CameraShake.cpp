/*
 * Moves the object about its rest position with summed sine waves that fade linearly to nothing.
 * Awake records the rest position, Shake sets strength and time, and LateUpdate writes the offset
 * until the time runs out and Stop restores the rest.
 */
#include "engine/vehicle/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

CARSHOP_COMPONENT(CameraShake) {
    t.Field("amplitude", &CameraShake::amplitude)
        .Field("frequency", &CameraShake::frequency)
        .Field("duration", &CameraShake::duration)
        .Method("Shake", &CameraShake::Shake)
        .Method("Play", &CameraShake::Play)
        .Method("Stop", &CameraShake::Stop);
}

void CameraShake::Awake() { rest = GetObject().LocalPosition(); }

void CameraShake::Shake(float s) {
    if (!Enabled()) return;
    // The faded rest of a running shake competes with the new one: strength 1 at half time counts
    // as 0.5, so a hit of 0.3 keeps 0.5 and restarts the fade.
    strength = std::max(strength * (timeLeft / std::max(duration, 1e-3f)), s);
    timeLeft = std::max(duration, 1e-3f);
}

void CameraShake::Stop() {
    timeLeft = 0;
    strength = 0;
    if (OwnerObject()) GetObject().SetLocalPosition(rest);
}

void CameraShake::LateUpdate() {
    if (timeLeft <= 0) return;
    float dt = GetWorld().Clock().deltaTime;
    timeLeft -= dt;
    if (timeLeft <= 0) {
        Stop();
        return;
    }
    phase += dt * frequency * 2 * Pi;
    float fade = timeLeft / std::max(duration, 1e-3f);
    float a = amplitude * strength * fade;
    // Two incommensurate waves per axis read as a rattle, not a wobble.
    Vec3 offset{std::sin(phase) + 0.5f * std::sin(phase * 2.31f),
                std::sin(phase * 1.37f + 1.1f) + 0.5f * std::sin(phase * 2.97f), 0.3f * std::sin(phase * 0.83f + 2.0f)};
    // Adding to rest, not to the current position, keeps offsets from piling up. Dividing by 1.5,
    // the peak of 1 + 0.5, holds x and y within a.
    GetObject().SetLocalPosition(rest + offset * (a / 1.5f));
}

void CameraShake::OnDisable() { Stop(); }

}  // namespace eng
