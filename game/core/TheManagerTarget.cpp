/*
 * Binds names used by scripts to values that TheManager keeps in class-wide state, so a script
 * reads and writes the same storage as the C++ code, with no copy to keep in step. The first
 * target covers the player, rig, car, performance and material groups. The later ones publish
 * control and flow values under other class names, though the storage stays in TheManager. A write
 * through a field runs no further code here, so whatever depends on the value changes only when
 * its own code next reads it.
 */
#include "engine/data/StaticTargets.h"
#include "game/core/TheManager.h"

// Scalar fields only: scripts read and set them; scene references are rebuilt by the scenes.
CARSHOP_STATIC_TARGET(TheManager) {
    using M = TheManager;
    // The groups are static members of TheManager, so these expressions give plain addresses of
    // single values, not pointers to members, and no instance is needed. The quoted name is what
    // scripts look up: renaming the C++ member leaves scripts working, while changing the string
    // breaks them. The group in the address need not follow the order of the list: currentMapID
    // sits among rig entries but belongs to player.
    t.Field("currentPlayerName", &M::player.currentPlayerName)
        .Field("currentScene", &M::player.currentScene)
        .Field("menu", &M::player.menu)
        .Field("trafficMode", &M::player.trafficMode)
        .Field("driftMode", &M::player.driftMode)
        .Field("driftExtremeMode", &M::player.driftExtremeMode)
        .Field("rewardedGameplayWatched", &M::player.rewardedGameplayWatched)
        .Field("theGameHour", &M::player.theGameHour)
        .Field("mainGarageOpenedCount", &M::player.mainGarageOpenedCount)
        .Field("lastWatchedRewarded", &M::player.lastWatchedRewarded)
        .Field("dontApplyDownforce", &M::rig.dontApplyDownforce)
        .Field("boosting", &M::rig.boosting)
        .Field("lastFov", &M::rig.lastFov)
        .Field("burnedTires", &M::rig.burnedTires)
        .Field("tireTime", &M::rig.tireTime)
        .Field("durability", &M::rig.durability)
        .Field("currentMapID", &M::player.currentMapID)
        .Field("carObject", &M::rig.carObject)
        .Field("marketParent", &M::rig.marketParent)
        .Field("cameraPosition", &M::rig.cameraPosition)
        .Field("currentEventParent", &M::rig.currentEventParent)
        .Field("currentCarID", &M::car.currentCarID)
        .Field("currentCarLevel", &M::car.currentCarLevel)
        .Field("currentRimID", &M::car.currentRimID)
        .Field("currentTireSizeID", &M::car.currentTireSizeID)
        .Field("currentTireType", &M::car.currentTireType)
        .Field("currentVinylID", &M::car.currentVinylID)
        .Field("currentVinylType", &M::car.currentVinylType)
        .Field("currentEngineLevel", &M::car.currentEngineLevel)
        .Field("currentTransmissionLevel", &M::car.currentTransmissionLevel)
        .Field("currentTurboLevel", &M::car.currentTurboLevel)
        .Field("currentTireLevel", &M::car.currentTireLevel)
        .Field("currentSuspensionLevel", &M::car.currentSuspensionLevel)
        .Field("currentNitroLevel", &M::car.currentNitroLevel)
        .Field("engineTorqueToSet", &M::performance.engineTorqueToSet)
        .Field("maxSpeedToSet", &M::performance.maxSpeedToSet)
        .Field("steerHelperToSet", &M::performance.steerHelperToSet)
        .Field("gearDelayToSet", &M::performance.gearDelayToSet)
        .Field("turboToSet", &M::performance.turboToSet)
        .Field("extraNosToSet", &M::performance.extraNosToSet)
        .Field("transmissionBarMultiplier", &M::performance.transmissionBarMultiplier)
        .Field("normalizedTorque", &M::performance.normalizedTorque)
        .Field("normalizedHandling", &M::performance.normalizedHandling)
        .Field("normalizedOffroad", &M::performance.normalizedOffroad)
        .Field("maxNosTank", &M::performance.maxNosTank)
        .Field("currentOffroadAbility", &M::performance.currentOffroadAbility)
        .Field("stockFrontPositionX", &M::performance.stockFrontPositionX)
        .Field("stockRearPositionX", &M::performance.stockRearPositionX)
        .Field("mileMultiplier", &M::player.mileMultiplier)
        .Field("currentSpeedUnit", &M::player.currentSpeedUnit)
        .Field("currentDistanceUnit", &M::player.currentDistanceUnit)
        .Field("brakeLightsOnDefaultEmmision", &M::materials.brakeLightsOnDefaultEmmision)
        .Field("softnessMultiplier", &M::materials.softnessMultiplier)
        .Field("paintMetallic", &M::materials.paintMetallic)
        .Field("currentHeadLensFlareStrenght", &M::materials.currentHeadLensFlareStrenght)
        .Method("AddLevelPoints", &M::AddLevelPoints);
}

// The on-screen controls' class-wide values, under the names of the controls that own them.
CARSHOP_STATIC_TARGET(GasButton) { t.Field("pressed", &TheManager::controls.gasPressed); }
// Two class names can both publish "pressed", as GasButton and this one do, because a field name
// belongs to its target.
CARSHOP_STATIC_TARGET(NOSButton) {
    // This extraNos is a different value from extraNosToSet of the TheManager target, which lives
    // in the performance group.
    t.Field("pressed", &TheManager::controls.nosPressed).Field("extraNos", &TheManager::controls.extraNos);
}
// The right and left inputs are separate values, so a script that wants to release the arrows has
// to reset both.
CARSHOP_STATIC_TARGET(ArrowsControlButton) {
    t.Field("sensitivity", &TheManager::controls.arrowSensitivity)
        .Field("rightInput", &TheManager::controls.rightInput)
        .Field("leftInput", &TheManager::controls.leftInput);
}
// Shares the name "sensitivity" with the arrows but is bound to its own value, so setting one
// leaves the other alone.
CARSHOP_STATIC_TARGET(AccelerometerInputSetter) { t.Field("sensitivity", &TheManager::controls.tiltSensitivity); }

// The scene flow's class-wide values, under the names of the classes that own them.
CARSHOP_STATIC_TARGET(LanguageManager) {
    // Writing mLanguage does not redraw anything: shown texts follow when ChangLanguge runs or
    // when they are next enabled. While isLoad is true, a LanguageManager that awakes destroys its
    // own object.
    t.Field("mLanguage", &TheManager::flow.language).Field("isLoad", &TheManager::flow.languageLoaded);
}
// Unlike its neighbours, this value sits in the player group, not in flow.
CARSHOP_STATIC_TARGET(MainGarageManager) { t.Field("hourSet", &TheManager::player.hourSet); }
// Both values are filled by MenuOn and read back by MenuOff.
CARSHOP_STATIC_TARGET(MenuPause) {
    // A write during a pause changes what resuming restores; a write outside one is lost, because
    // the next MenuOn stores the current time scale and volume over it.
    t.Field("rememberedTimeScale", &TheManager::flow.rememberedTimeScale)
        .Field("rememberedVolume", &TheManager::flow.rememberedVolume);
}
CARSHOP_STATIC_TARGET(RewardedAdTimer) {
    t.Field("value", &TheManager::flow.rewardedTimerValue).Field("opened", &TheManager::flow.rewardedTimerOpened);
}
