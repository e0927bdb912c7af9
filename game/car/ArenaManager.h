#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

// Start-up of an arena scene: time runs and the player's car is built for driving at carPosition.
class ArenaManager : public eng::Component {
   public:
    eng::Ref<eng::Object> carPosition;

    void Awake() override;
};
