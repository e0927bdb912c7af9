/*
 * Restores normal time speed when an arena scene wakes, then has CarAssembly build the driving car
 * at carPosition.
 */
#include "game/car/ArenaManager.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/car/CarAssembly.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(ArenaManager) { t.Field("carPosition", &ArenaManager::carPosition); }

void ArenaManager::Awake() {
    eng::Time::SetTimeScale(1);
    CarAssembly::CreateCarForGamePlay(&*carPosition);
}
