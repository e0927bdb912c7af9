#include "game/maps/MapButton.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/maps/MapKeeper.h"
#include "game/maps/MapListHost.h"

void MapButton::OnClick() {
    MapListHost& maps = eng::Need(GetWorld().FindComponent<MapListHost>(), "map list for " + GetObject().Path());
    // Only the tile in the middle is bought; a click on a side tile does nothing.
    if (eng::At(maps.MapTiles(), maps.CentredMap()) != &GetObject()) return;
    maps.AskUnlock(eng::Need(GetObject().GetComponent<MapKeeper>(), "map keeper on the tile").mapPrice);
}

CARSHOP_COMPONENT(MapButton) { t.Method("OnClick", &MapButton::OnClick); }
