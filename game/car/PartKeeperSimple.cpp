/*
 * Registers the part and wheel anchors with the engine's reflection; wheelPositions goes in whole,
 * as one list field.
 */
#include "game/car/PartKeeperSimple.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

CARSHOP_COMPONENT(PartKeeperSimple) {
    t.Field("partsParentPosition", &PartKeeperSimple::partsParentPosition)
        .Field("wheelPositions", &PartKeeperSimple::wheelPositions)
        .Field("roofScoopPosition", &PartKeeperSimple::roofScoopPosition);
}
