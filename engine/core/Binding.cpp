/*
 * Runs calls bound in data by looking up the component and its registered method by name. A
 * missing target, component or method is logged and ends that binding alone, so InvokeAll goes on
 * to the next one.
 */
#include "engine/core/Binding.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

void Binding::Invoke(const Value& argOverride) const {
    Object* o = target.Get();
    if (!o) {
        Log::Error("binding " + call + " stopped: its target is missing");
        return;
    }
    const Value& a = hasArg ? arg : argOverride;
    auto dot = call.find('.');
    if (dot == std::string::npos) {
        o->SendMessage(call, a, true);
        return;
    }
    // Splits at the first dot: "MainGarageManager.BuyCar" gives the type MainGarageManager and the
    // method BuyCar.
    std::string type = call.substr(0, dot), method = call.substr(dot + 1);
    Component* c = o->GetComponentByName(type);
    if (!c) {
        Log::Error("binding " + call + " stopped: " + o->Path() + " has no " + type);
        return;
    }
    const MethodInfo* m = c->Type() ? c->Type()->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("binding " + call + " stopped: " + type + " has no operation " + method);
        return;
    }
    // Guard logs an exception from the method instead of letting it reach the caller.
    Guard(c, m->name.c_str(), [&] { m->invoke(*c, a); });
}

void InvokeAll(const std::vector<Binding>& bindings, const Value& argOverride) {
    // Copy: a call may replace the list it came from.
    auto copy = bindings;
    for (auto& b : copy) b.Invoke(argOverride);
}

}  // namespace eng
