#pragma once
#include <string>

namespace eng {
class Object;
class VehicleController;
}  // namespace eng
class LensFlaresArray;

// What the garage asks of a car template instance: its records, wheels, body and light groups.
// Every lookup that finds nothing stops the calling step with a line naming what was missing.
class GarageCar {
   public:
    // The car ID of an instance ("" without a stock record).
    static std::string IdOf(const eng::Object& car);

    // Local x of the wheel collider at `wheel` (front-left, front-right, rear-left, rear-right).
    static float WheelLocalX(eng::VehicleController& controller, int wheel);
    static void SetSteer(eng::VehicleController& controller, float steer);
    // Turntable pose: the body cannot slide, the trigger handler is off.
    static void LockInShowroom(eng::Object& car);
    static void DisableCollisionHandler(eng::Object& car);
    static void StopBody(eng::Object& car);
    static LensFlaresArray& Flares(eng::Object& car);
};
