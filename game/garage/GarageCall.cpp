/*
 * Forwards a control's call to the garage controller by operation name. The controller is looked
 * up on each call, and a missing controller or unknown name raises an error.
 */
#include "game/garage/GarageCall.h"

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/garage/MainGarageManager.h"

CARSHOP_COMPONENT(GarageCall) { t.Field("method", &GarageCall::method).Method("Call", &GarageCall::Call); }

void GarageCall::Call() {
    MainGarageManager& garage =
        eng::Need(GetWorld().FindComponent<MainGarageManager>(), "garage controller in the open scene for " + method);
    if (!garage.CallMethod(method)) eng::ThrowMissing("the garage controller has no operation " + method);
}
