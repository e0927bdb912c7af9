/*
 * Drives the object's local rotation by blending Euler angles as plain numbers, without seeking
 * the shorter way round.
 */
#include "engine/ui/TweenRotation.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {

void TweenRotation::Apply(float e) { GetObject().SetLocalEulerAngles(Between(from, to, e)); }

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(TweenRotation) {
    t.Base<UITween>().Field("from", &TweenRotation::from).Field("to", &TweenRotation::to);
}
