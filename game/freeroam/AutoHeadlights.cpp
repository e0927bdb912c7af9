#include "game/freeroam/AutoHeadlights.h"

#include "engine/core/Reflection.h"
#include "game/freeroam/DrivePause.h"

void AutoHeadlights::Update() {
    eng::Sky* s = sky.Get();
    DrivePause* pause = drivePause.Get();
    if (!s || !pause) return;
    const int night = s->IsDay() ? 0 : 1;
    if (night == lastNight) return;
    lastNight = night;
    if (night)
        pause->EnableHeadLights();
    else
        pause->DisableHeadLights();
}

CARSHOP_COMPONENT(AutoHeadlights) {
    t.Field("drivePause", &AutoHeadlights::drivePause).Field("sky", &AutoHeadlights::sky);
}
