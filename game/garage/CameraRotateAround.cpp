/*
 * Turns the garage object with the pointer and lets the turn die away after release. Update reads
 * the pointer, passes its movement to Drag and remembers the speed; once released, it applies that
 * speed itself and shrinks it. Both write the same yaw and pitch, with pitch held between its
 * limits. A reset clears all of it and leaves the rotation to others until the next drag.
 */
#include "game/garage/CameraRotateAround.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Vec.h"
#include "engine/ui/UISystem.h"

CARSHOP_COMPONENT(CameraRotateAround) {
    t.Field("degreesPerPixel", &CameraRotateAround::degreesPerPixel)
        .Field("minPitch", &CameraRotateAround::minPitch)
        .Field("maxPitch", &CameraRotateAround::maxPitch)
        .Field("damping", &CameraRotateAround::damping)
        .Field("reset", &CameraRotateAround::reset);
}

void CameraRotateAround::Update() {
    if (reset) {
        reset = false;
        dragging = orbiting = false;
        velocity = {};
        yaw = pitch = 0;
        return;
    }
    // Unscaled time keeps the orbit moving when game time is slowed or stopped.
    const float dt = eng::Time::UnscaledDeltaTime();
    const bool down = eng::Input::GetMouseButton(0);
    const eng::Vec2 pointer = eng::Input::MousePosition();
    if (down && !dragging && !PointerOverWidget(pointer)) {
        dragging = true;
        lastPointer = pointer;
        // Take over from wherever a camera move left the rig.
        if (!orbiting) {
            const eng::Vec3 e = GetObject().LocalEulerAngles();
            yaw = e.y;
            // Angles above 180 are brought to their negative form, so 355 becomes -5; otherwise
            // the clamp would throw a slight upward tilt to maxPitch.
            pitch = e.x > 180 ? e.x - 360 : e.x;
        }
    } else if (!down) {
        dragging = false;
    }
    if (dragging) {
        const eng::Vec2 delta{pointer.x - lastPointer.x, pointer.y - lastPointer.y};
        lastPointer = pointer;
        Drag(delta);
        // 8 pixels in 0.016 s at 0.25 degrees each give 125 degrees per second. A still pointer in
        // the last held frame gives 0, so there is no drift. A zero dt keeps the previous speed
        // instead of dividing by it.
        if (dt > 0) velocity = {delta.x * degreesPerPixel / dt, delta.y * degreesPerPixel / dt};
    } else if (orbiting && (std::abs(velocity.x) > 0.01f || std::abs(velocity.y) > 0.01f)) {
        yaw += velocity.x * dt;
        pitch = std::clamp(pitch + velocity.y * dt, minPitch, maxPitch);
        // Exponential decay makes the drift last equally long at any frame rate; with damping 4
        // the speed falls to about 37% in a quarter second.
        const float keep = std::exp(-damping * dt);
        velocity = {velocity.x * keep, velocity.y * keep};
        GetObject().SetLocalEulerAngles({pitch, yaw, 0});
    }
}

void CameraRotateAround::Drag(eng::Vec2 pixels) {
    orbiting = true;
    yaw += pixels.x * degreesPerPixel;
    pitch = std::clamp(pitch + pixels.y * degreesPerPixel, minPitch, maxPitch);
    GetObject().SetLocalEulerAngles({pitch, yaw, 0});
}

bool CameraRotateAround::PointerOverWidget(eng::Vec2 screen) {
    auto* ui = eng::World::Current().GetSystem<eng::UISystem>();
    return ui && ui->IsPointerOverUI(screen);
}
