#pragma once
#include <vector>

#include "engine/math/Vec.h"

class WaypointManager;

// The line a computer driver takes round a circuit, and the fastest speed it can carry along it:
// cut to the inside of each bend by the bend's own sharpness, then a speed at each point from the
// grip the tyres give at that curvature, lowered ahead of every bend by the distance the brakes
// need. Sampled every `step` metres of the centre line.
class RacingLine {
   public:
    struct Car {
        float grip = 1;          // usable lateral acceleration, in g
        float braking = 8;       // usable deceleration, m/s^2
        float acceleration = 4;  // from rest, m/s^2, falling to nothing at top speed
        float topSpeed = 60;     // m/s
    };

    void Build(WaypointManager& circuit, float halfWidth, float step = 2);
    // The speeds along the line for one car; Build first.
    std::vector<float> SpeedProfile(const Car& car) const;
    // The lap this profile gives, rolling start, in seconds.
    float LapTime(const std::vector<float>& speeds) const;

    bool Empty() const { return offsets.empty(); }
    float Length() const { return length; }
    // Metres to the right of the centre line at `distance` round the lap.
    float Offset(float distance) const;
    // The signed curvature (1/m, positive to the right) of the line at `distance`.
    float Curvature(float distance) const;
    static float Sample(const std::vector<float>& values, float step, float length, float distance);

    float step = 2;
    std::vector<float> offsets;
    std::vector<float> curvature;  // of the line itself, after the cut

   private:
    float length = 0;
};
