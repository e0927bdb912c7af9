/*
 * Moves scene props by three routes. Hammers and platforms hand a back-and-forth tween to the
 * tween service in Start and need no code per frame. One rotator goes through a rigidbody in the
 * physics step, and the other two turn their object directly.
 */
#include "game/props/Movers.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TweenService.h"

using eng::Vec3;

CARSHOP_COMPONENT(HammerMover) { t.Field("rotateZ", &HammerMover::rotateZ); }
CARSHOP_COMPONENT(PlatformMover) {
    t.Field("moveDistance", &PlatformMover::moveDistance).Field("movingTime", &PlatformMover::movingTime);
}
CARSHOP_COMPONENT(RigidbodyRotator) {
    t.Field("rb", &RigidbodyRotator::rb).Field("velocity", &RigidbodyRotator::velocity);
}
CARSHOP_COMPONENT(RotateGameObject) {
    t.Field("rot_speed_x", &RotateGameObject::rot_speed_x)
        .Field("rot_speed_y", &RotateGameObject::rot_speed_y)
        .Field("rot_speed_z", &RotateGameObject::rot_speed_z)
        .Field("local", &RotateGameObject::local)
        .Field("useUnscaledTime", &RotateGameObject::useUnscaledTime);
}
CARSHOP_COMPONENT(BasicTurner) { t.Field("speed", &BasicTurner::speed); }

void HammerMover::Start() {
    eng::TweenOptions o;
    o.loop = eng::TweenLoop::PingPong;
    o.axes = eng::AxisZ;
    eng::TweenService::RotateTo(&GetObject(), Vec3{0, 0, rotateZ}, 3, "easeInOutQuad", o);
}

void PlatformMover::Start() {
    eng::TweenOptions o;
    o.loop = eng::TweenLoop::PingPong;
    o.local = true;
    eng::Object& self = GetObject();
    // The end point is fixed here from the local position at Start. A movingTime of 2 is passed as
    // 3.
    eng::TweenService::MoveTo(&self, self.LocalPosition() + moveDistance, movingTime * 1.5f, "easeInOutCubic", o);
}

void RigidbodyRotator::FixedUpdate() {
    dr = eng::Quat::Euler(velocity * 0.7f * eng::Time::FixedDeltaTime());
    eng::Rigidbody& body = *rb;
    // Multiplying dr on the right makes the step a turn about the body's own axes.
    body.MoveRotation(body.GetObject().Rotation() * dr);
}

void RotateGameObject::LateUpdate() {
    // || binds tighter than ?:, so either flag alone picks unscaled time.
    float t = useUnscaledTime || local ? eng::Time::UnscaledDeltaTime() : eng::Time::DeltaTime();
    GetObject().Rotate(Vec3{rot_speed_x, rot_speed_y, rot_speed_z} * t, local ? eng::Space::Self : eng::Space::World);
}

// No delta time here: a different physics step length changes the turning speed.
void BasicTurner::FixedUpdate() { GetObject().Rotate(Vec3{speed, 0, 0}, eng::Space::Self); }
