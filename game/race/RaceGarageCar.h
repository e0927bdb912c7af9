#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace eng {
class WheelCollider;
}
class CarEngine;

// The player's grid car wears the car from the garage: its body, paint, parts, rims and tyres
// ride on the race car's chassis, so the race's roll bars, centre of mass and reset stay in
// force, and its upgrades set the engine's pull, top speed and grip. A save with no car keeps
// the stand-in body.
class RaceGarageCar : public eng::Component {
   public:
    // The stand-in's own bodywork and wheel meshes, hidden once the garage car is on.
    std::vector<eng::Ref<eng::Object>> standIn;
    // Wheel colliders in the garage car's order: front left, front right, rear left, rear right.
    std::vector<eng::Ref<eng::WheelCollider>> wheels;
    // The wheel models the chassis spins and steers, in the same order: the garage rims and
    // tyres ride on them.
    std::vector<eng::Ref<eng::Object>> wheelModels;
    // The in-car camera's eye point, moved to sit behind the garage car's own steering wheel.
    eng::Ref<eng::Object> driverEye;
    eng::Vec3 eyeBehindWheel{0, 0.3f, -0.6f};
    // The car's chassis the torque curve and grip apply to.
    eng::Ref<CarEngine> engine;
    // The garage torque that pulls as hard as the stand-in's curve.
    float referenceTorque = 1500;

    bool built = false;
    // The class the race's records are kept under: the garage car's kind, else the stand-in's.
    std::string carClass = "Racer";
    float torqueScale = 1;
    float grip = 1;

    // How the garage's figures become the race car's: torque (N m, upgrades included) to a pull
    // on the stand-in's curve, tyre level to sideways grip. Both kept within what the chassis holds.
    static float TorqueScale(float garageTorque, float referenceTorque);
    static float Grip(int tireLevel);

    void Awake() override;

   private:
    void FitWheels(eng::Object& model);
    void FitCockpit(eng::Object& model);
};
