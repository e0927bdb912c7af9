// How level points are weighted by the car, and how prices grow with the car's level.
#include "engine/math/Rounding.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

float TheManager::currentCarPointMultiplier() {
    return Prefs::GetFloat(car.currentCarID + "CurrentCarPointMultiplier");
}

float TheManager::currentCarAttraction() { return Prefs::GetFloat(car.currentCarID + "CurrentCarAttraction"); }

float TheManager::currentLevelPointMultiplier() {
    // Attraction is a percentage bonus: multiplier 1.5 with attraction 20 gives 1.5 * 1.2 = 1.8. A
    // car without a saved multiplier reads 0 and earns no points.
    return currentCarPointMultiplier() * ((currentCarAttraction() + 100.0f) / 100.0f);
}

void TheManager::AddLevelPoints(float levelPoint) {
    const float weighted = currentLevelPointMultiplier() * levelPoint;
    Prefs::AddInt(player.currentPlayerName + "LevelPoint", eng::RoundToEvenInt(weighted));
}

// The price grows with the square of the level: 100 at level 3 becomes 9 * 100 * 4 = 3600, and
// level 0 gives 0.
int TheManager::partPrice(int price) {
    const float level = static_cast<float>(car.currentCarLevel);
    float p = level * level;
    p *= static_cast<float>(price);
    p *= 4.0f;
    return eng::RoundToEvenInt(p);
}

// Linear in the level: 200 at level 3 costs 600.
int TheManager::paintPrice(int price) { return eng::SatMul(price, car.currentCarLevel); }

int TheManager::currentEventLevel() { return Prefs::GetInt("CurrentEventLevel"); }
