/*
 * Has TheManager create the menu car as soon as this component awakes, so carPosition must be
 * assigned by then. ApplyPerformanceChanges is also registered, making it reachable by name.
 */
#include "game/car/PerformanceManager.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(PerformanceManager) {
    t.Field("car", &PerformanceManager::car)
        .Field("carPosition", &PerformanceManager::carPosition)
        .Field("currentPartsName", &PerformanceManager::currentPartsName)
        .Method("ApplyPerformanceChanges", &PerformanceManager::ApplyPerformanceChanges);
}

void PerformanceManager::Awake() { TheManager::CreateCarForMenu(&*carPosition, true); }
