/*
 * Registers components that hold only references and names, with no behaviour of their own, so
 * that reflection can reach their fields. The quoted strings are the names reflection knows the
 * fields by, so they have to stay in step with whatever data uses them.
 */
#include "game/props/RecordKeepers.h"

#include "engine/core/Reflection.h"

CARSHOP_COMPONENT(ImpossibleKeeper) {
    t.Field("finishTransform", &ImpossibleKeeper::finishTransform)
        .Field("starTransforms", &ImpossibleKeeper::starTransforms);
}
CARSHOP_COMPONENT(CursorProperties) {
    t.Field("eventProperties", &CursorProperties::eventProperties)
        .Field("cursorEventName", &CursorProperties::cursorEventName)
        .Field("cursorIcon", &CursorProperties::cursorIcon)
        .Field("heatBars", &CursorProperties::heatBars)
        .Field("fullHeatGlow", &CursorProperties::fullHeatGlow);
}
CARSHOP_COMPONENT(SpeedometerKeeper) {
    t.Field("speedArrow", &SpeedometerKeeper::speedArrow).Field("rpmArrow", &SpeedometerKeeper::rpmArrow);
}
CARSHOP_COMPONENT(UIRootPartKeeper) {
    t.Field("gamePlayParent", &UIRootPartKeeper::gamePlayParent)
        .Field("pauseParent", &UIRootPartKeeper::pauseParent)
        .Field("shopEnterParent", &UIRootPartKeeper::shopEnterParent)
        .Field("controllerArrows", &UIRootPartKeeper::controllerArrows)
        .Field("controllerSteering", &UIRootPartKeeper::controllerSteering)
        .Field("controllerAccelerometer", &UIRootPartKeeper::controllerAccelerometer);
}
// Nothing to register but the type itself: the component's presence on an object is all it says.
CARSHOP_COMPONENT(FenceMeshMerge) {}
