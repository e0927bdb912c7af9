/*
 * Each update turns the distance between the shared camera position and rear pivot into a flare
 * brightness, which stays as it was while either is absent.
 */
#include "game/car/RearLensFlare.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderers.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(RearLensFlare) {
    t.Field("lf", &RearLensFlare::lf).Field("sb", &RearLensFlare::sb).Field("distance", &RearLensFlare::distance);
}

void RearLensFlare::Update() {
    eng::Object* from = TheManager::rig.cameraPosition.Get();
    if (!TheManager::rig.rearLensPivot || !from) return;
    distance = eng::Distance(from->Position(), TheManager::rig.rearLensPivot->Position());
    // With sb 1, a distance of 5 gives 1 - 25/70, about 0.64; from about 8.4 on it is 0.
    lf->brightness = eng::Clamp(sb - distance * distance / 70.0f, 0.0f, sb);
}
