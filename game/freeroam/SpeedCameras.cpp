// Speed cameras: a preview, a capture at the required speed (paid on the spot), a too-slow report.
#include "game/freeroam/SpeedCameras.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Panel.h"
#include "engine/vehicle/CameraShake.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"

using freeroam::Hide;
using freeroam::Show;

CARSHOP_COMPONENT(SpeedCameras) {
    t.Field("requiredSpeed", &SpeedCameras::requiredSpeed)
        .Field("currentSpeed", &SpeedCameras::currentSpeed)
        .Field("fastEventObject", &SpeedCameras::fastEventObject)
        .Field("fastEventInfoParent", &SpeedCameras::fastEventInfoParent)
        .Field("speedCapturedParent", &SpeedCameras::speedCapturedParent)
        .Field("tooSlowParent", &SpeedCameras::tooSlowParent)
        .Field("flash", &SpeedCameras::flash)
        .Field("fastEventNameLabel", &SpeedCameras::fastEventNameLabel)
        .Field("fastEventPurposeLabel", &SpeedCameras::fastEventPurposeLabel)
        .Field("fastEventCashLabel", &SpeedCameras::fastEventCashLabel)
        .Field("speedCamCapturedCashLabel", &SpeedCameras::speedCamCapturedCashLabel)
        .Field("speedCapturedSpeedLabel", &SpeedCameras::speedCapturedSpeedLabel)
        .Field("tooSlowRequiredSpeedLabel", &SpeedCameras::tooSlowRequiredSpeedLabel)
        .Field("tooSlowCapturedSpeedLabel", &SpeedCameras::tooSlowCapturedSpeedLabel)
        .Field("lowerSpeedDiamondLabel", &SpeedCameras::lowerSpeedDiamondLabel)
        .Field("tooSlowBackground", &SpeedCameras::tooSlowBackground)
        .Field("tooSlowCapturedPivot", &SpeedCameras::tooSlowCapturedPivot)
        .Field("tooSlowRequiredPivot", &SpeedCameras::tooSlowRequiredPivot)
        .Field("tooSlowText", &SpeedCameras::tooSlowText)
        .Field("tooSlowBackEffect", &SpeedCameras::tooSlowBackEffect)
        .Field("speedCapturedClip", &SpeedCameras::speedCapturedClip)
        .Method("EventInfo", &SpeedCameras::EventInfo)
        .Method("SpeedCamera", &SpeedCameras::SpeedCamera)
        .Method("DisableCapturedSpeed", &SpeedCameras::DisableCapturedSpeed)
        .Method("DisableFlash", &SpeedCameras::DisableFlash)
        .Method("DisableTooSlow", &SpeedCameras::DisableTooSlow);
}

namespace {
// Gives 0 when no SpeedCameraKeeper sits on the marker or below it, so the preview then shows a
// required speed of 0.
float RequiredSpeedOf(eng::Object& camera) {
    auto* keeper = camera.GetComponentInChildren<SpeedCameraKeeper>(true);
    return keeper ? keeper->requiredSpeed : 0;
}
// Speeds shown to the player: the camera's own figure rounded up, as on its sign.
std::string SpeedSign(float kmh) {
    // Rounding up keeps the sign from asking for less than the camera does. With a multiplier of
    // 0.62, a limit of 90 is 55.8 and reads 56.
    return std::to_string(static_cast<int>(std::ceil(kmh * TheManager::player.mileMultiplier))) + " " +
           TheManager::player.currentSpeedUnit;
}
// Changes only objects that carry a Panel and leaves others as they are. The reference itself must
// be set.
void SetPanelAlpha(const eng::Ref<eng::Object>& o, float a) {
    if (auto* panel = o->GetComponent<eng::Panel>()) panel->alpha = a;
}
}  // namespace

// Fills the banner for a speed camera's marker. The object must exist and carry EventProperties.
// Markers of other events return before a label is touched, so the banner keeps its earlier
// content.
void SpeedCameras::EventInfo(eng::Object* eventPropertiesObject) {
    eng::Object& o = eng::Need(eventPropertiesObject, "speed camera of the preview");
    EventProperties& e = eng::Need(o.GetComponent<EventProperties>(), "EventProperties of the speed camera");
    if (e.eventName != "SpeedCamera") return;
    fastEventNameLabel->SetText(Localized("SPEED CAMERA"));
    fastEventPurposeLabel->SetText(SpeedSign(RequiredSpeedOf(o)));
    fastEventCashLabel->SetText(std::to_string(e.winCash));
    Show(fastEventInfoParent);
    // Remembers which marker the banner is about. This is set only after the event name has been
    // checked.
    fastEventObject = &o;
}

// Judges the car's speed as it passes. At or above requiredSpeed it is a capture, from 30 up to
// that it is a too-slow report, and below 30 nothing happens. With 120 required, 125 is captured,
// 80 is reported and 20 is ignored. The tests use the raw speed; the unit multiplier is applied
// only for the labels.
void SpeedCameras::SpeedCamera() {
    EventProperties& e = *mc->eventProperties;
    eng::VehicleController& vc = *mc->vehicleController;
    // Reversing gives a negative speed, so the sign is dropped and passing backwards counts too.
    currentSpeed = std::fabs(vc.speed);
    if (currentSpeed >= requiredSpeed) {
        eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
        mc->driveCameras->UseTPSCamera();
        if (eng::CameraShake* shake = rig.shakeTween.Get()) shake->SetEnabled(false);
        // Freezes the game behind the photo. DisableCapturedSpeed sets the scale back to 1, so it
        // has to be called to let the drive go on.
        eng::Time::SetTimeScale(0);
        mc->challengeFlow->SaveEvent();
        ChallengeFlow& flow = *mc->challengeFlow;
        // Level is asked after SaveEvent, so the next marker is chosen from the state that call
        // leaves behind. Where that level has no template, no new marker is placed.
        if (auto next = eng::LoadResource<eng::Template>(flow.MarkerPath(e, flow.Level(e))))
            GetWorld().Instantiate(eng::Need(next->Root(), "speed camera template root"), &*mc->gpm->eventsParent);
        // A tenth of the cash plus ten for each cup: 500 cash and 3 cups give 50 + 30 = 80 points.
        // The cast keeps the fraction, so 55 cash counts as 5.5 and not 5.
        TheManager::AddLevelPoints(static_cast<float>(e.winCash) / 10.0f + static_cast<float>(e.cupReward) * 10.0f);
        mc->challengeFlow->PlayEffect(speedCapturedClip);
        Show(speedCapturedParent);
        TheManager::AlphaTweener(speedCapturedParent.Get());
        speedCamCapturedCashLabel->SetText(std::to_string(e.winCash));
        // A captured speed is rounded up, while the too-slow report rounds its speed down.
        speedCapturedSpeedLabel->SetText(
            std::to_string(static_cast<int>(std::ceil(currentSpeed * mc->mileMultiplier))));
        Show(flash);
        TheManager::AlphaTweener(flash.Get());
        mc->drivePause->EnableCarSounds(false);
        Hide(mc->gamePlayParent);
        // The photo is taken from the road ahead of the car. In chase mode the rig puts itself back
        // behind the car every frame; held still, it stands ahead at the chase distance and looks
        // back at the car's front.
        eng::Object& car = *TheManager::rig.carObject;
        // Only the level part of the car's heading is used, so on a slope the camera isn't lifted
        // into the air or pushed into the road.
        eng::Vec3 ahead = eng::ProjectOnPlane(car.Rotation() * eng::Vec3::Forward(), eng::Vec3::Up());
        // A car standing on its nose or tail has almost no level heading left, and normalising
        // that would give a useless direction. The world's forward stands in for it.
        ahead = ahead.SqrLength() > 1e-6f ? ahead.Normalized() : eng::Vec3::Forward();
        const eng::Vec3 target = car.Position() + eng::Vec3{0, rig.lookHeight, 0};
        // With a chase distance of 6 and a chase height of 2, the camera stands 6 ahead of the car
        // and 2 above its position, and is turned towards the point lookHeight above the car.
        const eng::Vec3 at = car.Position() + ahead * rig.chaseDistance + eng::Vec3{0, rig.chaseHeight, 0};
        rig.cameraMode = eng::CameraMode::FirstPerson;
        rig.GetObject().SetPosition(at);
        rig.GetObject().SetRotation(eng::Quat::LookRotation(target - at));
        // Shifts the camera's pivot for the photo only. DisableCapturedSpeed puts it back to zero;
        // otherwise the offset would stay in the driving view.
        if (eng::Object* pivot = rig.GetObject().FindChild("Pivot")) pivot->SetLocalPosition({0, -0.5f, 0.7f});
        mc->drivePause->ResetCarInputs();
        Prefs::AddInt(TheManager::player.currentPlayerName + "TotalWin", 1);
        GetWorld().Destroy(mc->challengeFlow->RecordObject());
    } else if (currentSpeed >= 30) {
        // The clip is loaded the first time it is needed and then kept, unless the scene has
        // already supplied one.
        if (!speedCapturedClip) speedCapturedClip = eng::LoadResource<eng::AudioClip>("Audios/SpeedCaptured");
        mc->challengeFlow->PlayEffect(speedCapturedClip);
        Show(tooSlowParent);
        TheManager::AlphaTweener(tooSlowParent.Get());
        tooSlowRequiredSpeedLabel->SetText(std::to_string(eng::RoundToEvenInt(requiredSpeed * mc->mileMultiplier)));
        // Rounding down keeps a near miss from looking like a pass: at 99.6 with 100 required and
        // a multiplier of 1, the report reads 99 and not 100.
        tooSlowCapturedSpeedLabel->SetText(
            std::to_string(static_cast<int>(std::floor(currentSpeed * mc->mileMultiplier))));
        TheManager::ScaleTweener(&tooSlowCapturedSpeedLabel->GetObject());
        Show(flash);
        TheManager::AlphaTweener(flash.Get());
        lowerSpeedDiamondLabel->SetText(std::to_string(mc->eventLevelNoZero));
        // These parts begin invisible, so they don't stand at full strength before their own fades
        // bring them in.
        SetPanelAlpha(tooSlowRequiredPivot, 0);
        SetPanelAlpha(tooSlowBackEffect, 0);
        SetPanelAlpha(tooSlowText, 0);
        TheManager::ScaleTweener(tooSlowBackground.Get());
        for (auto* o : {tooSlowCapturedPivot.Get(), tooSlowRequiredPivot.Get(), tooSlowText.Get()}) {
            TheManager::PositionTweener(o);
            TheManager::AlphaTweener(o);
        }
        TheManager::ScaleTweener(tooSlowBackEffect.Get());
        TheManager::AlphaTweener(tooSlowBackEffect.Get());
    }
}

// Takes back what a capture changed: time runs again, the driving screen and car sounds return,
// and the camera's pivot, field of view and mode are restored.
void SpeedCameras::DisableCapturedSpeed() {
    eng::Time::SetTimeScale(1);
    Hide(speedCapturedParent);
    Show(mc->gamePlayParent);
    mc->drivePause->EnableCarSounds(true);
    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    if (eng::Object* pivot = rig.GetObject().FindChild("Pivot")) pivot->SetLocalPosition({0, 0, 0});
    // The nitro button holds the boost input above 1 while it is pressed.
    if (mc->vehicleController->boostInput > 1) rig.minimumFOV = TheManager::rig.defMinFOV;
    // The rig's own widest view was saved in MenuController::Awake, before the drive could change
    // it.
    rig.maximumFOV = TheManager::rig.defMaxFOV;
    // The chase view takes the rig back from the photo's place.
    if (mc->driveCameras->currentCameraMode == CameraView::TPS) rig.UseChaseMode();
    if (mc->driveCameras->currentCameraMode == CameraView::Inside) mc->driveCameras->UseInsideCamera();
    if (mc->driveCameras->currentCameraMode == CameraView::Hood) mc->driveCameras->UseHoodCamera();
}

// This and DisableTooSlow are registered by name above, so the flash and the report can be closed
// separately.
void SpeedCameras::DisableFlash() { Hide(flash); }
void SpeedCameras::DisableTooSlow() { Hide(tooSlowParent); }
