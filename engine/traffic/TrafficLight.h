#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/traffic/TrafficManager.h"

namespace eng {

class Object;

// A lamp head of a traffic light: it faces the traffic it stops and shows the lit lamp of the
// aspect the manager's cycle shows that traffic (children "Red", "Amber" and "Green"), the others
// hidden, so that the dark lenses behind them show. The traffic obeys the manager, not the head: a head only shows the
// cycle. With no manager (a drive without traffic) the lights are off duty and flash amber.
class TrafficLight : public Component {
   public:
    Ref<TrafficManager> manager;  // empty: the scene's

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
    Ref<Object> lamps[3];
    int lit = -2;  // -2: not drawn yet
    bool found = false;
};

}  // namespace eng
