#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/TheManager.h"

namespace eng {
class Object;
class LensFlare;
}  // namespace eng

// A head-light flare that dims with the camera's distance from the car's head pivot, scaled by
// the shown car's flare strength.
class FrontLens : public eng::Component {
   public:
    eng::Ref<eng::LensFlare> lf;
    float sb = 1;  // authored brightness
    float distance = 0;

    // The pivot it measures from is the current car's, shared: TheManager::rig.frontLensPivot.

    void Update() override;
};
