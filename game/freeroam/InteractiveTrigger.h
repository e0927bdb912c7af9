#pragma once
#include <string>

#include "engine/core/Component.h"

// A named zone: the controller operations to call when the car enters and leaves it. While the
// car carries no trigger dispatcher of its own (CarCollision) the zone calls them itself.
class InteractiveTrigger : public eng::Component {
   public:
    std::string voidEnterName;
    std::string voidExitName;

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

   private:
    void Dispatch(eng::Collider* other, const std::string& operation);
};
