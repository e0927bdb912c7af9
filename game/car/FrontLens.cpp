#include "game/car/FrontLens.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderers.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(FrontLens) {
    t.Field("lf", &FrontLens::lf).Field("sb", &FrontLens::sb).Field("distance", &FrontLens::distance);
}

void FrontLens::Update() {
    // Nothing to measure from until a car has handed over its pivot and a camera is known.
    eng::Object* from = TheManager::rig.cameraPosition.Get();
    if (!TheManager::rig.frontLensPivot || !from) return;
    distance = eng::Distance(from->Position(), TheManager::rig.frontLensPivot->Position());
    lf->brightness =
        eng::Clamp(sb - distance * distance / 70.0f, 0.0f, sb) * TheManager::materials.currentHeadLensFlareStrenght;
}
