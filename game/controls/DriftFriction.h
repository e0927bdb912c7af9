#pragma once
#include "game/core/TheManager.h"

// After every change of TheManager::player.driftMode: the car's four wheels take the drift curves or
// their own again. Nothing happens without a live car.
void RefreshWheelFriction();
