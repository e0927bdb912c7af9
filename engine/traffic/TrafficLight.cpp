/*
 * Asks the manager for the aspect at the head's place and lights one lamp for it, or flashes when
 * no signal answers. Update picks the lamp and Light switches the objects, only on a change.
 */
#include "engine/traffic/TrafficLight.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

CARSHOP_COMPONENT(TrafficLight) { t.Field("manager", &TrafficLight::manager); }

void TrafficLight::Start() {
    if (!manager) manager = GetWorld().FindComponent<TrafficManager>();
    const char* names[3] = {"Red", "Amber", "Green"};
    for (int k = 0; k < 3; ++k) lamps[k] = GetObject().FindChild(names[k]);
    // No wanted lamp equals the initial -2, so this first call sets all three.
    Update();
}

void TrafficLight::Update() {
    TrafficManager* m = manager.Get();
    TrafficManager::Aspect a = TrafficManager::Aspect::Green;
    // The head faces the oncoming cars: they drive against its forward.
    found = m && m->SignalAt(GetObject().Position(), GetObject().Forward() * -1.0f, &a);
    int want = a == TrafficManager::Aspect::Red ? 0 : a == TrafficManager::Aspect::Amber ? 1 : 2;
    // Amber for the first half of the period, dark for the second: 3.7 s leaves 0.7, so dark.
    if (!found) want = std::fmod(Time::GameTime(), double{kFlashPeriod}) < kFlashPeriod / 2 ? 1 : -1;
    if (want != lit) Light(want);
}

bool TrafficLight::Shown(TrafficManager::Aspect* aspect) const {
    if (!found || lit < 0) return false;
    if (aspect)
        *aspect = lit == 0   ? TrafficManager::Aspect::Red
                  : lit == 1 ? TrafficManager::Aspect::Amber
                             : TrafficManager::Aspect::Green;
    return true;
}

void TrafficLight::Light(int lamp) {
    lit = lamp;
    for (int k = 0; k < 3; ++k)
        if (Object* o = lamps[k].Get()) o->SetActive(k == lamp);
}

}  // namespace eng
