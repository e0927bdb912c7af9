#include "game/garage/GarageCall.h"

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/garage/MainGarageManager.h"

CARSHOP_COMPONENT(GarageCall) { t.Field("method", &GarageCall::method).Method("Call", &GarageCall::Call); }

void GarageCall::Call() {
    MainGarageManager& garage =
        eng::Need(GetWorld().FindComponent<MainGarageManager>(), "garage controller in the open scene for " + method);
    // The controller and its screens share one object; the one that has the operation answers.
    for (const auto& c : garage.GetObject().Components())
        if (c->CallMethod(method)) return;
    eng::ThrowMissing("the garage has no operation " + method);
}
