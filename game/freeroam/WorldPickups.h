#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Rigidbody;
class Template;
}  // namespace eng

// The small components world objects carry for the car's trigger handler (CarCollision).

// A diamond pickup; once taken it is gone from every later drive.
class DiamondProperties : public eng::Component {
   public:
    std::string diamondID;
    void Awake() override;
};

// A collectible item ("CollectibleMap" pieces among them); once taken it is gone for good.
class ItemProperties : public eng::Component {
   public:
    std::string itemType;
    std::string itemID;
    void Awake() override;
};

// Breaks into `objectToInstantiate` when the car drives through it.
class DestructibleProp : public eng::Component {
   public:
    std::shared_ptr<eng::Template> objectToInstantiate;
    int bountyPower = 0;
};

// Where a restart zone may put a fallen car back.
class RestartCarPositions : public eng::Component {
   public:
    std::vector<eng::Ref<eng::Object>> restartPositions;
};

// A barrier at the edge of what the player may drive to.
class LockedMapKeeper : public eng::Component {
   public:
    std::string mapName;
};

// The push of a boost pad, alive while the car is on the pad.
class SpeedBooster : public eng::Component {
   public:
    eng::Ref<eng::Rigidbody> carRigidbody;
    void FixedUpdate() override;
};

// Loose props ("prop" tag) it hits become physical.
class propcollision : public eng::Component {
   public:
    void OnCollisionEnter(const eng::Collision& collision) override;
};

// An explosion's shock sphere: lives about half a second.
class bomsphere : public eng::Component {
   public:
    void Update() override;
};
