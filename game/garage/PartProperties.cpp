/*
 * Registers the three fields of the part record by name with the reflection system.
 */
#include "game/garage/PartProperties.h"

#include "engine/core/Reflection.h"

CARSHOP_COMPONENT(PartProperties) {
    t.Field("partNo", &PartProperties::partNo)
        .Field("price", &PartProperties::price)
        .Field("name", &PartProperties::name);
}
