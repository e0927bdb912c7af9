#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/TheManager.h"

namespace eng {
class Object;
class LensFlare;
}  // namespace eng

// A rear-light flare that dims with the camera's distance from the car's rear pivot.
class RearLensFlare : public eng::Component {
   public:
    eng::Ref<eng::LensFlare> lf;
    float sb = 1;  // authored brightness
    float distance = 0;

    // The pivot it measures from is the current car's, shared: TheManager::rig.rearLensPivot.

    void Update() override;
};
