#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/WheelCollider.h"

namespace eng {
class Rigidbody;
}
class WheelEffects;

enum class SpeedType { MPH = 0, KPH = 1 };

// The race cars' own compact car model: four driven wheels over the platform's wheel colliders,
// a torque curve, six automatic gears and a steering limit that narrows with speed. Computer
// drivers and the player's controls feed it through GetInput.
class CarEngine : public eng::Component {
   public:
    // Suspension.
    float _suspensionRange = 0.025f;
    float _suspensionDamper = 350;
    float _suspensionTarget = 0.5f;
    float _suspensionSpringFront = 9250;
    float _suspensionSpringRear = 2250;
    float _slipfactor = 1;
    // Roll: anti-roll bars (N per metre of travel between the wheels of one axle) and how far above
    // the contact patch the tyres' forces act. Zero leaves the body to its springs alone.
    float _antiRollFront = 0;
    float _antiRollRear = 0;
    float _forceAppPointDistance = 0;

    // Wheels, in the order front right, front left, rear right, rear left.
    eng::Ref<eng::Object> _FRWheel, _FLWheel, _RRWheel, _RLWheel;
    std::vector<eng::Ref<eng::WheelCollider>> _wheelColliders;
    std::vector<eng::Ref<WheelEffects>> _wheelEffects;

    float _maximumTurn = 30;
    bool _isPlayer = false;

    // Drive: torque (N m) by engine revolutions, as (rpm, torque) keys.
    std::vector<eng::Vec2> _engineTorqueCurve;
    float _transmissionEfficiency = 0.7f;
    std::vector<float> _gearRatios{2.3f, 1.78f, 1.3f, 1.0f, 0.74f, 0.5f};
    float _autoRPMChangeUp = 4500;
    float _autoRPMChangeDown = 2000;
    float _diffRatio = 3.42f;
    float _brakeTorque = 1000;
    float _coefEngineBraking = 0.54f;

    bool _tractionControl = false;
    float _tractionControlStep = 0.05f;
    float _tractionControlSlip = 0.3f;
    float _tractionScale = 1;

    float _frontalArea = 2;
    float _sideAreaMultiplier = 3;
    float _coefDrag = 0.25f;

    // Dashboard.
    eng::Ref<eng::Object> _speedNeedle, _rpmNeedle;
    float _speedNeedleMinAngle = 0, _speedNeedleMaxAngle = -270;
    float _rpmNeedleMinAngle = 0, _rpmNeedleMaxAngle = -270;
    float _NeedleSmoothing = 1;
    eng::Ref<eng::Object> _steeringWheel, _brakeLights, _reverseLights;
    int interiorActive = 0;
    SpeedType speedType = SpeedType::KPH;
    bool speedTypeMPH = false;

    float _topSpeed = 180;
    bool _start = true;
    eng::Ref<eng::Object> _centerOfMass;

    // State.
    float _controllerThrottle = 0;
    float _throttle = 0;
    float _steer = 0;
    float _gearChange = 0;
    float _rpm = 1000;
    int _currentGear = 0;
    float _forwardSlip = 0;
    float _sidewaysSlip = 0;
    bool _isSlipping = false;
    float BrakeInput = 0;
    float Revs = 0;
    float _cachedForwardsStiffness = 1;

    eng::WheelFrictionCurve _forwardsWFC{0.4f, 1, 0.8f, 0.55f, 1};
    eng::WheelFrictionCurve _sidewaysWFC{0.11f, 1, 2.5f, 0.55f, 0.75f};
    eng::WheelFrictionCurve _brakeWFC{1.1f, 1.5f, 2, 0.65f, 1};

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void GetInput(float steering, float accel, float footbrake, float handbrake);

    // Readings. Speeds are true conversions of the forward (or full) velocity.
    float CurrentSpeed() const;  // mph of the full velocity
    float GetCurrentMPH() const;
    float GetCurrentKPH() const;
    float GetCurrentMPS() const;
    float GetCurrentRPM() const;
    int GetCurrentGear() const { return _currentGear; }
    float GetTopSpeed() const { return _topSpeed; }
    float topSpeed() const { return _topSpeed; }
    bool isSlipping() const { return _isSlipping; }
    // The steering limit in degrees for the car's present speed.
    float SteeringLimit() const;
    // Engine torque (N m) at `rpm` on the curve.
    float TorqueAt(float rpm) const;

    // A sideways stiffness for the next physics step only.
    void OverrideSidewaysStiffness(float stiffness);

    eng::Rigidbody* Body() const;
    std::array<eng::WheelCollider*, 4> Wheels() const;

   private:
    void SetupWheels();
    void UpdateAntiRoll();
    void CheckWheelSpin();
    void UpdateFriction(eng::Vec3 relativeVelocity);
    void UpdateResistance(eng::Vec3 relativeVelocity);
    void UpdateMotorTorque();
    void UpdateBrakeTorque(eng::Vec3 relativeVelocity);
    void UpdateRevolutions();
    void UpdateGear();
    void UpdateNeedles();

    std::array<eng::Quat, 4> wheelModelRotations{};
    float speedNeedleStart = 0, rpmNeedleStart = 0;
    bool sidewaysOverride = false;
    float sidewaysOverrideStiffness = 0;
    mutable eng::Ref<eng::Rigidbody> body;
};
