#include "game/core/TheManager.h"

#include "engine/core/World.h"
#include "game/core/Prefs.h"

void TheManager::ResetForTests() { state = TheManagerState{}; }

int TheManager::currentGraphicsLevel() { return Prefs::GetInt("CurrentGraphicsLevel"); }

int TheManager::currentGearShiftingType() { return Prefs::GetInt(currentPlayerName + "CurrentGearShiftingType"); }

bool TheManager::shouldRewardedVideoEnabled() {
    // In double, so that any clock above 0 counts as past the cool-down of the first run.
    return eng::Time::GameTime() - static_cast<double>(lastWatchedRewarded) > 1800.0;
}
