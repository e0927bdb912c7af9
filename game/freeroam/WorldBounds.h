#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

// Keeps the car in the world: a car that falls below the lowest ground, drops into the sea or
// leaves the map's box is put back on the nearest road place (a child of this object), standing
// still and facing along the road.
class WorldBounds : public eng::Component {
   public:
    eng::Vec3 center{};
    eng::Vec3 size{1000, 400, 1000};
    float lowestY = -12;
    int carriedBack = 0;  // how many times the car was carried back this visit

    void LateUpdate() override;
    bool Inside(eng::Vec3 p) const;
    // The nearest respawn place to p; null when there is none.
    eng::Object* NearestPlace(eng::Vec3 p) const;
    void CarryBack();
    // Puts the car on the road place nearest to `point` (scripts, screenshots).
    void CarryTo(eng::Vec3 point);
};
