#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/traffic/TrafficManager.h"

namespace eng {

class Material;
class MeshRenderer;

// A lamp head of a traffic light: it faces the traffic it stops and lights the lamp of the
// aspect the manager's cycle shows that traffic (children "Red", "Amber" and "Green"), the others
// dark. The traffic obeys the manager, not the head: a head only shows the cycle.
class TrafficLight : public Component {
   public:
    Ref<TrafficManager> manager;  // empty: the scene's
    std::shared_ptr<Material> red, amber, green, dark;

    // What the head shows now (green until it has found its junction).
    TrafficManager::Aspect Shown() const { return shown; }
    bool HasJunction() const { return found; }

    void Start() override;
    void Update() override;

   private:
    void Show(TrafficManager::Aspect aspect);
    Ref<MeshRenderer> lamps[3];
    TrafficManager::Aspect shown = TrafficManager::Aspect::Green;
    bool found = false;
    bool drawn = false;
};

}  // namespace eng
