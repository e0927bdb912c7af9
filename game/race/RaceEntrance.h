#pragma once
#include <string>

#include "engine/core/Component.h"

// The free-roam gate to the lap race: the player's car driving through its trigger opens the
// race scene through the loader.
class RaceEntrance : public eng::Component {
   public:
    std::string sceneName = "Race";
    bool used = false;

    void OnTriggerEnter(eng::Collider* other) override;
    void Enter();
};
