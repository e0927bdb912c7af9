#include "game/maps/MapButton.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/garage/MainGarageManager.h"
#include "game/maps/MapKeeper.h"

void MapButton::OnClick() {
    MainGarageManager& garage = *mgm;
    // Only the tile in the middle is bought; a click on a side tile does nothing.
    if (eng::At(garage.mapParents, garage.currentMapArrayNo) != &GetObject()) return;
    garage.currentPrice = eng::Need(GetObject().GetComponent<MapKeeper>(), "map keeper on the tile").mapPrice;
    garage.UnlockMap();
}

CARSHOP_COMPONENT(MapButton) { t.Field("mgm", &MapButton::mgm).Method("OnClick", &MapButton::OnClick); }
