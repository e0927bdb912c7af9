/*
 * Turns the car's entry into and exit from a zone into a menu controller operation chosen by name;
 * both events pass through one filter and differ only in the name they hand it.
 */
#include "game/freeroam/InteractiveTrigger.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/core/TheManager.h"
#include "game/freeroam/MenuController.h"

void InteractiveTrigger::Dispatch(eng::Collider* other, const std::string& operation) {
    // An empty name leaves that side of the zone silent, so a zone may react to entry alone or
    // exit alone.
    if (operation.empty() || !other) return;
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!car) return;
    eng::Object& hit = other->GetObject();
    // The collider may sit on an object under the car rather than on the car itself, so both
    // count.
    if (&hit != car && !hit.IsChildOf(car)) return;
    // Going on here would run the operation twice for one crossing.
    if (car->GetComponentByName("CarCollision")) return;  // the car's own dispatcher calls it
    // Called before the next frame step, as a dispatched zone call is.
    TheManager::rig.menuController->InvokeZoneOperation(operation);
}

void InteractiveTrigger::OnTriggerEnter(eng::Collider* other) { Dispatch(other, voidEnterName); }

void InteractiveTrigger::OnTriggerExit(eng::Collider* other) { Dispatch(other, voidExitName); }

CARSHOP_COMPONENT(InteractiveTrigger) {
    t.Field("voidEnterName", &InteractiveTrigger::voidEnterName)
        .Field("voidExitName", &InteractiveTrigger::voidExitName);
}
