/*
 * Registers the five light-group references with the engine's reflection, each under its member's
 * own name, and holds no lighting logic itself.
 */
#include "game/car/LensFlaresArray.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

CARSHOP_COMPONENT(LensFlaresArray) {
    t.Field("brakelights", &LensFlaresArray::brakelights)
        .Field("headlights", &LensFlaresArray::headlights)
        .Field("reverselights", &LensFlaresArray::reverselights)
        .Field("indicators", &LensFlaresArray::indicators)
        .Field("backlights", &LensFlaresArray::backlights);
}
