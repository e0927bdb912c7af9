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
// dark. The traffic obeys the manager, not the head: a head only shows the cycle. With no
// manager (a drive without traffic) the lights are off duty and flash amber.
class TrafficLight : public Component {
   public:
    Ref<TrafficManager> manager;  // empty: the scene's
    std::shared_ptr<Material> red, amber, green, dark;

    // The lamp lit now: 0 red, 1 amber, 2 green, -1 none (between flashes).
    int Lit() const { return lit; }
    // What the head shows the traffic; false while off duty.
    bool Shown(TrafficManager::Aspect* aspect) const;
    bool HasJunction() const { return found; }
    static constexpr float kFlashPeriod = 1.0f;  // s, off duty

    void Start() override;
    void Update() override;

   private:
    void Light(int lamp);
    Ref<MeshRenderer> lamps[3];
    int lit = -2;  // -2: not drawn yet
    bool found = false;
};

}  // namespace eng
