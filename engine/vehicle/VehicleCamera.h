#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Camera;
class CameraShake;
class Rigidbody;

enum class CameraMode { Chase = 0, FirstPerson = 1 };

// The driving camera rig. In chase mode its object follows `playerCar` (the car's child "c") at
// the chase distance behind and the chase height above, turning after the car with smoothing,
// and widens the field of view from the minimum to the maximum as the car speeds up. In
// first-person mode the rig leaves its object where its parent (a camera spot on the car) puts
// it. The camera sits on a child, which the shake tween moves.
class VehicleCamera : public Component {
   public:
    Ref<Object> playerCar;
    CameraMode cameraMode = CameraMode::Chase;
    float chaseDistance = 6;
    float chaseHeight = 2;
    float lookHeight = 0.8f;    // aims this far above the followed point
    float rotationDamping = 4;  // per second: how fast the view swings behind the car
    float heightDamping = 5;
    float minimumFOV = 55;
    float maximumFOV = 72;
    float fovTopSpeed = 220;  // km/h at which the field of view is widest
    float fovDamping = 3;
    float crashShake = 8;  // m/s lost in one frame that shakes the camera
    Ref<Camera> camera;
    Ref<CameraShake> shakeTween;

    bool carAirborne = false;

    void SetPlayerCar(Object* car);
    // Back to chase mode: the rig leaves any camera spot it was parented to.
    void UseChaseMode();
    void CarGrounded();
    void CarAirborne();
    void Shake(float strength);
    // Puts the rig behind the car at once (after a teleport).
    void Snap();

    void Awake() override;
    void LateUpdate() override;

   private:
    Rigidbody* TargetBody() const;
    Ref<Object> homeParent;
    float yaw = 0;
    float height = 0;
    float lastSpeed = 0;
    bool placed = false;
};

}  // namespace eng
