/*
 * Keeps a chase camera behind the player's car, easing its heading, height and field of view after
 * the car's motion. All the movement happens in LateUpdate, while the other methods set state for
 * it to read or pass shakes on to the CameraShake. The placed flag links them: while it is false,
 * the next chase frame jumps straight to the target values, and from then on the view eases.
 */
#include "engine/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/CameraShake.h"
#include "engine/vehicle/VehicleCameraSettings.h"

namespace eng {

CARSHOP_COMPONENT(VehicleCameraSettings) {
    t.Field("distance", &VehicleCameraSettings::distance).Field("height", &VehicleCameraSettings::height);
}

CARSHOP_COMPONENT(VehicleCamera) {
    t.Field("playerCar", &VehicleCamera::playerCar)
        .Field("cameraMode", &VehicleCamera::cameraMode)
        .Field("chaseDistance", &VehicleCamera::chaseDistance)
        .Field("chaseHeight", &VehicleCamera::chaseHeight)
        .Field("lookHeight", &VehicleCamera::lookHeight)
        .Field("rotationDamping", &VehicleCamera::rotationDamping)
        .Field("heightDamping", &VehicleCamera::heightDamping)
        .Field("minimumFOV", &VehicleCamera::minimumFOV)
        .Field("maximumFOV", &VehicleCamera::maximumFOV)
        .Field("fovTopSpeed", &VehicleCamera::fovTopSpeed)
        .Field("fovDamping", &VehicleCamera::fovDamping)
        .Field("crashShake", &VehicleCamera::crashShake)
        .Field("camera", &VehicleCamera::camera)
        .Field("shakeTween", &VehicleCamera::shakeTween)
        .Field("carAirborne", &VehicleCamera::carAirborne)
        .Method("SetPlayerCar", &VehicleCamera::SetPlayerCar)
        .Method("UseChaseMode", &VehicleCamera::UseChaseMode)
        .Method("CarGrounded", &VehicleCamera::CarGrounded)
        .Method("CarAirborne", &VehicleCamera::CarAirborne)
        .Method("Shake", &VehicleCamera::Shake)
        .Method("Snap", &VehicleCamera::Snap);
}

namespace {
float DeltaAngle(float from, float to) { return std::fmod(to - from + 540.0f, 360.0f) - 180.0f; }
// The share of the remaining gap to close in this frame. The exponential makes the easing
// independent of frame rate: damping 3 over 0.1 s closes about 26%, and two steps of 0.05 s close
// the same. A dt of zero gives 0, so the view holds still.
float Follow(float dt, float damping) { return 1 - std::exp(-std::max(damping, 0.0f) * std::max(dt, 0.0f)); }
}  // namespace

void VehicleCamera::Awake() {
    // Kept so that UseChaseMode can bring the rig back after it has been put under another object.
    homeParent = GetObject().Parent();
    if (!camera) camera = GetObject().GetComponentInChildren<Camera>(true);
    if (!shakeTween) shakeTween = GetObject().GetComponentInChildren<CameraShake>(true);
}

void VehicleCamera::SetPlayerCar(Object* car) {
    playerCar = car;
    // The view jumps to a new car instead of sweeping across from the old one.
    placed = false;
    if (!car) return;
    // Settings on the car or above it replace the rig's distance and height; without them the
    // current values stay.
    if (auto* s = car->GetComponentInParent<VehicleCameraSettings>(true)) {
        chaseDistance = s->distance;
        chaseHeight = s->height;
    }
}

void VehicleCamera::UseChaseMode() {
    cameraMode = CameraMode::Chase;
    if (GetObject().Parent() != homeParent.Get()) GetObject().SetParent(homeParent.Get(), true);
}

void VehicleCamera::CarGrounded() {
    // Tested before the flag is cleared, so only the change from air to ground shakes and repeated
    // calls while grounded do nothing.
    if (carAirborne) Shake(0.6f);
    carAirborne = false;
}

void VehicleCamera::CarAirborne() { carAirborne = true; }

void VehicleCamera::Shake(float strength) {
    if (CameraShake* s = shakeTween.Get()) s->Shake(strength);
}

void VehicleCamera::Snap() { placed = false; }

Rigidbody* VehicleCamera::TargetBody() const {
    Object* t = playerCar.Get();
    return t ? t->GetComponentInParent<Rigidbody>() : nullptr;
}

void VehicleCamera::LateUpdate() {
    Object* target = playerCar.Get();
    if (!target) return;
    float dt = GetWorld().Clock().deltaTime;
    Rigidbody* rb = TargetBody();
    float speed = rb ? rb->Velocity().Length() : 0.0f;

    if (Camera* cam = camera.Get()) {
        // Speed is in m/s and fovTopSpeed in km/h: 25 m/s is 90 km/h, which is halfway to the
        // maximum if fovTopSpeed is 180.
        float wanted = Lerp(minimumFOV, maximumFOV, Clamp01(speed * 3.6f / std::max(fovTopSpeed, 1.0f)));
        cam->fieldOfView = placed ? Lerp(cam->fieldOfView, wanted, Follow(dt, fovDamping)) : wanted;
    }
    // A large loss of speed within one frame counts as a crash: losing 15 m/s gives strength 1,
    // and 30 or more gives the cap of 2. Requiring placed keeps the sudden stop of a reset, which
    // calls Snap, from shaking the view.
    if (placed && lastSpeed - speed > crashShake) Shake(std::min(2.0f, (lastSpeed - speed) / 15));
    lastSpeed = speed;
    if (cameraMode != CameraMode::Chase) {
        // Other modes leave the rig's position alone, so a return to chase must start from a fresh
        // placement.
        placed = false;
        return;
    }

    Vec3 tp = target->Position();
    float carYaw = target->EulerAngles().y;
    if (!placed) {
        yaw = carYaw;
        height = tp.y + chaseHeight;
        placed = true;
    } else {
        // In the air the view keeps its heading and settles its height slowly: no spin with the car.
        if (!carAirborne) yaw += DeltaAngle(yaw, carYaw) * Follow(dt, rotationDamping);
        height = Lerp(height, tp.y + chaseHeight, Follow(dt, carAirborne ? heightDamping * 0.4f : heightDamping));
    }
    // Built from the eased yaw, so the rig swings round behind a turning car. The vector points
    // the way the view is heading, which is why it is subtracted below.
    Vec3 back = Quat::AngleAxis(yaw, Vec3::Up()) * Vec3::Forward();
    Vec3 pos = tp - back * chaseDistance;
    // Only the angle and height lag; the horizontal distance stays exactly chaseDistance.
    pos.y = height;
    Object& o = GetObject();
    o.SetPosition(pos);
    Vec3 look = tp + Vec3{0, lookHeight, 0} - pos;
    // With the rig almost on the aim point there is no direction to look in, so the last rotation
    // is kept.
    if (look.SqrLength() > 1e-6f) o.SetRotation(Quat::LookRotation(look));
}

}  // namespace eng
