#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

// Keeps the car in the world: a car that falls below the lowest ground, drops into the sea or
// leaves the map's box is put back on the nearest road place (a child of this object), standing
// still and facing along the road.
class WorldBounds : public eng::Component {
   public:
    eng::Vec3 center{};
    eng::Vec3 size{1000, 400, 1000};
    float lowestY = -12;
    int carriedBack = 0;     // how many times the car was carried back this visit
    float placeHeading = 0;  // the heading PlaceAt turns the car to (scripts set it first)

    void LateUpdate() override;
    bool Inside(eng::Vec3 p) const;
    // The nearest respawn place to p; null when there is none.
    eng::Object* NearestPlace(eng::Vec3 p) const;
    void CarryBack();
    // Puts the car on the road place nearest to `point` (scripts, screenshots).
    void CarryTo(eng::Vec3 point);
    // Puts the car at `point` itself, facing `placeHeading`, standing still (scripts, screenshots).
    void PlaceAt(eng::Vec3 point);

   private:
    void Put(eng::Vec3 position, eng::Quat rotation);
};
