/*
 * Turns the player's car touching a trigger into a single scene change: the trigger callback
 * decides whose collider it is, and Enter latches before opening the scene.
 */
#include "game/race/RaceEntrance.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/flow/SceneFlow.h"

using namespace eng;

CARSHOP_COMPONENT(RaceEntrance) {
    t.Field("sceneName", &RaceEntrance::sceneName)
        .Field("used", &RaceEntrance::used)
        .Method("Enter", &RaceEntrance::Enter);
}

void RaceEntrance::OnTriggerEnter(Collider* other) {
    if (!other) return;
    Object& o = other->GetObject();
    bool playerCar = o.GetComponentInParent<VehicleController>() != nullptr;
    // A collider may sit on a child part of the car, so the tag is sought from the object itself
    // up through its parents.
    for (const Object* p = &o; p && !playerCar; p = p->Parent()) playerCar = p->tag == "Player";
    if (playerCar) Enter();
}

void RaceEntrance::Enter() {
    // One scene change, however many of the car's colliders cross the gate in that frame.
    if (used) return;
    used = true;
    Time::SetTimeScale(1);
    SceneLoaderManager::Open(sceneName);
}
