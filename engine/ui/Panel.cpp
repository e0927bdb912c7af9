/*
 * Works out opacity by walking from an object up through its parents; nothing is cached, so a
 * changed alpha counts at the next call.
 */
#include "engine/ui/Panel.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Widget.h"

namespace eng {

float PanelAlpha(const Object& object) {
    float a = 1;
    for (const Object* o = &object; o; o = o->Parent())
        for (Panel* p : o->GetComponents<Panel>())
            if (p->Enabled()) a *= p->alpha;
    return a;
}

float EffectiveAlpha(const Object& object) {
    float a = PanelAlpha(object);
    // Panels at 0.5 and 0.5 above a widget of alpha 0.8 give 0.2.
    if (auto w = object.GetComponent<Widget>()) a *= w->color.a;
    return a;
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(Panel) { t.Field("alpha", &Panel::alpha).Method("SetAlpha", &Panel::SetAlpha); }
