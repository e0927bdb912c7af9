/*
 * Collects the tagged lamps below the object once at start, then switches them together whenever
 * the sky turns between day and night.
 */
#include "game/props/NightLamps.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderers.h"

CARSHOP_COMPONENT(NightLamps) {}

namespace {

void Gather(eng::Object& o, std::vector<eng::Ref<eng::Object>>& out) {
    for (auto& child : o.Children()) {
        if (child->tag == "no") out.emplace_back(child.get());
        Gather(*child, out);
    }
}

}  // namespace

void NightLamps::Start() {
    lamps.clear();
    Gather(GetObject(), lamps);
    Update();
}

void NightLamps::Update() {
    const eng::Sky* sky = eng::Sky::Current();
    const int night = sky && !sky->IsDay() ? 1 : 0;
    // lit starts at -1, matching neither state, so the first pass sets the lamps.
    if (night == lit) return;
    lit = night;
    for (auto& l : lamps)
        if (eng::Object* o = l.Get()) o->SetActive(night == 1);
}
