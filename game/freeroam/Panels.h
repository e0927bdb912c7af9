#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// Small helpers every free-roam screen uses on its scene objects. A missing object stops the
// operation with an engine error line naming what was missing, as any use of an empty reference.
namespace freeroam {

inline void Show(const eng::Ref<eng::Object>& o) { o->SetActive(true); }
inline void Hide(const eng::Ref<eng::Object>& o) { o->SetActive(false); }
inline void SetShown(const eng::Ref<eng::Object>& o, bool shown) { o->SetActive(shown); }
// For objects of another screen that a scene may leave out (the pause menu's forms, its reset button).
inline void SetShownIfAny(const eng::Ref<eng::Object>& o, bool shown) {
    if (eng::Object* p = o.Get()) p->SetActive(shown);
}
// "Shown" is active in the scene: itself and every parent.
inline bool IsShown(const eng::Ref<eng::Object>& o) { return o && o->ActiveInHierarchy(); }

// Enables the object's UI tween of that type ("TweenAlpha", "TweenPosition", ...) and plays it
// again from its beginning.
void RestartTween(eng::Object& o, const std::string& tweenType);

}  // namespace freeroam
