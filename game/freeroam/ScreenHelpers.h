#pragma once
// Helpers of the scoring, trigger and market screens.
#include "engine/core/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace freeroam {

// A panel's alpha where the object has one (its fades drive that), else its widget's.
inline void SetAlpha(eng::Object& o, float alpha) {
    if (auto* panel = o.GetComponent<eng::Panel>())
        panel->SetAlpha(alpha);
    else if (auto* w = o.GetComponent<eng::Widget>())
        w->SetAlpha(alpha);
}

}  // namespace freeroam
