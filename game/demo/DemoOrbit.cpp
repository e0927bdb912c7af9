/*
 * The object's offset from center and its own rotation get the same yaw each frame, so its
 * distance and height stay constant.
 */
#include "game/demo/DemoOrbit.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

CARSHOP_COMPONENT(DemoOrbit) {
    t.Field("center", &DemoOrbit::center).Field("degreesPerSecond", &DemoOrbit::degreesPerSecond);
}

void DemoOrbit::Update() {
    float steer = eng::Input::GetAxis("Horizontal");
    if (steer == 0) return;
    // Full axis at 45 degrees per second over 0.02 s gives 0.9 degrees.
    float degrees = steer * degreesPerSecond * eng::Time::DeltaTime();
    eng::Object& self = GetObject();
    eng::Quat turn = eng::Quat::AngleAxis(degrees, eng::Vec3::Up());
    self.SetPositionAndRotation(center + turn * (self.Position() - center), turn * self.Rotation());
}
