/*
 * Registers the components that pickups and props carry, and holds the little behaviour they have
 * of their own. Diamonds and items check the saved marks as they wake and destroy themselves if
 * already taken; those marks are written by MenuController's DiamondCollect and GeneralItem. The
 * rest push the car, loosen props or end an explosion's sphere.
 */
#include "game/freeroam/WorldPickups.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(DiamondProperties) { t.Field("diamondID", &DiamondProperties::diamondID); }
CARSHOP_COMPONENT(ItemProperties) {
    t.Field("itemType", &ItemProperties::itemType).Field("itemID", &ItemProperties::itemID);
}
CARSHOP_COMPONENT(DestructibleProp) {
    t.Field("objectToInstantiate", &DestructibleProp::objectToInstantiate)
        .Field("bountyPower", &DestructibleProp::bountyPower);
}
CARSHOP_COMPONENT(RestartCarPositions) { t.Field("restartPositions", &RestartCarPositions::restartPositions); }
CARSHOP_COMPONENT(LockedMapKeeper) { t.Field("mapName", &LockedMapKeeper::mapName); }
CARSHOP_COMPONENT(SpeedBooster) { t.Field("carRigidbody", &SpeedBooster::carRigidbody); }
CARSHOP_COMPONENT(propcollision) {}
CARSHOP_COMPONENT(bomsphere) {}

void DiamondProperties::Awake() {
    // The key must match the one DiamondCollect writes, piece by piece; a value other than 1, such
    // as 0, leaves the diamond in place.
    if (Prefs::GetInt(TheManager::player.currentPlayerName + "DiamondCollected" + diamondID) == 1)
        GetWorld().Destroy(&GetObject());
}

void ItemProperties::Awake() {
    if (Prefs::GetInt(TheManager::player.currentPlayerName + itemType + itemID) == 1) GetWorld().Destroy(&GetObject());
}

// The force is relative to the car, along its own z axis, and is applied again on every physics
// step while this component runs.
void SpeedBooster::FixedUpdate() { carRigidbody->AddRelativeForce({0, 0, 50000}); }

void propcollision::OnCollisionEnter(const eng::Collision& collision) {
    eng::Collider* hit = collision.collider.Get();
    if (!hit) return;
    eng::Object* other = &hit->GetObject();
    if (other->tag != "prop") return;
    // A prop that already has a body keeps it, so repeated hits do not add a second one.
    if (!other->GetComponent<eng::Rigidbody>()) other->AddComponent<eng::Rigidbody>();
}

void bomsphere::Update() { GetWorld().Destroy(&GetObject(), 0.5f); }
