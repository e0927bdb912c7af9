// What the world's trigger volumes do to the drive: pickups and their saved state, restart
// zones, zero-gravity areas, locked-map notices, reverb zones and the double-score pickup.
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/CarCollision.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/ScreenHelpers.h"

using freeroam::Hide;
using freeroam::Show;

namespace {

// Looks the body up afresh on every call, so a caller gets the body of the vehicle now in the rig.
// Code that waits between frames should call it again rather than keep the reference.
eng::Rigidbody& CarBody() { return eng::Need(TheManager::rig.vehicleController->Body(), "car body"); }

}  // namespace

// Shows the amount just won, not the new balance, and adds it to the saved cash. The 10 level
// points are the same whatever the amount. The balance sits under the plain key "Cash", without
// the player name that starts the item and diamond keys.
void MenuController::GeneralCash(int cash) {
    generalCashLabel->SetText(eng::FormatN0(cash));
    Show(generalCashParent);
    TheManager::PositionTweener(&*generalCashPivot);
    TheManager::AlphaTweener(&*generalCashPivot);
    TheManager::AddLevelPoints(10);
    Prefs::AddInt("Cash", cash);
}

void MenuController::DisableGeneralCash() { Hide(generalCashParent); }

// The saved key is player name, type and ID run together, so a CollectibleMap with ID 3 sets the
// key ending in "CollectibleMap3" to 1. ItemProperties::Awake builds the same key to remove a
// taken item, so the two must change together.
void MenuController::GeneralItem(const std::string& itemType, const std::string& itemID) {
    Prefs::SetInt(TheManager::player.currentPlayerName + itemType + itemID, 1);
    if (itemType == "CollectibleMap") MapCollected();
}

void MenuController::MapCollected() {
    eng::Object& panel = *mapCollectedParent;
    // Made transparent before it is shown, so the panel does not appear at full strength ahead of
    // its fade.
    freeroam::SetAlpha(panel, 0);
    Show(mapCollectedParent);
    TheManager::AlphaTweener(&panel);
    TheManager::ScaleTweener(&*mapCollectedBackground);
}

void MenuController::DisableMapCollected() { Hide(mapCollectedParent); }

void MenuController::DiamondCollect(std::string diamondID) {
    const std::string& player = TheManager::player.currentPlayerName;
    // The balance and the taken mark go in together, so a diamond can never pay twice.
    Prefs::AddInt(player + "Diamond", 1);
    // DiamondProperties::Awake reads this key and removes the pickup when it finds a 1. Its
    // spelling and order (player, "DiamondCollected", ID) have to match there, or a taken diamond
    // would come back on the next load.
    Prefs::SetInt(player + "DiamondCollected" + diamondID, 1);
    Show(diamondCollectParent);
    TheManager::RotationTweener(&*diamondCollectPivot);
    TheManager::AlphaTweener(&*diamondCollectPivot);
    TheManager::AlphaTweener(&*diamondVortex);
    TheManager::ScaleTweener(&*diamondVortex);
    TheManager::RotationTweener(&*diamondVortex);
    TheManager::AddLevelPoints(100);
}

void MenuController::DisableDiamond() { Hide(diamondCollectParent); }

void MenuController::LockedMapInfo(std::string mapName) {
    // The names are compared exactly, capitals included. A name that matches neither branch
    // changes the title below and leaves the longer text as it was.
    if (mapName == "PORT" || mapName == "COUNTRYSIDE") {
        lockedMapInfo->SetText(Localized("  New maps are coming soon! Wait for the next update!"));
    } else if (mapName == "BUY A CAR") {
        lockedMapInfo->SetText(
            Localized("  You need to buy a car to explore the rest of the world! Complete the available challenges and "
                      "drive to the CAR SHOP. Remember, you are driving your TEST car right now!"));
    }
    lockedMapTitle->SetText(mapName);
    TheManager::AlphaTweener(&*lockedMapParent);
    Show(lockedMapParent);
}

void MenuController::DisableLockedMapInfo() { Hide(lockedMapParent); }

void MenuController::RestartZone(eng::Object* restartTransform) {
    // Also when called by name rather than by a zone: the carry is no jump.
    restartingCar = true;
    // The zone's object is wrapped in a Ref that the routine takes by value. A coroutine keeps its
    // by-value parameters in its own frame, so the place is still at hand after the wait, when
    // this call has long returned.
    StartRoutine(RestartZoneCar(eng::Ref<eng::Object>(restartTransform)));
}

// Runs in two halves around a one-second wait. The first starts the fade, takes control away and
// lets the car hang; the second gives gravity and control back and moves the car to the restart
// place.
eng::Routine MenuController::RestartZoneCar(eng::Ref<eng::Object> restartTransformCar) {
    Show(faderpanel);
    Show(faderEvent);  // the start's fade may have hidden it
    TheManager::AlphaTweener(&*faderEvent);
    eng::VehicleController& vc = *vehicleController;
    vc.canControl = false;
    eng::Rigidbody& body = CarBody();
    // Slows the car to a sixth, so 30 units per second become 5. With gravity off as well, it
    // drifts during the fade instead of falling on.
    body.SetVelocity(body.Velocity() * (1.0f / 6));
    body.useGravity = false;
    co_await eng::WaitSeconds{1};
    // Fetched again, because the reference taken before the wait need not still be good a second
    // later.
    eng::Rigidbody& rb = CarBody();
    rb.useGravity = true;
    UseTPSCamera();
    vehicleController->canControl = true;
    eng::Object& place = *restartTransformCar;
    // Placed 3 units above the restart point so the car drops onto its wheels rather than starting
    // inside the ground.
    TheManager::rig.carObject->SetPositionAndRotation(place.Position() + eng::Vec3{0, 3, 0}, place.Rotation());
    // The slowed speed and any spin would otherwise carry on from the new place.
    rb.SetVelocity({0, 0, 0});
    rb.SetAngularVelocity({0, 0, 0});
}

void MenuController::EnterNoGravityZone() {
    // This flag is also the record of being in a zone: ExitNoGravityZone does nothing while
    // gravity is on, and DisableGravityEffect uses it to tell which fade has ended.
    CarBody().useGravity = false;
    eng::Object& effect = *gravityEffect;
    Show(gravityEffect);
    if (auto* fade = effect.GetComponent<eng::TweenAlpha>()) {
        // The tint fades in to half strength; ExitNoGravityZone runs the same tween backwards from
        // 0.5 to 0, so both ends must be changed together.
        fade->from = 0;
        fade->to = 0.5f;
    }
    TheManager::AlphaTweener(&effect);
    // Loaded on the first entry and kept for later ones. If the clip cannot be loaded, the zone
    // works without its sound.
    if (!gravityLoopUpClip) gravityLoopUpClip = GetWorld().GetResources().Load<eng::AudioClip>("Audios/GravityLoopUp");
    if (gravityLoopUpClip) effectSoundSource->PlayOneShot(gravityLoopUpClip);
    // The handle is kept so that leaving the zone can cancel a looping sound that has not started
    // yet.
    gravityCo = StartRoutine(GravityEffect());
}

eng::Routine MenuController::GravityEffect() {
    // Holds the loop back 0.87 s after the one-shot entry sound begins. Leaving the zone within
    // that time stops the routine here, and the loop is never shown.
    co_await eng::WaitSeconds{0.87};
    // The sound object is made from its template once, then just shown and hidden on later visits.
    if (!gravitySoundObject) {
        auto sound = GetWorld().GetResources().Load<eng::Template>("Misc/GravitySound");
        gravitySoundObject =
            GetWorld().Instantiate(eng::Need(sound ? sound->Root() : nullptr, "template Misc/GravitySound"));
    }
    Show(gravitySoundObject);
}

// The plain call behind the reflected name "GravityEffect". It stores the new handle, so
// ExitNoGravityZone can stop a routine started this way too.
void MenuController::StartGravityEffect() { gravityCo = StartRoutine(GravityEffect()); }

void MenuController::ExitNoGravityZone() {
    eng::Rigidbody& body = CarBody();
    // With gravity already on there is nothing to leave, so an exit without an entry plays no
    // sound and starts no fade.
    if (body.useGravity) return;
    body.useGravity = true;
    eng::Object& effect = *gravityEffect;
    Show(gravityEffect);
    if (auto* fade = effect.GetComponent<eng::TweenAlpha>()) {
        fade->from = 0.5f;
        fade->to = 0;
    }
    TheManager::AlphaTweener(&effect);
    if (gravitySoundObject) Hide(gravitySoundObject);
    if (!gravityDownClip) gravityDownClip = GetWorld().GetResources().Load<eng::AudioClip>("Audios/GravityDown");
    if (gravityDownClip) effectSoundSource->PlayOneShot(gravityDownClip);
    // Covers a short visit: leaving after 0.5 s finds the routine still waiting, and without the
    // stop the loop would start 0.37 s later, outside the zone.
    gravityCo.Stop();
}

// Bound to the end of the tint's fade: the fade-in of an entry ends too, and that one must stay.
void MenuController::DisableGravityEffect() {
    if (CarBody().useGravity) Hide(gravityEffect);
}

void MenuController::AudioReverbZoneEnter() { Show(audioReverbZone); }
void MenuController::AudioReverbZoneExit() { Hide(audioReverbZone); }

void MenuController::DoubleScoreTrigger(eng::Object* trigger) {
    // Doubles the score as it stands now; this call does nothing for points added later. Two
    // pickups in a row multiply by four: 500, 1000, 2000.
    scoreToShow *= 2;
    TheManager::AlphaTweener(&*doubleScoreEffect);
    Show(doubleScoreEffect);
    // The pickup goes inactive at once, so driving through the same one again cannot double the
    // score a second time.
    eng::Need(trigger, "double-score trigger").SetActive(false);
}

void MenuController::DisableEffects() {
    Hide(doubleScoreEffect);
    // The car-condition pickups' effects, where the scene has them.
    for (const char* name : {"repairedEffect", "tireCollectedEffect"}) {
        // Found by name through reflection, since these effects are not named as members here. A
        // missing type, field or object is passed over, so a scene without them needs no special
        // case.
        const eng::FieldInfo* f = Type() ? Type()->FindField(name) : nullptr;
        if (!f) continue;
        if (eng::Object* o = f->get(*this).ToObject()) o->SetActive(false);
    }
}

CARSHOP_COMPONENT(MenuController) {
    // Names are matched as text, so renaming a member leaves them alone, while changing a string
    // breaks whatever looks it up. "GravityEffect" is bound to StartGravityEffect, because the
    // routine itself must be handed to StartRoutine to run.
    t.Field("generalCashLabel", &MenuController::generalCashLabel)
        .Field("lockedMapInfo", &MenuController::lockedMapInfo)
        .Field("lockedMapTitle", &MenuController::lockedMapTitle)
        .Field("generalCashParent", &MenuController::generalCashParent)
        .Field("generalCashPivot", &MenuController::generalCashPivot)
        .Field("mapCollectedParent", &MenuController::mapCollectedParent)
        .Field("mapCollectedBackground", &MenuController::mapCollectedBackground)
        .Field("diamondCollectParent", &MenuController::diamondCollectParent)
        .Field("diamondCollectPivot", &MenuController::diamondCollectPivot)
        .Field("diamondVortex", &MenuController::diamondVortex)
        .Field("lockedMapParent", &MenuController::lockedMapParent)
        .Field("gravityEffect", &MenuController::gravityEffect)
        .Field("gravitySoundObject", &MenuController::gravitySoundObject)
        .Field("audioReverbZone", &MenuController::audioReverbZone)
        .Field("doubleScoreEffect", &MenuController::doubleScoreEffect)
        .Field("effectSoundSource", &MenuController::effectSoundSource)
        .Field("boxImpactClip", &MenuController::boxImpactClip)
        .Method("GeneralCash", &MenuController::GeneralCash)
        .Method("DisableGeneralCash", &MenuController::DisableGeneralCash)
        .Method("MapCollected", &MenuController::MapCollected)
        .Method("DisableMapCollected", &MenuController::DisableMapCollected)
        .Method("DiamondCollect", &MenuController::DiamondCollect)
        .Method("DisableDiamond", &MenuController::DisableDiamond)
        .Method("LockedMapInfo", &MenuController::LockedMapInfo)
        .Method("DisableLockedMapInfo", &MenuController::DisableLockedMapInfo)
        .Method("RestartZone", &MenuController::RestartZone)
        .Method("EnterNoGravityZone", &MenuController::EnterNoGravityZone)
        .Method("ExitNoGravityZone", &MenuController::ExitNoGravityZone)
        .Method("GravityEffect", &MenuController::StartGravityEffect)
        .Method("DisableGravityEffect", &MenuController::DisableGravityEffect)
        .Method("AudioReverbZoneEnter", &MenuController::AudioReverbZoneEnter)
        .Method("AudioReverbZoneExit", &MenuController::AudioReverbZoneExit)
        .Method("DoubleScoreTrigger", &MenuController::DoubleScoreTrigger)
        .Method("DisableEffects", &MenuController::DisableEffects);
}
