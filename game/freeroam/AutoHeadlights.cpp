#include "game/freeroam/AutoHeadlights.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/TheManager.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/MenuController.h"

void AutoHeadlights::Update() {
    eng::Sky* s = sky.Get();
    DrivePause* pause = drivePause.Get();
    // No car was built (a save without one goes back to the garage): nothing to light.
    if (!s || !pause || !pause->mc || !TheManager::rig.headLightsParent) return;
    if (!pause->GetObject().ActiveInHierarchy()) return;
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
