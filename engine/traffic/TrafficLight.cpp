#include "engine/traffic/TrafficLight.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"

namespace eng {

CARSHOP_COMPONENT(TrafficLight) {
    t.Field("manager", &TrafficLight::manager)
        .Field("red", &TrafficLight::red)
        .Field("amber", &TrafficLight::amber)
        .Field("green", &TrafficLight::green)
        .Field("dark", &TrafficLight::dark);
}

void TrafficLight::Start() {
    if (!manager) manager = GetWorld().FindComponent<TrafficManager>();
    const char* names[3] = {"Red", "Amber", "Green"};
    for (int k = 0; k < 3; ++k)
        if (Object* o = GetObject().FindChild(names[k])) lamps[k] = o->GetComponent<MeshRenderer>();
    Update();
}

void TrafficLight::Update() {
    TrafficManager* m = manager.Get();
    TrafficManager::Aspect a = TrafficManager::Aspect::Green;
    // The head faces the oncoming cars: they drive against its forward.
    found = m && m->SignalAt(GetObject().Position(), GetObject().Forward() * -1.0f, &a);
    if (!drawn || a != shown) Show(a);
}

void TrafficLight::Show(TrafficManager::Aspect aspect) {
    shown = aspect;
    drawn = true;
    const std::shared_ptr<Material>* lit[3] = {&red, &amber, &green};
    TrafficManager::Aspect of[3] = {TrafficManager::Aspect::Red, TrafficManager::Aspect::Amber,
                                    TrafficManager::Aspect::Green};
    for (int k = 0; k < 3; ++k)
        if (MeshRenderer* r = lamps[k].Get()) {
            const std::shared_ptr<Material>& want = of[k] == aspect ? *lit[k] : dark;
            if (want && r->material() != want) r->SetMaterial(want);
        }
}

}  // namespace eng
