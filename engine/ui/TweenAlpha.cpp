/*
 * Fades an object by writing the blended alpha at each applied step.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace eng {

void TweenAlpha::Apply(float e) {
    float a = Between(from, to, e);
    // The panel comes first; when there is one, the widget's own alpha stays untouched.
    if (auto p = GetObject().GetComponent<Panel>())
        p->alpha = a;
    else if (auto w = GetObject().GetComponent<Widget>())
        w->color.a = a;
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(TweenAlpha) { t.Base<UITween>().Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to); }
