// Speed cameras: a preview, a capture at the required speed (paid on the spot), a too-slow report.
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
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"

using freeroam::Hide;
using freeroam::Show;

CARSHOP_COMPONENT(MenuController) {
    t.Field("requiredSpeed", &MenuController::requiredSpeed)
        .Field("currentSpeed", &MenuController::currentSpeed)
        .Field("fastEventObject", &MenuController::fastEventObject)
        .Field("fastEventInfoParent", &MenuController::fastEventInfoParent)
        .Field("speedCapturedParent", &MenuController::speedCapturedParent)
        .Field("tooSlowParent", &MenuController::tooSlowParent)
        .Field("flash", &MenuController::flash)
        .Field("fastEventNameLabel", &MenuController::fastEventNameLabel)
        .Field("fastEventPurposeLabel", &MenuController::fastEventPurposeLabel)
        .Field("fastEventCashLabel", &MenuController::fastEventCashLabel)
        .Field("speedCamCapturedCashLabel", &MenuController::speedCamCapturedCashLabel)
        .Field("speedCapturedSpeedLabel", &MenuController::speedCapturedSpeedLabel)
        .Field("tooSlowRequiredSpeedLabel", &MenuController::tooSlowRequiredSpeedLabel)
        .Field("tooSlowCapturedSpeedLabel", &MenuController::tooSlowCapturedSpeedLabel)
        .Field("lowerSpeedDiamondLabel", &MenuController::lowerSpeedDiamondLabel)
        .Field("tooSlowBackground", &MenuController::tooSlowBackground)
        .Field("tooSlowCapturedPivot", &MenuController::tooSlowCapturedPivot)
        .Field("tooSlowRequiredPivot", &MenuController::tooSlowRequiredPivot)
        .Field("tooSlowText", &MenuController::tooSlowText)
        .Field("tooSlowBackEffect", &MenuController::tooSlowBackEffect)
        .Field("speedCapturedClip", &MenuController::speedCapturedClip)
        .Method("EventInfo", &MenuController::EventInfo)
        .Method("SpeedCamera", &MenuController::SpeedCamera)
        .Method("DisableCapturedSpeed", &MenuController::DisableCapturedSpeed)
        .Method("DisableFlash", &MenuController::DisableFlash)
        .Method("DisableTooSlow", &MenuController::DisableTooSlow);
}

namespace {
float RequiredSpeedOf(eng::Object& camera) {
    auto* keeper = camera.GetComponentInChildren<SpeedCameraKeeper>(true);
    return keeper ? keeper->requiredSpeed : 0;
}
// Speeds shown to the player: the camera's own figure rounded up, as on its sign.
std::string SpeedSign(float kmh) {
    return std::to_string(static_cast<int>(std::ceil(kmh * TheManager::player.mileMultiplier))) + " " +
           TheManager::player.currentSpeedUnit;
}
void SetPanelAlpha(const eng::Ref<eng::Object>& o, float a) {
    if (auto* panel = o->GetComponent<eng::Panel>()) panel->alpha = a;
}
}  // namespace

void MenuController::EventInfo(eng::Object* eventPropertiesObject) {
    eng::Object& o = eng::Need(eventPropertiesObject, "speed camera of the preview");
    EventProperties& e = eng::Need(o.GetComponent<EventProperties>(), "EventProperties of the speed camera");
    if (e.eventName != "SpeedCamera") return;
    fastEventNameLabel->SetText(Localized("SPEED CAMERA"));
    fastEventPurposeLabel->SetText(SpeedSign(RequiredSpeedOf(o)));
    fastEventCashLabel->SetText(std::to_string(e.winCash));
    Show(fastEventInfoParent);
    fastEventObject = &o;
}

void MenuController::SpeedCamera() {
    EventProperties& e = *eventProperties;
    eng::VehicleController& vc = *vehicleController;
    currentSpeed = std::fabs(vc.speed);
    if (currentSpeed >= requiredSpeed) {
        eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
        UseTPSCamera();
        if (eng::CameraShake* shake = rig.shakeTween.Get()) shake->SetEnabled(false);
        eng::Time::SetTimeScale(0);
        SaveEvent();
        const int level = Prefs::GetInt(e.LevelKey());
        if (auto next = eng::LoadResource<eng::Template>("Events/EventStarters/" + std::to_string(level) +
                                                         "/SpeedCamera/" + e.eventNo))
            GetWorld().Instantiate(eng::Need(next->Root(), "speed camera template root"), &*gpm->eventsParent);
        TheManager::AddLevelPoints(static_cast<float>(e.winCash) / 10.0f + static_cast<float>(e.cupReward) * 10.0f);
        PlayEffect(speedCapturedClip);
        Show(speedCapturedParent);
        TheManager::AlphaTweener(speedCapturedParent.Get());
        speedCamCapturedCashLabel->SetText(std::to_string(e.winCash));
        speedCapturedSpeedLabel->SetText(std::to_string(static_cast<int>(std::ceil(currentSpeed * mileMultiplier))));
        Show(flash);
        TheManager::AlphaTweener(flash.Get());
        EnableCarSounds(false);
        Hide(gamePlayParent);
        // The icon faces the chase camera, so its rotation turned half round looks back at the car.
        const eng::Quat q = speedCameraRot;
        const float yaw = q.EulerAngles().y - 180.0f;
        rig.GetObject().SetEulerAngles({q.x, yaw, q.z});
        if (eng::Object* pivot = rig.GetObject().FindChild("Pivot")) pivot->SetLocalPosition({0, -0.5f, 0.7f});
        ResetCarInputs();
        Prefs::AddInt(TheManager::player.currentPlayerName + "TotalWin", 1);
        GetWorld().Destroy(RecordObject());
    } else if (currentSpeed >= 30) {
        if (!speedCapturedClip) speedCapturedClip = eng::LoadResource<eng::AudioClip>("Audios/SpeedCaptured");
        PlayEffect(speedCapturedClip);
        Show(tooSlowParent);
        TheManager::AlphaTweener(tooSlowParent.Get());
        tooSlowRequiredSpeedLabel->SetText(std::to_string(eng::RoundToEvenInt(requiredSpeed * mileMultiplier)));
        tooSlowCapturedSpeedLabel->SetText(std::to_string(static_cast<int>(std::floor(currentSpeed * mileMultiplier))));
        TheManager::ScaleTweener(&tooSlowCapturedSpeedLabel->GetObject());
        Show(flash);
        TheManager::AlphaTweener(flash.Get());
        lowerSpeedDiamondLabel->SetText(std::to_string(eventLevelNoZero));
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

void MenuController::DisableCapturedSpeed() {
    eng::Time::SetTimeScale(1);
    Hide(speedCapturedParent);
    Show(gamePlayParent);
    EnableCarSounds(true);
    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    if (eng::Object* pivot = rig.GetObject().FindChild("Pivot")) pivot->SetLocalPosition({0, 0, 0});
    // The nitro button holds the boost input above 1 while it is pressed.
    if (vehicleController->boostInput > 1) rig.minimumFOV = defMinFOV;
    rig.maximumFOV = defMaxFOV;
    if (currentCameraMode == "Inside") GetObject().SendMessage("UseInsideCamera", {}, true);
    if (currentCameraMode == "Hood") GetObject().SendMessage("UseHoodCamera", {}, true);
}

void MenuController::DisableFlash() { Hide(flash); }
void MenuController::DisableTooSlow() { Hide(tooSlowParent); }
