/*
 * Drives the object's local scale from the tween's progress, replacing all three axes at each
 * step.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {

void TweenScale::Apply(float e) { GetObject().SetLocalScale(Between(from, to, e)); }

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(TweenScale) { t.Base<UITween>().Field("from", &TweenScale::from).Field("to", &TweenScale::to); }
