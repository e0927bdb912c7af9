// The small scene cameras: minimap, mirror, look-at, aerial orbit, drag-to-orbit and free-fly.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UISystem.h"
#include "game/controls/CameraRotateAroundObject.h"
#include "game/controls/CameraRotateButton.h"
#include "game/controls/DisableObjectButton.h"
#include "game/controls/GpsCam.h"
#include "game/controls/StaticCam.h"

namespace {
// Normalised linear interpolation, the short way round.
eng::Quat Nlerp(eng::Quat a, eng::Quat b, float t) {
    // A quaternion and its negative are the same rotation. Flipping b when the dot product is
    // negative keeps the blend from taking the long way round.
    if (eng::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    // Blending component by component shortens the quaternion, so it has to be normalised to be a
    // rotation again.
    return eng::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}
}  // namespace

// ---- minimap and mirror ----

void GpsCam::Awake() { camera = GetObject().GetComponent<eng::Camera>(); }
void GpsCam::OnEnable() {
    if (MiniMapMaterial) MiniMapMaterial->SetColor("_Color", MiniMapOnColor);
}
void GpsCam::OnDisable() {
    if (MiniMapMaterial) MiniMapMaterial->SetColor("_Color", MiniMapOffColor);
}
void GpsCam::Update() {
    eng::Object* target = mapTarget.Get();
    if (!target) return;
    // The reference may name another object to move, such as a rig above the camera; left empty,
    // this component's own object moves.
    eng::Object& moved = transform ? *transform.Get() : GetObject();
    moved.SetPositionAndRotation(target->Position(), target->Rotation());
}

void MirrorCam::Awake() { camera = GetObject().GetComponent<eng::Camera>(); }
void MirrorCam::OnEnable() {
    if (RearViewMaterial) RearViewMaterial->SetColor("_Color", RearViewOnColor);
}
void MirrorCam::OnDisable() {
    if (RearViewMaterial) RearViewMaterial->SetColor("_Color", RearViewOffColor);
    // One more picture, so the mirror shows the dimmed colour and not a stale frame.
    if (eng::Camera* c = camera.Get(); c && c->IsActiveAndEnabled()) ++lastFrameRenders;
}
void MirrorCam::Update() {
    eng::Object* target = mirrorTarget.Get();
    if (!target) return;
    GetObject().SetPositionAndRotation(target->Position(), target->Rotation());
}

// ---- look-at and aerial ----

void StaticCam::LateUpdate() {
    eng::Object* t = target.Get();
    if (!t || !TrackTarget) return;
    eng::Vec3 d = t->Position() - GetObject().Position();
    // With the target at the camera's own position there is no direction to look in, so the last
    // rotation stays.
    if (d.Length() < 1e-6f) return;
    GetObject().SetRotation(eng::Quat::LookRotation(d, eng::Vec3::Up()));
}

void ArielCam::Start() {
    // A missing target is only logged; LateUpdate then returns early each frame until one is
    // assigned.
    if (!Target) eng::Log::Info("ArielCam on " + GetObject().Path() + ": a target must be assigned");
    orbitAngle = InitialAngle;
}

void ArielCam::LateUpdate() {
    eng::Object* target = Target.Get();
    if (!target) return;
    orbitAngle += OrbitSpeed * GetWorld().Clock().deltaTime;
    // One subtraction or addition is enough while a frame turns less than a full circle: 359 plus
    // 3 gives 362, which becomes 2.
    if (orbitAngle > 360) orbitAngle -= 360;
    if (orbitAngle < 0) orbitAngle += 360;
    eng::Object& moved = _transform ? *_transform.Get() : GetObject();
    const eng::Vec3 centre = target->Position();
    // Turning Offset about the vertical axis keeps its height and its distance from the target, so
    // only the bearing changes.
    const eng::Vec3 around = eng::Quat::AngleAxis(orbitAngle, eng::Vec3::Up()) * Offset;
    moved.SetPosition(centre + around);
    // Measured after the move, so the camera faces the target from its new place.
    eng::Vec3 d = centre - moved.Position();
    if (d.Length() > 1e-6f) moved.SetRotation(eng::Quat::LookRotation(d, eng::Vec3::Up()));
}

// ---- drag-to-orbit ----

void CameraRotateAroundObject::Start() {
    // The starting angles are the base that drag offsets are added to, so the pivot holds its
    // authored pitch and yaw before the first press.
    eng::Vec3 e = GetObject().EulerAngles();
    xStartedPivot = e.x;
    yStartedPivot = e.y;
}

// Keeps pitch within 0 to 50 or 357 to 360 degrees, the second range being slightly below zero. A
// pitch of 60 goes back to 49.9 and one of 340 goes to 357.1; both stops lie just inside the
// allowed range, so the next check passes.
void CameraRotateAroundObject::LimitPitch() {
    eng::Vec3 e = GetObject().EulerAngles();
    if (e.x > 50 && e.x < 357) {
        // Exactly 150 keeps whichever limit was chosen last.
        if (e.x > 150) xStop = 357.1f;
        if (e.x < 150) xStop = 49.9f;
        GetObject().SetEulerAngles({xStop, e.y, e.z});
        // The vertical drag is measured afresh from the limit. Without this, the player would have
        // to drag back over all the excess before the pitch moved again. Yaw keeps its own start
        // and is unaffected.
        yStarted = yCurrent;
        xStartedPivot = GetObject().EulerAngles().x;
    }
}

void CameraRotateAroundObject::Update() {
    eng::Object* watchedA = b.Get();
    eng::Object* watchedB = bi.Get();
    bool watched = (watchedA && watchedA->ActiveInHierarchy()) || (watchedB && watchedB->ActiveInHierarchy());
    // The pivot turns only while b or bi is active in the scene, and reset holds it still until
    // the next press.
    if (reset || !watched) return;
    // After release the last pointer position is kept, so the pivot goes on easing towards its
    // final target.
    if (touched) {
        eng::Vec3 p = eng::UISystem::Ensure(GetWorld()).LastPointerWorld();
        xCurrent = p.x;
        yCurrent = p.y;
    }
    // This check comes before the differences are taken, so a rebased yStarted already counts in
    // this frame's target.
    LimitPitch();
    xDifference = xCurrent - xStarted;
    yDifference = yCurrent - yStarted;
    // One pointer unit across turns 50 degrees and one unit up lowers the pitch by 30. From a
    // pitch of 20, dragging up 0.5 aims at 5.
    rotateTo = {xStartedPivot - 30 * yDifference, yStartedPivot + 50 * xDifference, 0};
    eng::Object& o = GetObject();
    // Each update covers about a tenth of the remaining turn, which smooths the drag.
    o.SetRotation(Nlerp(o.Rotation(), eng::Quat::Euler(rotateTo), 0.1f));
    // The eased step may itself have crossed a limit, so the pitch is checked again before the
    // frame ends.
    LimitPitch();
}

void CameraRotateButton::OnPress(bool down) {
    CameraRotateAroundObject& p = *pivot;
    if (down) {
        eng::Vec3 pointer = eng::UISystem::Ensure(GetWorld()).LastPointerWorld();
        // Start and current are set together so the first difference is zero and the view does not
        // jump on a press.
        p.xStarted = p.xCurrent = pointer.x;
        p.yStarted = p.yCurrent = pointer.y;
        // The base is the angle the pivot has now, even if it was still easing towards an older
        // target.
        eng::Vec3 e = p.GetObject().EulerAngles();
        p.xStartedPivot = e.x;
        p.yStartedPivot = e.y;
        p.reset = false;
    }
    p.touched = down;
}

void DisableObjectButton::OnClick() { objectToDisable->SetActive(false); }

// ---- free-fly ----

void Camera_Flyby::Start() {
    cursorLocked = true;
    // Taking the position now keeps the first update from reading the whole screen offset as
    // movement.
    lastMouse = eng::Input::MousePosition();
}

void Camera_Flyby::Update() {
    const float dt = GetWorld().Clock().deltaTime;
    // Mouse movement in hundredths of the screen height, up positive.
    const eng::Vec2 mouse = eng::Input::MousePosition();
    // On a screen 1080 high, 54 pixels become 5 units, so turning speed does not depend on
    // resolution.
    const eng::Vec2 move = (mouse - lastMouse) * (100.0f / eng::UISystem::Ensure(GetWorld()).ScreenSize().y);
    lastMouse = mouse;
    rotationX += move.x * cameraSensitivity * dt;
    rotationY += -move.y * cameraSensitivity * dt;
    // Stopping at straight up and straight down keeps the view from tipping over backwards.
    rotationY = eng::Clamp(rotationY, -90.0f, 90.0f);
    eng::Object& o = GetObject();
    // Yaw is the outer rotation and pitch the inner one, so looking up or down never rolls the
    // horizon.
    o.SetLocalRotation(eng::Quat::AngleAxis(rotationX, eng::Vec3::Up()) *
                       eng::Quat::AngleAxis(rotationY, eng::Vec3{-1, 0, 0}));
    float speed = normalMoveSpeed;
    // Shift wins if Control is held too. With the defaults the speed is 400 with Shift and 25 with
    // Control.
    if (eng::Input::GetKey("left shift") || eng::Input::GetKey("right shift"))
        speed *= fastMoveFactor;
    else if (eng::Input::GetKey("left ctrl") || eng::Input::GetKey("right ctrl"))
        speed *= slowMoveFactor;
    eng::Vec3 p = o.Position();
    // Forward and right are read after the turn above, so flight follows this frame's view.
    p += o.Forward() * (eng::Input::GetAxis("Vertical") * speed * dt);
    p += o.Right() * (eng::Input::GetAxis("Horizontal") * speed * dt);
    // Climbing uses the world's up axis and its own speed, which Shift and Control do not change.
    // Holding both keys cancels out.
    if (eng::Input::GetKey("e")) p += eng::Vec3::Up() * (climbSpeed * dt);
    if (eng::Input::GetKey("q")) p -= eng::Vec3::Up() * (climbSpeed * dt);
    o.SetPosition(p);
}

CARSHOP_COMPONENT(GpsCam) {
    t.Field("MiniMapMaterial", &GpsCam::MiniMapMaterial)
        .Field("MiniMapOffColor", &GpsCam::MiniMapOffColor)
        .Field("MiniMapOnColor", &GpsCam::MiniMapOnColor)
        .Field("transform", &GpsCam::transform)
        .Field("mapTarget", &GpsCam::mapTarget)
        .Field("camera", &GpsCam::camera);
}
CARSHOP_COMPONENT(MirrorCam) {
    t.Field("RearViewMaterial", &MirrorCam::RearViewMaterial)
        .Field("RearViewOffColor", &MirrorCam::RearViewOffColor)
        .Field("RearViewOnColor", &MirrorCam::RearViewOnColor)
        .Field("camera", &MirrorCam::camera)
        .Field("mirrorTarget", &MirrorCam::mirrorTarget);
}
CARSHOP_COMPONENT(StaticCam) { t.Field("TrackTarget", &StaticCam::TrackTarget).Field("target", &StaticCam::target); }
// A registered orbitAngle has no effect on the first orbit position, since Start overwrites it
// with InitialAngle.
CARSHOP_COMPONENT(ArielCam) {
    t.Field("Offset", &ArielCam::Offset)
        .Field("InitialAngle", &ArielCam::InitialAngle)
        .Field("OrbitSpeed", &ArielCam::OrbitSpeed)
        .Field("Target", &ArielCam::Target)
        .Field("_transform", &ArielCam::_transform)
        .Field("orbitAngle", &ArielCam::orbitAngle);
}
CARSHOP_COMPONENT(CameraRotateAroundObject) {
    // The drag's start and current positions are left out: they are working values that a press
    // sets again.
    t.Field("touched", &CameraRotateAroundObject::touched)
        .Field("reset", &CameraRotateAroundObject::reset)
        .Field("xStop", &CameraRotateAroundObject::xStop)
        .Field("b", &CameraRotateAroundObject::b)
        .Field("bi", &CameraRotateAroundObject::bi);
}
CARSHOP_COMPONENT(CameraRotateButton) {
    t.Field("pivot", &CameraRotateButton::pivot).Method("OnPress", &CameraRotateButton::OnPress);
}
CARSHOP_COMPONENT(DisableObjectButton) {
    t.Field("objectToDisable", &DisableObjectButton::objectToDisable).Method("OnClick", &DisableObjectButton::OnClick);
}
CARSHOP_COMPONENT(Camera_Flyby) {
    t.Field("cameraSensitivity", &Camera_Flyby::cameraSensitivity)
        .Field("climbSpeed", &Camera_Flyby::climbSpeed)
        .Field("normalMoveSpeed", &Camera_Flyby::normalMoveSpeed)
        .Field("slowMoveFactor", &Camera_Flyby::slowMoveFactor)
        .Field("fastMoveFactor", &Camera_Flyby::fastMoveFactor);
}
