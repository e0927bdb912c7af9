/*
 * Drives the object's local position from the tween's progress, overwriting all three axes at each
 * applied step.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {

void TweenPosition::Apply(float e) { GetObject().SetLocalPosition(Between(from, to, e)); }

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(TweenPosition) {
    t.Base<UITween>().Field("from", &TweenPosition::from).Field("to", &TweenPosition::to);
}
