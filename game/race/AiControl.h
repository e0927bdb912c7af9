#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarEngine;

enum class BrakeCondition { NeverBrake = 0, TargetDirectionDiference = 1, TargetDistance = 2 };

// A computer driver: steers for its look-ahead target, with a little wander, and slows for bends.
class AiControl : public eng::Component {
   public:
    BrakeCondition _brakeCondition = BrakeCondition::TargetDistance;
    float _cautiousSpeedFactor = 0.05f;
    float _cautiousMaxAngle = 50;
    float _cautiousMaxDistance = 100;
    float _cautiousAngularVelocityFactor = 30;
    float _steerSensitivity = 0.05f;
    float _accelSensitivity = 0.04f;
    float _brakeSensitivity = 1;
    float _lateralWanderDistance = 3;
    float _lateralWanderSpeed = 0.1f;
    float _accelWanderAmount = 0.1f;
    float _accelWanderSpeed = 0.1f;
    bool _StopWhenTargetReached = false;
    float _reachTargetThreshold = 2;
    bool _start = true;
    eng::Ref<eng::Object> _target;

    void SetTarget(eng::Object* target);

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    // Last step's desired speed (mph), for tests and tuning.
    float desiredSpeed = 0;

   private:
    eng::Ref<CarEngine> car;
    float randomPerlin = 0;
    double avoidOtherCarTime = 0;
    float avoidOtherCarSlowdown = 1;
    float avoidPathOffset = 0;
};
