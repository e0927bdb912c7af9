#pragma once
#include "engine/core/Object.h"
#include "engine/ui/UITween.h"

namespace pausemenu {
// Plays the object's fade (its TweenAlpha) again from the start; an object without one just shows.
inline void RestartFade(eng::Object& o) {
    if (auto* t = dynamic_cast<eng::UITween*>(o.GetComponentByName("TweenAlpha"))) t->Restart();
}
}  // namespace pausemenu
