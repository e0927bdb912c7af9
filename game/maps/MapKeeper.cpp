/*
 * Binds the data of one map to field names for reflection and has no behaviour of its own. The
 * tile's click reads the price and the strip's sizing pass reads the unlocked flag, so both must
 * be filled before those run.
 */
#include "game/maps/MapKeeper.h"

#include "engine/core/Reflection.h"

CARSHOP_COMPONENT(MapKeeper) {
    t.Field("mapID", &MapKeeper::mapID)
        .Field("mapTitle", &MapKeeper::mapTitle)
        .Field("mapPrice", &MapKeeper::mapPrice)
        .Field("mapSceneName", &MapKeeper::mapSceneName)
        .Field("mapTexture", &MapKeeper::mapTexture)
        .Field("lockedParent", &MapKeeper::lockedParent)
        .Field("unlockedParent", &MapKeeper::unlockedParent)
        .Field("titleLabel", &MapKeeper::titleLabel)
        .Field("bestScoreLabel", &MapKeeper::bestScoreLabel)
        .Field("carBestLabel", &MapKeeper::carBestLabel)
        .Field("totalDriftLabel", &MapKeeper::totalDriftLabel)
        .Field("totalDriftKMLabel", &MapKeeper::totalDriftKMLabel)
        .Field("costLabel", &MapKeeper::costLabel)
        .Field("unlocked", &MapKeeper::unlocked);
}
