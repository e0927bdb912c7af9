/*
 * Keeps the market's object alive across scene loads from Awake on.
 */
#include "game/market/MarketParent.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

void MarketParent::Awake() { GetWorld().DontDestroyOnLoad(&GetObject()); }

CARSHOP_COMPONENT(MarketParent) {}
