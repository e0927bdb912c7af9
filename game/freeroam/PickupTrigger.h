#pragma once
#include <string>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

// A pickup volume whose operations are bound in scene data (double score, repair, new tyres):
// when the player car enters it, each binding is called with the pickup's own object, so the
// operation can hide the pickup it was given.
class PickupTrigger : public eng::Component {
   public:
    std::vector<eng::Binding> onCarEnter;
    int taken = 0;  // how many times the car has picked it up this drive

    void OnTriggerEnter(eng::Collider* other) override;
};

// Marks a shop from afar: on creation places a copy of "Misc/" + iconNameToSpawn at its own
// position, unrotated, as its child.
class ShopIconSpawner : public eng::Component {
   public:
    std::string iconNameToSpawn;

    void Awake() override;
};
