// What the world's trigger volumes do to the drive: pickups and their saved state, restart
// zones, zero-gravity areas, locked-map notices, reverb zones and the double-score pickup.
#include "game/freeroam/Pickups.h"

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
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/ScreenHelpers.h"

using freeroam::Hide;
using freeroam::Show;

namespace {

// The body is looked up on each call instead of being stored, so code that resumes after a wait
// can ask for it again.
eng::Rigidbody& CarBody() { return eng::Need(TheManager::rig.vehicleController->Body(), "car body"); }

}  // namespace

// The label shows the amount of this pickup, not the balance. The sum is added under the plain key
// "Cash", without the player name that items and diamonds put in front, and the level points are
// 10 whatever the amount.
void Pickups::GeneralCash(int cash) {
    generalCashLabel->SetText(eng::FormatN0(cash));
    Show(generalCashParent);
    TheManager::PositionTweener(&*generalCashPivot);
    TheManager::AlphaTweener(&*generalCashPivot);
    TheManager::AddLevelPoints(10);
    Prefs::AddInt("Cash", cash);
}

// Nothing in this class hides the cash notice after a delay: it stays up until this is called,
// which the method table below allows by name. The other notices work in the same way.
void Pickups::DisableGeneralCash() { Hide(generalCashParent); }

// The three strings are joined without separators, so player "P1", type "CollectibleMap" and ID
// "3" give the key "P1CollectibleMap3". Collecting the same item again writes the same 1, but a
// map shows its notice each time.
void Pickups::GeneralItem(const std::string& itemType, const std::string& itemID) {
    Prefs::SetInt(TheManager::player.currentPlayerName + itemType + itemID, 1);
    if (itemType == "CollectibleMap") MapCollected();
}

void Pickups::MapCollected() {
    eng::Object& panel = *mapCollectedParent;
    // Made transparent before it is shown, so the panel does not appear at its old opacity ahead
    // of the fade.
    freeroam::SetAlpha(panel, 0);
    Show(mapCollectedParent);
    TheManager::AlphaTweener(&panel);
    TheManager::ScaleTweener(&*mapCollectedBackground);
}

void Pickups::DisableMapCollected() { Hide(mapCollectedParent); }

void Pickups::DiamondCollect(std::string diamondID) {
    const std::string& player = TheManager::player.currentPlayerName;
    // The balance and the taken mark go in together, so a diamond can never pay twice.
    Prefs::AddInt(player + "Diamond", 1);
    // For player "P1" and diamond "7" the mark is "P1DiamondCollected7", while the balance above
    // is the single key "P1Diamond".
    Prefs::SetInt(player + "DiamondCollected" + diamondID, 1);
    Show(diamondCollectParent);
    TheManager::RotationTweener(&*diamondCollectPivot);
    TheManager::AlphaTweener(&*diamondCollectPivot);
    TheManager::AlphaTweener(&*diamondVortex);
    TheManager::ScaleTweener(&*diamondVortex);
    TheManager::RotationTweener(&*diamondVortex);
    TheManager::AddLevelPoints(100);
}

void Pickups::DisableDiamond() { Hide(diamondCollectParent); }

// The name both selects the message and serves as the title. It is compared as passed in, so
// callers must give these exact upper-case names; another name changes the title only.
void Pickups::LockedMapInfo(std::string mapName) {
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

void Pickups::DisableLockedMapInfo() { Hide(lockedMapParent); }

void Pickups::RestartZone(eng::Object* restartTransform) {
    // Also when called by name rather than by a zone: the carry is no jump.
    mc->restartingCar = true;
    // The routine uses the place only after its wait, so it is handed a Ref instead of the raw
    // pointer.
    StartRoutine(RestartZoneCar(eng::Ref<eng::Object>(restartTransform)));
}

// Runs in two halves around a one-second wait: first the fader comes up and the car is slowed and
// taken out of the player's hands, then it gets gravity and control back and is moved to the
// restart place.
eng::Routine Pickups::RestartZoneCar(eng::Ref<eng::Object> restartTransformCar) {
    Show(mc->faderpanel);
    Show(mc->faderEvent);  // the start's fade may have hidden it
    TheManager::AlphaTweener(&*mc->faderEvent);
    eng::VehicleController& vc = *mc->vehicleController;
    vc.canControl = false;
    eng::Rigidbody& body = CarBody();
    // Keeps the direction and a sixth of the speed: 30 becomes 5, so the car glides on slowly
    // during the wait. With gravity off it does not start to fall meanwhile.
    body.SetVelocity(body.Velocity() * (1.0f / 6));
    body.useGravity = false;
    co_await eng::WaitSeconds{1};
    eng::Rigidbody& rb = CarBody();
    rb.useGravity = true;
    mc->driveCameras->UseTPSCamera();
    mc->vehicleController->canControl = true;
    eng::Object& place = *restartTransformCar;
    // Read before the move, because CarPlacedFrom is told where the car came from.
    const eng::Vec3 from = TheManager::rig.carObject->Position();
    // The car is put 3 units above the place and takes its rotation: a place at height 10 puts the
    // car at 13, and gravity, already back on, brings it down.
    TheManager::rig.carObject->SetPositionAndRotation(place.Position() + eng::Vec3{0, 3, 0}, place.Rotation());
    mc->CarPlacedFrom(from);
    // Both velocities are cleared after the move; otherwise the remaining sixth of the speed and
    // any spin would carry on at the new place.
    rb.SetVelocity({0, 0, 0});
    rb.SetAngularVelocity({0, 0, 0});
}

// Switches off the car's gravity, which also serves as the record of being in a zone: the exit and
// the end of the tint's fade both read that flag.
void Pickups::EnterNoGravityZone() {
    CarBody().useGravity = false;
    eng::Object& effect = *gravityEffect;
    Show(gravityEffect);
    if (auto* fade = effect.GetComponent<eng::TweenAlpha>()) {
        // Entry and exit share one TweenAlpha, so each sets its own range before starting it: 0 to
        // 0.5 here, 0.5 to 0 on the way out.
        fade->from = 0;
        fade->to = 0.5f;
    }
    TheManager::AlphaTweener(&effect);
    // Loaded on first use and kept. If the clip is not found the entry is silent, and the next one
    // tries again.
    if (!gravityLoopUpClip) gravityLoopUpClip = GetWorld().GetResources().Load<eng::AudioClip>("Audios/GravityLoopUp");
    if (gravityLoopUpClip) effectSoundSource->PlayOneShot(gravityLoopUpClip);
    // The handle is kept so that leaving the zone can stop the routine while it still waits.
    gravityCo = StartRoutine(GravityEffect());
}

// Brings in the lasting zone sound 0.87 seconds after the entry. A zone crossed in half a second
// never gets that far, because the exit stops the routine. The sound object is created only if
// none is set yet, and is then hidden and shown again on later visits.
eng::Routine Pickups::GravityEffect() {
    co_await eng::WaitSeconds{0.87};
    if (!gravitySoundObject) {
        auto sound = GetWorld().GetResources().Load<eng::Template>("Misc/GravitySound");
        gravitySoundObject =
            GetWorld().Instantiate(eng::Need(sound ? sound->Root() : nullptr, "template Misc/GravitySound"));
    }
    Show(gravitySoundObject);
}

// Starts the routine for callers by name, who know it as "GravityEffect", and stores the handle so
// the exit can stop this run too.
void Pickups::StartGravityEffect() { gravityCo = StartRoutine(GravityEffect()); }

void Pickups::ExitNoGravityZone() {
    eng::Rigidbody& body = CarBody();
    // With gravity already on there is no entry to undo, so a repeated exit neither fades the tint
    // nor plays the sound again.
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
    gravityCo.Stop();
}

// Bound to the end of the tint's fade: the fade-in of an entry ends too, and that one must stay.
void Pickups::DisableGravityEffect() {
    if (CarBody().useGravity) Hide(gravityEffect);
}

void Pickups::AudioReverbZoneEnter() { Show(audioReverbZone); }
void Pickups::AudioReverbZoneExit() { Hide(audioReverbZone); }

// Each pickup doubles the score as it stands, so two of them turn 100 into 400. The trigger is the
// pickup's own object, and switching it off keeps PickupTrigger from firing again while it is
// inactive.
void Pickups::DoubleScoreTrigger(eng::Object* trigger) {
    mc->scoreToShow *= 2;
    TheManager::AlphaTweener(&*doubleScoreEffect);
    Show(doubleScoreEffect);
    eng::Need(trigger, "double-score trigger").SetActive(false);
}

void Pickups::DisableEffects() {
    Hide(doubleScoreEffect);
    // The car-condition pickups' effects, where the scene has them.
    for (const char* name : {"repairedEffect", "tireCollectedEffect"}) {
        // These two fields are looked up by name in the component's reflected type, as they are
        // not members of this class. A missing type, a missing field or an empty reference is
        // simply skipped.
        const eng::FieldInfo* f = Type() ? Type()->FindField(name) : nullptr;
        if (!f) continue;
        if (eng::Object* o = f->get(*this).ToObject()) o->SetActive(false);
    }
}

// The strings are the names by which fields and methods are found at run time, so they must stay
// the same when a C++ member is renamed. "GravityEffect" leads to StartGravityEffect, not to the
// routine itself.
CARSHOP_COMPONENT(Pickups) {
    t.Field("generalCashLabel", &Pickups::generalCashLabel)
        .Field("lockedMapInfo", &Pickups::lockedMapInfo)
        .Field("lockedMapTitle", &Pickups::lockedMapTitle)
        .Field("generalCashParent", &Pickups::generalCashParent)
        .Field("generalCashPivot", &Pickups::generalCashPivot)
        .Field("mapCollectedParent", &Pickups::mapCollectedParent)
        .Field("mapCollectedBackground", &Pickups::mapCollectedBackground)
        .Field("diamondCollectParent", &Pickups::diamondCollectParent)
        .Field("diamondCollectPivot", &Pickups::diamondCollectPivot)
        .Field("diamondVortex", &Pickups::diamondVortex)
        .Field("lockedMapParent", &Pickups::lockedMapParent)
        .Field("gravityEffect", &Pickups::gravityEffect)
        .Field("gravitySoundObject", &Pickups::gravitySoundObject)
        .Field("audioReverbZone", &Pickups::audioReverbZone)
        .Field("doubleScoreEffect", &Pickups::doubleScoreEffect)
        .Field("effectSoundSource", &Pickups::effectSoundSource)
        .Field("boxImpactClip", &Pickups::boxImpactClip)
        .Method("GeneralCash", &Pickups::GeneralCash)
        .Method("DisableGeneralCash", &Pickups::DisableGeneralCash)
        .Method("MapCollected", &Pickups::MapCollected)
        .Method("DisableMapCollected", &Pickups::DisableMapCollected)
        .Method("DiamondCollect", &Pickups::DiamondCollect)
        .Method("DisableDiamond", &Pickups::DisableDiamond)
        .Method("LockedMapInfo", &Pickups::LockedMapInfo)
        .Method("DisableLockedMapInfo", &Pickups::DisableLockedMapInfo)
        .Method("RestartZone", &Pickups::RestartZone)
        .Method("EnterNoGravityZone", &Pickups::EnterNoGravityZone)
        .Method("ExitNoGravityZone", &Pickups::ExitNoGravityZone)
        .Method("GravityEffect", &Pickups::StartGravityEffect)
        .Method("DisableGravityEffect", &Pickups::DisableGravityEffect)
        .Method("AudioReverbZoneEnter", &Pickups::AudioReverbZoneEnter)
        .Method("AudioReverbZoneExit", &Pickups::AudioReverbZoneExit)
        .Method("DoubleScoreTrigger", &Pickups::DoubleScoreTrigger)
        .Method("DisableEffects", &Pickups::DisableEffects);
}
