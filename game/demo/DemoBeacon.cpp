/*
 * A single routine, begun in Start, waits, lights the lamp and then alternates the glow between
 * full and dimmed.
 */
#include "game/demo/DemoBeacon.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

CARSHOP_COMPONENT(DemoBeacon) {
    t.Field("delay", &DemoBeacon::delay)
        .Field("pulseSeconds", &DemoBeacon::pulseSeconds)
        .Field("lamp", &DemoBeacon::lamp)
        .Field("glow", &DemoBeacon::glow)
        .Field("pulses", &DemoBeacon::pulses);
}

void DemoBeacon::Start() { StartRoutine(LightUp()); }

eng::Routine DemoBeacon::LightUp() {
    co_await eng::WaitSeconds{delay};
    lamp->SetActive(true);
    // The store is optional: without one the lamp still lights.
    if (auto* store = eng::World::Current().Store()) store->SetInt("DemoBeaconLit", 1);
    // Dimming works from this first reading, so it does not accumulate: 2.0 drops to 0.6, then
    // returns to 2.0.
    float bright = glow ? glow->intensity : 1.0f;
    // Ends with the beacon's object, like every routine.
    while (true) {
        co_await eng::WaitSeconds{pulseSeconds};
        ++pulses;
        if (glow) glow->intensity = pulses % 2 ? bright * 0.3f : bright;
    }
}
