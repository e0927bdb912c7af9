#pragma once
// Helpers of the scoring, trigger and market screens.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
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

// Members of the controller that belong to screens this build may not have (the challenges),
// looked up by name: without them their triggers and buttons do nothing instead of stopping.

inline bool HasOperation(const eng::Component& c, const char* operation) {
    return c.Type() && c.Type()->FindMethod(operation);
}
inline void CallIfPresent(eng::Component& c, const char* operation, const eng::Value& arg = {}) {
    if (HasOperation(c, operation)) c.CallMethod(operation, arg);
}
inline void SetIfPresent(eng::Component& c, const char* field, const eng::Value& value) {
    if (!c.Type()) return;
    if (const eng::FieldInfo* f = c.Type()->FindField(field)) f->set(c, value);
}
inline eng::Value GetIfPresent(const eng::Component& c, const char* field) {
    if (!c.Type()) return {};
    const eng::FieldInfo* f = c.Type()->FindField(field);
    return f ? f->get(c) : eng::Value{};
}
inline eng::Object* ObjectIfPresent(const eng::Component& c, const char* field) {
    return GetIfPresent(c, field).ToObject();
}
inline bool FlagIfPresent(const eng::Component& c, const char* field) {
    eng::Value v = GetIfPresent(c, field);
    return !v.IsNone() && v.ToBool();
}

}  // namespace freeroam
