#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

// Start-up of a car-preview scene: the current car's body model at carPosition.
class PerformanceManager : public eng::Component {
   public:
    eng::Ref<eng::Object> car;
    eng::Ref<eng::Object> carPosition;
    std::string currentPartsName;

    void Awake() override;
    void ApplyPerformanceChanges() {}
};
