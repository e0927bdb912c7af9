/*
 * The saved click count decides where the platter stands: Start sets the yaw from it, and
 * Increment raises it, stores it and tweens to the yaw it implies. Yaws are counted from startYaw,
 * so Start has to capture that before any turn.
 */
#include "game/demo/DemoCounter.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/TweenService.h"

CARSHOP_COMPONENT(DemoCounter) {
    t.Field("storeKey", &DemoCounter::storeKey)
        .Field("countLabel", &DemoCounter::countLabel)
        .Field("hintLabel", &DemoCounter::hintLabel)
        .Field("platter", &DemoCounter::platter)
        .Field("turnSeconds", &DemoCounter::turnSeconds)
        .Field("turnEasing", &DemoCounter::turnEasing)
        .Field("turnsDone", &DemoCounter::turnsDone)
        .Method("Increment", &DemoCounter::Increment)
        .Method("TitleShown", &DemoCounter::TitleShown);
}

namespace {
eng::SettingsStore& Save() { return eng::Need(eng::World::Current().Store(), "save (no store is open)"); }
}  // namespace

void DemoCounter::Start() {
    // Read before the platter is moved below: with a scene yaw of 10 and 3 saved clicks it is then
    // set to 280.
    startYaw = platter->LocalEulerAngles().y;
    int clicks = Save().GetInt(storeKey);
    platter->SetLocalEulerAngles({0, startYaw + 90.0f * clicks, 0});
    ShowCount(clicks);
}

void DemoCounter::Update() {
    if (eng::Input::GetKeyDown("space")) Increment();
}

void DemoCounter::Increment() {
    // Read-modify-write of the saved value at the moment of change; nothing is cached.
    int clicks = Save().GetInt(storeKey) + 1;
    Save().SetInt(storeKey, clicks);
    ShowCount(clicks);
    eng::TweenOptions options;
    options.local = true;
    // The turn outlasts this call, so the callback holds a Ref and checks it before touching the
    // component.
    eng::Ref<DemoCounter> self(this);
    options.onComplete = [self] {
        if (DemoCounter* c = self.Get()) {
            ++c->turnsDone;
            Save().SetInt("DemoTurnsDone", Save().GetInt("DemoTurnsDone") + 1);
        }
    };
    // The target comes from the total, not the present angle, so a click in mid-turn still ends on
    // a whole quarter.
    eng::TweenService::RotateTo(&*platter, {0, startYaw + 90.0f * clicks, 0}, turnSeconds, turnEasing, options);
}

void DemoCounter::TitleShown() {
    if (hintLabel) hintLabel->SetText("Click the button to turn the car");
}

void DemoCounter::ShowCount(int clicks) { countLabel->SetText("Turns: " + std::to_string(clicks)); }
