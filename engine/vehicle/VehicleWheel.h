#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

class AudioSource;
class ParticleSystem;
class VehicleController;

// One wheel of a VehicleController: its WheelCollider, the model placed on it every frame, the
// brake caliper, the skid sound and smoke, and the friction set-up it returns to.
class VehicleWheel : public Component {
   public:
    Ref<WheelCollider> wheelCollider;  // empty: the one on this object
    Ref<Object> wheelModel;            // moved to the wheel's pose (rims and tyres hang below it)
    Ref<Object> caliper;               // follows the wheel without spinning when alignCaliper
    bool left = true;
    bool alignCaliper = false;
    Ref<AudioSource> skidAudio;
    Ref<ParticleSystem> skidSmoke;
    Ref<ParticleSystem> rimSparks;  // burned tyres: sparks from the bare rim
    float skidThreshold = 0.25f;    // combined slip (in units of the curves' peaks) above 1 that starts a skid

    // The set-up it returns to when drift mode ends, taken before its first frame (or at the first refresh).
    WheelFrictionCurve defaultForwardFriction;
    WheelFrictionCurve defaultSidewaysFriction;
    float defaultForceAppPointDistance = 0;
    float defaultGrip = 1;
    float defaultRollingResistance = 0.015f;
    bool defaultsTaken = false;

    // Drift mode of the controller on: the drift curves, keeping each curve's stiffness, and the
    // force point clamped to 0.1..1. Off: the wheel's own curves and force point again.
    void RefreshWheelFriction();
    void TakeDefaults();

    WheelCollider* Collider() const;
    VehicleController* Controller() const;
    float SkidAmount() const { return skid; }  // 0 .. 1

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Where the models go; also run once the physics has placed the wheel.
    void PlaceModels();

   private:
    float skid = 0;
};

}  // namespace eng
