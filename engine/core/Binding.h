#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace eng {

class Object;

// A call bound in data (a button's click, a slider's change, a tween's end):
//   { "target": "@/Garage", "call": "MainGarageManager.BuyCar", "arg": 1 }
// "Type.Operation" calls that component of the target; a bare "Operation" is a message to
// every component of the target that has it.
struct Binding {
    Ref<Object> target;
    std::string call;
    Value arg;
    bool hasArg = false;

    // Runs the call inside the error boundary; `argOverride` replaces the bound argument
    // (a slider passes its value) when the binding has none.
    void Invoke(const Value& argOverride = {}) const;
};

void InvokeAll(const std::vector<Binding>& bindings, const Value& argOverride = {});

}  // namespace eng
