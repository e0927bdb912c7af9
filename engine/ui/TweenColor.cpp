/*
 * Tints the widget on the tween's object, replacing its whole colour at each step; without a
 * widget nothing happens.
 */
#include "engine/ui/TweenColor.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Widget.h"

namespace eng {

void TweenColor::Apply(float e) {
    if (auto w = GetObject().GetComponent<Widget>()) w->color = Between(from, to, e);
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(TweenColor) { t.Base<UITween>().Field("from", &TweenColor::from).Field("to", &TweenColor::to); }
