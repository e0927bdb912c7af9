/*
 * Keeps a number within a range and maps it to and from a place along the track. Input from code
 * or the pointer goes through Fit before it is stored, then UpdateVisuals pushes the result to the
 * fill and thumb. Listeners run last, so they find the value and visuals already up to date.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace eng {

// Sorting the bounds lets minValue be the larger one, and NaN falls back to the lower bound.
float Slider::Fit(float v) const {
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    SetValueWithoutNotify(v);
    InvokeAll(onValueChanged, Value(value));
}

void Slider::SetValueWithoutNotify(float v) {
    value = Fit(v);
    UpdateVisuals();
}

// An empty range reads as 0 rather than dividing by zero. A reversed range works too: from 10 to
// 0, the value 2.5 gives -7.5 / -10 = 0.75.
float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

void Slider::SetFromScreenPoint(Vec2 screen) {
    if (!interactable) return;
    Widget* track = GetObject().GetComponent<Widget>();
    UIRoot* root = track ? track->Root() : nullptr;
    if (!root) return;
    // r is in the track's own space, so r.x is the left edge. With r.x -100, width 200 and p.x 50,
    // t is 0.75, or 0.25 right to left.
    UIRect r = track->LocalRect();
    Vec3 p = GetObject().InverseTransformPoint(root->ScreenToWorld(screen));
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0;
            break;
    }
    float before = value;
    SetValueWithoutNotify(Lerp(minValue, maxValue, Clamp01(t)));
    // The comparison is made after fitting, so dragging within one whole-number step does not
    // notify.
    if (value != before) InvokeAll(onValueChanged, Value(value));
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    // The fill gets the unflipped amount, as its side of growth comes from the sprite's own
    // fillOrigin.
    if (Sprite* s = fill.Get()) s->fillAmount = t;
    if (Widget* w = thumb.Get()) {
        bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
        float along =
            (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) ? 1 - t : t;
        // Equal anchors leave no span on this axis, so the thumb keeps its own size there.
        if (horizontal)
            w->anchorMin.x = w->anchorMax.x = along;
        else
            w->anchorMin.y = w->anchorMax.y = along;
    }
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(Slider) {
    t.Field("value", &Slider::value)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fill", &Slider::fill)
        .Field("thumb", &Slider::thumb)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}
