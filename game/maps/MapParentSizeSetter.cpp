/*
 * Each update scales the garage's map tiles by their distance from the middle and stores the index
 * of the largest as the garage's current map, from which the next button and the arrows are then
 * set.
 */
#include "game/maps/MapParentSizeSetter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/garage/MainGarageManager.h"
#include "game/maps/MapKeeper.h"

float MapParentSizeSetter::ScaleAt(float distance) {
    // The clamp holds the divisor between 1 and 1.8. A distance of 1 gives 2 / 1.25 = 1.6, so a
    // scale of 0.625.
    return 1 / std::clamp((std::fabs(distance) + 1) / 1.25f, 1.0f, 1.8f);
}

void MapParentSizeSetter::Update() {
    if (!mgm) mgm = GetWorld().FindComponent<MainGarageManager>(true);
    MainGarageManager& garage = *mgm;
    const int count = static_cast<int>(garage.mapParents.size());
    if (count == 0) return;  // the list is built the first time it opens
    p = 0;
    n = 0;
    for (i = 0; i < count; ++i) {
        eng::Object& tile = *eng::At(garage.mapParents, i);
        float s = ScaleAt(tile.Position().x / stripUnit);
        tile.SetLocalScale({s, s, s});
        // The first of equal largest scales wins.
        if (s > p) {
            p = s;
            n = i;
        }
    }
    garage.currentMapArrayNo = n;
    // Tiles and keepers share one index, so both lists must keep the same order.
    garage.nextMapButton->SetIsEnabled(eng::At(garage.mapKeepers, n)->unlocked);
    garage.SetActiveMapArrows();
}

CARSHOP_COMPONENT(MapParentSizeSetter) {
    t.Field("mgm", &MapParentSizeSetter::mgm)
        .Field("i", &MapParentSizeSetter::i)
        .Field("p", &MapParentSizeSetter::p)
        .Field("n", &MapParentSizeSetter::n);
}
