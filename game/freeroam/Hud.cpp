// The driving HUD, the drive distance, the freeze frame behind menus and the message banner.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"

using freeroam::Hide;
using freeroam::Show;

namespace {
// Car state is copied to the gauges once a frame, while distance, the frozen picture and messages
// are handled by separate calls. Distance gathers in driveKM from lastCarPosition and is saved on
// top of the totals read at the start. FreezeFrameCo points the main camera at a texture and then
// switches it off; DisableBlur undoes that, and freezeFrameCo is the handle by which a freeze
// still under way is stopped. PlayGame joins these parts when the drive resumes.
const std::string& Player() { return TheManager::player.currentPlayerName; }
}  // namespace

// Both limits are inclusive: a tank of 149 gets one gauge, 150 gets two and 250 gets three.
int MenuController::NitroGaugeCount(float maxNosTank) {
    if (maxNosTank >= 250) return 3;
    if (maxNosTank >= 150) return 2;
    return 1;
}

// Whole-number division: 27 characters give 13 at level 0 and 5 at other levels. A text of fewer
// than 5 characters gives 0 beyond level 0.
int MenuController::MessageFadeSeconds(int textLength, int level) {
    return level == 0 ? textLength / 2 : textLength / 5;
}

void MenuController::Update() {
    eng::VehicleController& vc = *vehicleController;
    char speed[32];
    // The sign is dropped, so reversing also shows a positive speed.
    std::snprintf(speed, sizeof speed, "%.0f", std::fabs(vc.speed) * mileMultiplier);
    speedLabel->SetText(speed);
    // Gears count from 0 inside the controller, so gear 0 reads "1"; a direction other than 1
    // reads "R".
    gearLabel->SetText(vc.direction == 1 ? std::to_string(vc.currentGear + 1) : "R");

    scoring->JumpWatch();
    scoring->DriftWatch();

    // One gauge stands for 100 units. With NoS at 250, n is 2.5 and the gauges are given 2.5, 1.5
    // and 0.5; nothing is limited to the range 0 to 1 here.
    const float n = vc.NoS / 100.0f;
    nosTankRateOne->SetFillAmount(n);
    nosTankRateTwo->SetFillAmount(n - 1);
    nosTankRateThree->SetFillAmount(n - 2);

    if (!scoring->collidedDrifting && scoreToShow < 2) Hide(scorePopupParent);
    if (activateWrongWay) pointsCourses->WrongWayWatch();

    // The needle turns by a negative angle as the engine speeds up: 8000 rpm gives -50 degrees.
    rpmArrowGui->SetLocalEulerAngles({0, 0, vc.engineRPM / -160.0f});

    if (scoring->cashBonusActive) {
        // Runs only when the popup is not yet shown. Tweens left from its last showing are stopped
        // first, since they could go on changing the opacity and position that are reset here.
        if (!freeroam::IsShown(scoring->cashBonusParent)) {
            eng::Object& pivot = *scoring->bonusCashPivot;
            if (auto* t = pivot.GetComponent<eng::TweenAlpha>()) t->Stop();
            if (auto* t = pivot.GetComponent<eng::TweenPosition>()) t->Stop();
            Show(scoring->cashBonusParent);
            if (auto* w = pivot.GetComponent<eng::Widget>()) w->SetAlpha(1);
            pivot.SetLocalPosition({0, 0, 0});
        }
        scoring->CashBonusArea();
    }
}

// Adds the straight line since the last call, in kilometres: 300 metres add 0.3. Moving
// lastCarPosition on means a second call from the same spot adds nothing, while rare calls cut the
// corners of the road.
void MenuController::UpdateDriveKM() {
    currentCarPosition = TheManager::rig.carObject->Position();
    driveKM += eng::Distance(lastCarPosition, currentCarPosition) / 1000.0f;
    lastCarPosition = currentCarPosition;
}

void MenuController::CarPlacedFrom(eng::Vec3 from) {
    driveKM += eng::Distance(lastCarPosition, from) / 1000.0f;
    currentCarPosition = lastCarPosition = TheManager::rig.carObject->Position();
}

void MenuController::SaveDriveOnLeaving() {
    // Brings driveKM up to date first; otherwise the last stretch would be missing from the saved
    // totals.
    UpdateDriveKM();
    SaveCurrentValues();
}

void MenuController::SaveCurrentValues() {
    // Totals from the values read at the start, so saving twice never counts a kilometre twice.
    const std::string& car = TheManager::car.currentCarID;
    // With 120 at the start and 3.5 driven, 123.5 is written however often this runs. That holds
    // only while the started values stay unchanged during the drive and driveKM is not reset.
    Prefs::SetFloat(Player() + "DriveKM", startedDriveKM + driveKM);
    Prefs::SetFloat(car + "TotalDrive", startedCarDriveKM + driveKM);
    Prefs::SetFloat(car + "TotalDrift", startedDriftKM + driftKM);
    Prefs::SetFloat(car + "TotalJump", startedJumpKM + jumpKM);
}

void MenuController::UpdateTopBar() {
    cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
    diamondLabel->SetText(eng::FormatN0(Prefs::GetInt("Diamond")));
}

// Hands the routine to the caller without storing it, so DisableBlur cannot stop it;
// StartFreezeFrame keeps the handle.
eng::Routine MenuController::FreezeFrame() { return FreezeFrameCo(); }

void MenuController::StartFreezeFrame() {
    StopRoutine(freezeFrameCo);
    freezeFrameCo = StartRoutine(FreezeFrameCo());
}

eng::Routine MenuController::FreezeFrameCo() {
    // The menu sits on a still of the last frame; the world is not drawn behind it.
    co_await eng::NextFrame{};
    const eng::Vec2 screen = ScreenSize();
    renderTexture = eng::Texture::RenderTarget(int(screen.x), int(screen.y));
    MainCamera()->targetTexture = renderTexture;
    if (auto* view = renderedTextureObject->GetComponent<eng::TextureView>()) view->SetTexture(renderTexture);
    Show(renderTexturePanel);
    // The camera needs one frame to draw into the texture; switched off at once, it would leave
    // the panel without a picture.
    co_await eng::NextFrame{};
    MainCamera()->SetEnabled(false);
}

void MenuController::DisableBlur() {
    // Stopped before the camera is restored, or a freeze still waiting for its second frame would
    // switch the camera off again.
    StopRoutine(freezeFrameCo);
    eng::Camera& cam = *MainCamera();
    // Without a target texture the camera draws to the screen again.
    cam.targetTexture = nullptr;
    cam.SetEnabled(true);
    Hide(renderTexturePanel);
    if (eng::BlurEffect* blur = constantBlurEffect.Get()) blur->SetEnabled(false);
}

void MenuController::PlayGame() {
    eng::VehicleController& vc = *vehicleController;
    vc.SetEnabled(true);
    StopRoutine(freezeFrameCo);
    Hide(topBarParent);
    eng::Time::SetTimeScale(1);
    Hide(pauseParent);
    Show(gamePlayParent);
    drivePause->EnableCarSounds(true);
    // Takes in the distance since the last measurement before driving goes on.
    UpdateDriveKM();
    drivePause->ResetCarInputs();
    ApplyChaseCamera();
    DisableBlur();
    paused = false;
    drivePause->ShowPanelsHiddenByPause();
    TheManager::rig.carObject->SetActive(true);
    driveCameras->UseTPSCamera();
    if (eng::AudioSource* music = musicSource.Get()) music->mute = false;
}

void MenuController::DestroyFader() {
    if (eng::Object* f = faderstart.Get()) GetWorld().Destroy(f);
    Hide(faderpanel);
}

void MenuController::DisableFaderPanel() {
    Hide(faderpanel);
    Hide(faderEvent);
    Hide(flashEventContinue);
}

void MenuController::DisableFreeModeParent() { Hide(freeModeStart); }

void MenuController::SetActiveAllButtons(bool activated) {
    for (auto& b : allGamePlayButtons) b->SetIsEnabled(activated);
}

void MenuController::OpenMessage(std::string messageText) {
    // Characters, not bytes: a Chinese character is three bytes and reads as one.
    const int length = static_cast<int>(std::count_if(
        messageText.begin(), messageText.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    eng::Label& label = *messageLabel;
    label.SetText(std::move(messageText));
    Show(messageParent);
    // Set ahead of the AlphaTweener call on the same label, so the fade uses this message's length
    // and not the previous one's.
    if (auto* fade = label.GetObject().GetComponent<eng::TweenAlpha>())
        fade->duration = static_cast<float>(MessageFadeSeconds(length, eventLevel));
    TheManager::PositionTweener(&*messagePivot);
    TheManager::AlphaTweener(&label.GetObject());
}

void MenuController::OpenMessageYield(float waitTime, std::string messageTextYield) {
    StartRoutine(OpenMessageYieldCo(waitTime, std::move(messageTextYield)));
}

// The text is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait. Real seconds let the message arrive even with the time scale at 0.
eng::Routine MenuController::OpenMessageYieldCo(float waitTime, std::string text) {
    co_await eng::WaitRealSeconds{waitTime};
    OpenMessage(std::move(text));
}

void MenuController::DisableMessage() { Hide(messageParent); }

eng::Routine MenuController::UiCenterMap() { return UiCenterMapCo(); }

void MenuController::StartUiCenterMap() { StartRoutine(UiCenterMapCo()); }

// Leaves centring on for a frame and 0.2 real seconds before switching it off, so the wait also
// ends while the game's clock is stopped.
eng::Routine MenuController::UiCenterMapCo() {
    co_await eng::NextFrame{};
    co_await eng::WaitRealSeconds{0.2};
    eng::ScrollView& map = *mapPanel;
    map.centerOnChild = false;
    map.momentumAmount = 20;
}

void MenuController::StopCarForVisual() {
    // Reset comes first, so the values set below are the ones that remain. Only inputs change: the
    // controller stays enabled and the handbrake brings the car to rest.
    drivePause->ResetCarInputs();
    eng::VehicleController& vc = *vehicleController;
    vc.handbrakeInput = 1;
    vc.gasInput = 0;
    vc.steerInput = 0;
    vc.boostInput = 1;
    vc.brakeInput = 0;
}
