#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class TrafficManager;

// Makes its object the centre of the traffic ring: the game parents it to the player car.
// Without one, no traffic car exists.
class TrafficSpawner : public Component {
   public:
    Ref<TrafficManager> manager;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

   private:
    void Attach();
};

}  // namespace eng
