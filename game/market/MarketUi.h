#pragma once
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

// The few things the market does to its panels: show, hide, fade and restart a preset tween.
// A missing object or tween stops the calling operation with a line naming it.
namespace market {

inline void Show(const eng::Ref<eng::Object>& o) { o->SetActive(true); }
inline void Hide(const eng::Ref<eng::Object>& o) { o->SetActive(false); }

// A panel's alpha, or the colour alpha of the widget when the object has no panel.
inline void SetAlpha(eng::Object& o, float alpha) {
    if (auto* p = o.GetComponent<eng::Panel>())
        p->alpha = alpha;
    else
        eng::Need(o.GetComponent<eng::Widget>(), "widget on " + o.Path()).color.a = alpha;
}

// Plays the object's preset tween of type T from its beginning.
template <class T>
void Restart(const eng::Ref<eng::Object>& o) {
    eng::Need(o->GetComponent<T>(), eng::DemangledName(typeid(T)) + " on " + o->Path()).Restart();
}

inline void SetText(const eng::Ref<eng::Label>& label, std::string text) { label->SetText(std::move(text)); }

}  // namespace market
