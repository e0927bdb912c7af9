/*
 * Resizes the map tiles on each update by their distance from the middle and tells the map list
 * which one is largest. The tiles belong to the MapListHost found in the world.
 */
#include "game/maps/MapParentSizeSetter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/maps/MapKeeper.h"
#include "game/maps/MapListHost.h"

// At distance 1, 2 / 1.25 is 1.6, so the scale is 0.625; from 1.25 outwards the clamp holds it at
// 1/1.8.
float MapParentSizeSetter::ScaleAt(float distance) {
    return 1 / std::clamp((std::fabs(distance) + 1) / 1.25f, 1.0f, 1.8f);
}

void MapParentSizeSetter::Update() {
    MapListHost& maps = eng::Need(GetWorld().FindComponent<MapListHost>(true), "map list for " + GetObject().Path());
    const auto& tiles = maps.MapTiles();
    const int count = static_cast<int>(tiles.size());
    if (count == 0) return;  // the list is built the first time it opens
    // No scale falls below 1/1.8, so the first tile beats this 0 and n ends on a real tile.
    p = 0;
    n = 0;
    for (i = 0; i < count; ++i) {
        eng::Object& tile = *eng::At(tiles, i);
        float s = ScaleAt(tile.Position().x / stripUnit);
        tile.SetLocalScale({s, s, s});
        // The first of equal largest scales wins.
        if (s > p) {
            p = s;
            n = i;
        }
    }
    maps.CentreMap(n);
}

CARSHOP_COMPONENT(MapParentSizeSetter) {
    t.Field("i", &MapParentSizeSetter::i).Field("p", &MapParentSizeSetter::p).Field("n", &MapParentSizeSetter::n);
}
