#pragma once
#include "game/core/TheManager.h"

// The live car's shared materials, paint and lights (TheManager::materials), and its sounds.
class CarPaint {
   public:
    CarPaint() = delete;

    static void GetMaterials();
    static void SetPartColors();
    static void SetBrakeMaterial(float emmissive);
    static void SetActiveLensFlares(bool active);
    static void EnableCarSounds(bool enabledSources);
};
