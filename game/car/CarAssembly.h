#pragma once
#include <string>

#include "game/core/TheManager.h"

namespace eng {
class Object;
}

// Builds the player's car from its template and the save: the driving car for the road, the
// showroom car for the garage, with its wheels, parts, lights and camera rig. What it builds is
// kept in TheManager::rig.
class CarAssembly {
   public:
    CarAssembly() = delete;

    static void CreateCarForGamePlay(eng::Object* carPrefabPosition);
    static void CreateCarForMenu(eng::Object* carPartsPosition, bool getCar);
    static void InstantiateVehicleCamera();
    static void InstantiateCarPrefab(eng::Object* carPosition);
    static void InstantiateCarPartsSimple(eng::Object* simplePartPosition);
    static void InstantiateBodyParts(bool menu);
    // Rim scale of a tyre-size step: "010" 1.21 down to "070" 0.75; any other ID 1.
    static float CurrentRimSize(const std::string& tireSizeID);
};
