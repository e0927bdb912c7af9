#pragma once

// After every change of TheManager::driftMode: the car's four wheels take the drift curves or
// their own again. Nothing happens without a live car.
void RefreshWheelFriction();
