#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/RacingLine.h"

class CarEngine;
class TrackManager;

// How hard the computer drivers use their cars: a share of the grip and the brakes they trust.
enum class RaceDifficulty { Easy = 0, Normal = 1, Hard = 2 };

enum class BrakeCondition { NeverBrake = 0, TargetDirectionDiference = 1, TargetDistance = 2 };

// A computer driver. On a circuit it drives the racing line at the speeds its car's grip and
// brakes allow there, braking for bends, passing slower cars on the side with room, keeping off a
// car alongside and putting itself back on the track when stranded; without a circuit it steers
// for its look-ahead target, with a little wander, and slows for bends.
class AiControl : public eng::Component {
   public:
    // How much of its tyres' peak grip and of its brakes the driver trusts at the hardest pace.
    float _gripUse = 1;
    float _brakeUse = 0.95f;
    float _trackHalfWidth = 7;
    // -1: the saved difficulty.
    int difficulty = -1;
    static constexpr const char* kDifficultyKey = "RaceDifficulty";
    static RaceDifficulty SavedDifficulty();
    // The share of the limit each difficulty drives at.
    static float Pace(RaceDifficulty d);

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
    // The pace for a difficulty (0 easy, 1 normal, 2 hard): the speeds along the line follow.
    void SetDifficulty(int d);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    // Last step's desired speed (mph), for tests and tuning.
    float desiredSpeed = 0;
    // The metres right of the centre line it aims for now, and how often it put itself back.
    float aimOffset = 0;
    int recoveries = 0;
    const RacingLine& Line() const { return line; }
    const std::vector<float>& Speeds() const { return speeds; }

   private:
    void PlanSpeeds();
    void DriveTheLine(CarEngine& engine, TrackManager& tracker);
    float TrafficOffset(TrackManager& tracker, float offset, float lateral, float* speedCap);

    RacingLine line;
    std::vector<float> speeds;
    std::vector<eng::Ref<TrackManager>> others;
    eng::Ref<TrackManager> tracker;
    float passOffset = 0;
    float stuckTime = 0;
    eng::Ref<CarEngine> car;
    float randomPerlin = 0;
    double avoidOtherCarTime = 0;
    float avoidOtherCarSlowdown = 1;
    float avoidPathOffset = 0;
};
