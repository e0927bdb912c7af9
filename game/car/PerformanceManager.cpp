/*
 * Hands carPosition to CarAssembly as soon as the component wakes, so the scene must have
 * carPosition assigned by then; the fields are registered by name for reflection.
 */
#include "game/car/PerformanceManager.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/car/CarAssembly.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(PerformanceManager) {
    t.Field("car", &PerformanceManager::car)
        .Field("carPosition", &PerformanceManager::carPosition)
        .Field("currentPartsName", &PerformanceManager::currentPartsName)
        .Method("ApplyPerformanceChanges", &PerformanceManager::ApplyPerformanceChanges);
}

void PerformanceManager::Awake() { CarAssembly::CreateCarForMenu(&*carPosition, true); }
