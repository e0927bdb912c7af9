/*
 * Sends the player from a road shop into the garage and opens the wanted screen there. Awake marks
 * the object to survive scene changes, names the garage as the target and loads the loader scene.
 * Update then waits for the garage, opens cars or upgrades as garageOperation says, and destroys
 * the object.
 */
#include "game/freeroam/ShopEntrance.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"

CARSHOP_COMPONENT(ShopEntrance) { t.Field("garageOperation", &ShopEntrance::garageOperation); }

void ShopEntrance::Awake() {
    GetWorld().DontDestroyOnLoad(&GetObject());
    TheManager::flow.sceneNameToLoad = "MainGarage";
    GetWorld().LoadScene("SceneLoader");
}

void ShopEntrance::Update() {
    eng::World& world = GetWorld();
    if (world.ActiveSceneName() != "MainGarage") return;
    // The garage opens its first menu when it starts; the shop's screen comes after that.
    if (++garageFrames < 3) return;
    if (MainGarageManager* garage = world.FindComponent<MainGarageManager>()) {
        if (garageOperation == ShopScreen::OpenCars) garage->showroom->OpenCars();
        if (garageOperation == ShopScreen::OpenUpgrade) garage->upgrades->OpenUpgrade();
    }
    world.Destroy(&GetObject());
}
