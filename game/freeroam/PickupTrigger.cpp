/*
 * Counts the player car's entries into a pickup volume and calls the operations bound to it, and
 * separately puts an icon under a shop object when its spawner awakes.
 */
#include "game/freeroam/PickupTrigger.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "game/core/TheManager.h"

void PickupTrigger::OnTriggerEnter(eng::Collider* other) {
    if (!other || !GetObject().ActiveInHierarchy()) return;
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!car) return;
    eng::Object& hit = other->GetObject();
    // The collider may belong to a part of the car, so the car object and its descendants both
    // count.
    if (&hit != car && !hit.IsChildOf(car)) return;
    ++taken;
    eng::InvokeAll(onCarEnter, eng::Value(&GetObject()));
}

void ShopIconSpawner::Awake() {
    auto icon = eng::LoadResource<eng::Template>("Misc/" + iconNameToSpawn);
    // A name with no template leaves the shop without an icon.
    if (!icon) return;
    eng::Object& self = GetObject();
    GetWorld().Instantiate(eng::Need(icon->Root(), "shop icon template root"), self.Position(), eng::Quat(), &self);
}

CARSHOP_COMPONENT(PickupTrigger) {
    t.Field("onCarEnter", &PickupTrigger::onCarEnter).Field("taken", &PickupTrigger::taken);
}
CARSHOP_COMPONENT(ShopIconSpawner) { t.Field("iconNameToSpawn", &ShopIconSpawner::iconNameToSpawn); }
