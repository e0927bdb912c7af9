/*
 * Registers the CarKeeper members with the engine's reflection under text names, in one chain of
 * Field calls. The compiler checks the member pointers but not the strings, so a renamed member
 * needs its string checked by hand.
 */
#include "game/car/CarKeeper.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

CARSHOP_COMPONENT(CarKeeper) {
    t.Field("hoodCameraTransform", &CarKeeper::hoodCameraTransform)
        .Field("insideCameraTransform", &CarKeeper::insideCameraTransform)
        .Field("wheelTransforms", &CarKeeper::wheelTransforms)
        .Field("shadowProjector", &CarKeeper::shadowProjector)
        .Field("ledProjector", &CarKeeper::ledProjector)
        .Field("skidAudioPitch", &CarKeeper::skidAudioPitch)
        .Field("updateEnginePitch", &CarKeeper::updateEnginePitch)
        .Field("enginePitch", &CarKeeper::enginePitch)
        .Field("rearLensPivot", &CarKeeper::rearLensPivot)
        .Field("headLensPivot", &CarKeeper::headLensPivot);
}
