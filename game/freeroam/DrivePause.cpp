// The pause menu: its tabs and settings, the driving aids, the gearbox, the units, the input
// reset the rest of the drive uses, and the two ways out.
#include "game/freeroam/DrivePause.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TweenService.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarPaint.h"
#include "game/controls/AccelerometerInputSetter.h"
#include "game/controls/ArrowsControlButton.h"
#include "game/controls/DriftFriction.h"
#include "game/controls/GasButton.h"
#include "game/controls/HandBrakeButton.h"
#include "game/controls/NOSButton.h"
#include "game/controls/SteeringWheel.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/PauseTweens.h"
#include "game/host/AdvertisingSystem.h"

using freeroam::Hide;
using freeroam::Show;

namespace {
// Settings keys start with this name, so each player keeps their own values. It is read at the
// moment of use, so a change of player takes effect with the next key built.
const std::string& Player() { return TheManager::player.currentPlayerName; }
// Changes the button's resting colour and applies it at once. The reference is used unchecked, so
// callers test it first.
void Colour(const MenuController::ButtonRef& b, eng::Color c) {
    eng::Button& button = *b;
    button.defaultColor = c;
    button.ApplyTint();
}
std::string N2(float v) {
    // "n2": two decimals with thousands separators.
    const double cents = std::nearbyint(static_cast<double>(v) * 100.0);
    // The value is rounded to whole hundredths before it is split, so a carry reaches the whole
    // part: 1.999 becomes 200 hundredths and prints as "2.00". 1234.567 becomes 123457, split into
    // 1234 and 57, and prints as "1,234.57".
    const long long whole = static_cast<long long>(cents / 100.0);
    long long frac = static_cast<long long>(std::fabs(cents - static_cast<double>(whole) * 100.0));
    std::string s = eng::FormatN0(whole);
    // A whole part of zero cannot carry the sign: -0.05 gives -5 hundredths, whole 0 and fraction
    // 5, and without this it would print as "0.05".
    if (cents < 0 && whole == 0) s = "-" + s;
    return s + "." + (frac < 10 ? "0" : "") + std::to_string(frac);
}
}  // namespace

// ---- pausing and the tabs ----

void DrivePause::PauseGame() {
    // A tap in the first frames of the road, before the car is built, waits for the car.
    if (!mc->vehicleController) return;
    AdvertisingSystem::ADShowNative();
    // The hour is copied from the sky to the player's shared state, where it does not depend on
    // the scene's sky object.
    if (GamePlayManager* g = mc->gpm.Get())
        if (eng::Sky* s = g->sky.Get()) TheManager::player.theGameHour = s->hour;
    // The controller is switched off, not removed, so its aids and gear can still be read and
    // changed from the menu.
    mc->vehicleController->SetEnabled(false);
    Show(mc->topBarParent);
    // The bar starts out transparent, so it does not flash up at full strength before its fade
    // begins.
    if (auto* panel = mc->topBarParent->GetComponent<eng::Panel>()) panel->SetAlpha(0);
    pausemenu::RestartFade(*mc->topBarParent);
    mc->paused = true;
    EnableCarSounds(false);
    Hide(mc->gamePlayParent);
    Show(mc->pauseParent);
    pausemenu::RestartFade(*mc->pauseParent);
    // Scaled time stands still from here on; waits that must end during the pause have to count
    // real seconds.
    eng::Time::SetTimeScale(0);
    mc->SaveCurrentValues();
    // Panels that are open now are closed and remembered, so resuming reopens just those. The list
    // starts afresh with each pause, so ShowPanelsHiddenByPause has to run before the next one, or
    // the panels already closed would be forgotten.
    hiddenByPause.clear();
    for (ObjRef& o : pauseHiddenPanels)
        if (eng::Object* p = o.Get(); p && p->ActiveSelf()) {
            p->SetActive(false);
            hiddenByPause.push_back(o);
        }
    mc->UpdateTopBar();
    // The menu is filled from the stored settings and the current distances at each opening, since
    // both may have changed since the last one.
    PlacePauseSliders();
    ShowPauseDistances();
    // The aids' indicators as the car has them now.
    freeroam::SetShown(absOnIndicator, mc->vehicleController->ABS);
    // The two indicators of an aid are a pair driven by one flag, so one of them shows at a time.
    freeroam::SetShown(absOffIndicator, !mc->vehicleController->ABS);
    freeroam::SetShown(espOnIndicator, mc->vehicleController->ESP);
    freeroam::SetShown(espOffIndicator, !mc->vehicleController->ESP);
    freeroam::SetShown(driftIndicator, TheManager::player.driftExtremeMode);
    freeroam::SetShown(gripIndicator, !TheManager::player.driftExtremeMode);
    if (eng::BlurEffect* blur = mc->constantBlurEffect.Get()) {
        blur->SetEnabled(true);
        blur->blurSize = 5;
    }
    mc->StartFreezeFrame();
    // Muting leaves the volume untouched, so the volume slider can still set it during the pause.
    if (eng::AudioSource* music = mc->musicSource.Get()) music->mute = true;
}

// The counterpart of the hiding in PauseGame. Panels destroyed in the meantime are passed over,
// and a second call finds an empty list.
void DrivePause::ShowPanelsHiddenByPause() {
    for (ObjRef& o : hiddenByPause)
        if (eng::Object* p = o.Get()) p->SetActive(true);
    hiddenByPause.clear();
}

void DrivePause::PlacePauseSliders() {
    // Placed without telling their handlers: opening the menu changes no setting.
    auto place = [](const SliderRef& s, float v) {
        if (eng::Slider* slider = s.Get()) slider->SetValueWithoutNotify(v);
    };
    place(audioVolumeSlider, Prefs::GetFloat(Player() + "AudioVolume"));
    // The inverse of SetCameraViewDistance: a stored 1.12 is 0.25 above 0.87, which puts the
    // slider at 0.5. If one formula changes, the other must too.
    place(cameraViewDistanceSlider, (Prefs::GetFloat(Player() + "CarViewDistanceMultiplier") - 0.87f) * 2);
    // Sensitivities are stored around zero, half a unit below the slider's value, so a stored 0
    // stands at 0.5.
    place(mc->arrowSensitivitySlider, Prefs::GetFloat(Player() + "ArrowSensitivity") + 0.5f);
    place(mc->steeringWheelSensitivitySlider, Prefs::GetFloat(Player() + "SteeringWheelSensitivity") + 0.5f);
    place(mc->tiltSensitivitySlider, Prefs::GetFloat(Player() + "TiltSensitivity") + 0.5f);
    // The size setting has its own offset of 0.6, matching SetGuiSizeValue.
    place(guiSizeSlider, Prefs::GetFloat(Player() + "GuiSizeMultiplier") + 0.6f);
}

// Distances are counted in kilometres and converted for display alone: 10 km with the mile
// multiplier shows as "6.21". UseUnits calls this too, so the figures follow a change of unit
// while the menu is open.
void DrivePause::ShowPauseDistances() {
    const float m = mc->mileMultiplier;
    if (eng::Label* l = pauseDriveLabel.Get()) l->SetText(N2(mc->driveKM * m));
    if (eng::Label* l = pauseDriftLabel.Get()) l->SetText(N2(mc->driftKM * m));
    if (eng::Label* l = pauseJumpLabel.Get()) l->SetText(N2(mc->jumpKM * m));
}

// The two tabs exclude each other: each opener shows its own content and tab mark and hides the
// other's.
void DrivePause::OpenPauseGeneral() {
    Show(pauseGeneralParent);
    Show(pauseGeneralTab);
    Hide(pauseSettingsParent);
    Hide(pauseSettingsTab);
}

// Besides switching tabs, this sets four sliders again from the stored values, so they agree with
// the settings even if something else changed them since the pause began.
void DrivePause::OpenPauseSettings() {
    Hide(pauseGeneralParent);
    Hide(pauseGeneralTab);
    Show(pauseSettingsParent);
    Show(pauseSettingsTab);
    auto place = [](const SliderRef& s, float v) {
        if (eng::Slider* slider = s.Get()) slider->SetValueWithoutNotify(v);
    };
    // The offsets must stay equal to those in PlacePauseSliders and opposite to those in the
    // setters; otherwise a slider would jump as the tab opens.
    place(mc->arrowSensitivitySlider, Prefs::GetFloat(Player() + "ArrowSensitivity") + 0.5f);
    place(mc->steeringWheelSensitivitySlider, Prefs::GetFloat(Player() + "SteeringWheelSensitivity") + 0.5f);
    place(mc->tiltSensitivitySlider, Prefs::GetFloat(Player() + "TiltSensitivity") + 0.5f);
    place(guiSizeSlider, Prefs::GetFloat(Player() + "GuiSizeMultiplier") + 0.6f);
}

// ---- settings ----

void DrivePause::SetAudioVolume(float value) {
    // Saved even when there is no music source, so the choice is not lost.
    Prefs::SetFloat(Player() + "AudioVolume", value);
    if (eng::AudioSource* music = mc->musicSource.Get()) music->volume = value;
}

// Maps the slider to a multiplier: 0 gives 0.87, 0.5 gives 1.12 and 1 gives 1.37.
void DrivePause::SetCameraViewDistance(float value) {
    // Applied on resume.
    Prefs::SetFloat(Player() + "CarViewDistanceMultiplier", value * 0.5f + 0.87f);
}

// Stores the setting and applies it at once. A slider at 0.5 stores 0 and gives a sensitivity of
// 2; at 1 it stores 0.5 and gives 3.5.
void DrivePause::SetArrowSensitivity(float value) {
    const float stored = value - 0.5f;
    Prefs::SetFloat(Player() + "ArrowSensitivity", stored);
    // The same formula as in MenuController::ApplySensitivities, which works from the stored
    // value. If they differed, the feel would change between moving the slider and the next time
    // the settings are applied.
    TheManager::controls.arrowSensitivity = (stored * 1.5f + 1) * 2;
}

// The list of wheels is not searched for here: it is filled by ApplySensitivities or the scene.
// With an empty list the value is only saved.
void DrivePause::SetSteeringWheelSensitivity(float value) {
    const float stored = value - 0.5f;
    Prefs::SetFloat(Player() + "SteeringWheelSensitivity", stored);
    // Dividing turns more sensitivity into a shorter turn: slider 0.5 gives a largest angle of
    // 300, slider 1 about 171.
    for (auto& w : mc->steeringWheels)
        if (SteeringWheel* wheel = w.Get()) wheel->maxAngle = 300 / (stored * 1.5f + 1);
}

// Slider 0.5 stores 0 and gives 0.8; slider 1 stores 0.5 and gives 1.55. ApplySensitivities holds
// the same formula.
void DrivePause::SetTiltSensitivity(float value) {
    const float stored = value - 0.5f;
    Prefs::SetFloat(Player() + "TiltSensitivity", stored);
    TheManager::controls.tiltSensitivity = stored * 1.5f + 0.8f;
}

// The value is saved first, because SetGuiSizes reads it back from the settings and takes no
// argument.
void DrivePause::SetGuiSizeValue(float value) {
    Prefs::SetFloat(Player() + "GuiSizeMultiplier", value - 0.6f);
    SetGuiSizes();
}

// Can be called on its own to apply the saved size. A stored 0 scales by 0.95, and a stored 0.4,
// the slider at 1, by about 1.026, so the whole slider changes the size by a small part.
void DrivePause::SetGuiSizes() {
    const float s = (Prefs::GetFloat(Player() + "GuiSizeMultiplier") * 0.2f + 1) * 0.95f;
    // The scale is set outright, not multiplied onto the old one, so repeated calls do not add up.
    for (ObjRef& o : guiScalePivots)
        if (eng::Object* p = o.Get()) p->SetLocalScale({s, s, s});
}

// Takes 0 for arrows, 1 for the steering wheel and 2 for tilt. The same number is saved and passed
// on, so these values must not be reordered while saved settings use them.
void DrivePause::ApplyControllerChoice(int type) {
    Prefs::SetInt(Player() + "CurrentControllerType", type);
    mc->ApplyControllerType(type);
    // The arrows' own place for the nitro group (the start-up leaves it where the scene put it).
    if (type == 0) mc->nosPivot->SetLocalPosition({0, 0, 0});
}

void DrivePause::ActivateArrowsController() { ApplyControllerChoice(0); }
void DrivePause::ActivateSteeringController() { ApplyControllerChoice(1); }
void DrivePause::ActivateTiltController() { ApplyControllerChoice(2); }

// ---- gearbox ----

void DrivePause::EnableManualShifting() {
    // Switches the gearbox and its display without saving, so a caller can apply a choice without
    // writing it again. ManualShiftingButton is the one that saves.
    mc->vehicleController->automaticGear = false;
    if (manualGearParent) Show(manualGearParent);
    // The two buttons are coloured as a pair, so the chosen one stands out and the other loses its
    // mark.
    if (manualShiftingButton) Colour(manualShiftingButton, mc->controllerActivatedColor);
    if (automaticShiftingButton) Colour(automaticShiftingButton, mc->controllerDefaultColor);
}

// The mirror of EnableManualShifting, likewise without saving; the manual gear controls are hidden
// because they have no part in automatic driving.
void DrivePause::EnableAutomaticShifting() {
    mc->vehicleController->automaticGear = true;
    if (manualGearParent) Hide(manualGearParent);
    if (manualShiftingButton) Colour(manualShiftingButton, mc->controllerDefaultColor);
    if (automaticShiftingButton) Colour(automaticShiftingButton, mc->controllerActivatedColor);
}

// The player's own choice: 1 is saved for manual, then applied.
void DrivePause::ManualShiftingButton() {
    Prefs::SetInt(Player() + "CurrentGearShiftingType", 1);
    EnableManualShifting();
}

// Saves 0 for automatic, then applies it.
void DrivePause::AutomaticShiftingButton() {
    Prefs::SetInt(Player() + "CurrentGearShiftingType", 0);
    EnableAutomaticShifting();
}

// Moves one gear up, or out of reverse into gear 0. Presses during a gear change are dropped, not
// queued.
void DrivePause::GearUp() {
    eng::VehicleController& vc = *mc->vehicleController;
    // Gears count from 0, so with six gears the highest is 5 and a press there does nothing.
    if (vc.currentGear < vc.TotalGears() - 1 && !vc.changingGear)
        vc.ChangeGear(vc.direction < 0 ? 0 : vc.currentGear + 1);
}

// Moves one gear down. From 2 it goes to 1, from 0 to -1, which is reverse; a car already in
// reverse is asked for -1 again.
void DrivePause::GearDown() {
    eng::VehicleController& vc = *mc->vehicleController;
    if (vc.currentGear >= 0 && !vc.changingGear) vc.ChangeGear(vc.direction < 0 ? -1 : vc.currentGear - 1);
}

// ---- aids and lights ----

void DrivePause::HeadLightsButton() {
    // Goes by the shared flag, which both methods below keep up to date, so the button agrees with
    // lights switched from elsewhere.
    if (mc->headLightsOn)
        DisableHeadLights();
    else
        EnableHeadLights();
}

// Brings the light objects, both buttons, the indicators and the shared flag into line. Buttons
// and indicators are optional and are tested first.
void DrivePause::EnableHeadLights() {
    Show(TheManager::rig.headLightsParent);
    if (headLightsButton) Colour(headLightsButton, eng::Color::White());
    if (headLightsHudButton) Colour(headLightsHudButton, eng::Color::White());
    // The flares would glare straight into a camera on the bonnet or in the cabin.
    TheManager::rig.headLensFlares->SetActive(mc->driveCameras->currentCameraMode == CameraView::TPS);
    // UseTPSCamera reads this flag to decide whether the flares come back with the outside view.
    mc->headLightsOn = true;
    if (headLightsOnIndicator) Show(headLightsOnIndicator);
    if (headLightsOffIndicator) Hide(headLightsOffIndicator);
}

// Dims the buttons to half grey in place of white. The flares go off in every view, so the camera
// need not be asked.
void DrivePause::DisableHeadLights() {
    Hide(TheManager::rig.headLightsParent);
    if (headLightsButton) Colour(headLightsButton, {0.5f, 0.5f, 0.5f, 1});
    if (headLightsHudButton) Colour(headLightsHudButton, {0.5f, 0.5f, 0.5f, 1});
    if (eng::Object* flares = TheManager::rig.headLensFlares.Get()) flares->SetActive(false);
    mc->headLightsOn = false;
    if (headLightsOnIndicator) Hide(headLightsOnIndicator);
    if (headLightsOffIndicator) Show(headLightsOffIndicator);
}

// Takes effect on the car at once and is not written to the settings here; PauseGame reads the
// car's own flag again when the menu opens.
void DrivePause::AbsButton() {
    eng::VehicleController& vc = *mc->vehicleController;
    vc.ABS = !vc.ABS;
    freeroam::SetShown(absOnIndicator, vc.ABS);
    freeroam::SetShown(absOffIndicator, !vc.ABS);
}

// One press switches stability and traction control together. The indicators speak for ESP alone.
void DrivePause::EspButton() {
    eng::VehicleController& vc = *mc->vehicleController;
    vc.ESP = !vc.ESP;
    vc.TCS = !vc.TCS;
    freeroam::SetShown(espOnIndicator, vc.ESP);
    freeroam::SetShown(espOffIndicator, !vc.ESP);
}

void DrivePause::DriftGripButton() {
    // A drift extreme sets the handling itself; the switch waits for the run to end.
    if (mc->driftEventMode) return;
    TheManager::player.driftExtremeMode = !TheManager::player.driftExtremeMode;
    TheManager::player.driftMode = !TheManager::player.driftMode;
    // The friction is worked out again after both flags have changed, since changing the flags
    // does not touch the wheels by itself.
    RefreshWheelFriction();
    freeroam::SetShown(driftIndicator, TheManager::player.driftExtremeMode);
    freeroam::SetShown(gripIndicator, !TheManager::player.driftExtremeMode);
}

// ---- language and traffic ----

namespace {
// Passes over a drive whose traffic object lacks the manager component, so callers need no checks
// of their own.
void SetTrafficDensity(MenuController& mc, float density) {
    if (!mc.gpm) return;
    eng::Object* manager = mc.gpm->trafficManager.Get();
    if (!manager) return;  // a drive without traffic
    if (auto* traffic = manager->GetComponent<eng::TrafficManager>()) traffic->density = density;
}
}  // namespace

// Applies the saved traffic level to the new scene and marks the buttons to match. It uses mc
// unchecked, so mc has to be set before this runs.
void DrivePause::Start() {
    SetTrafficDensity(*mc, TrafficDensity(SavedTrafficLevel()));
    ShowLanguageAndTraffic();
}

void DrivePause::UseEnglish() {
    // The language changes before the units are written again, because UseUnits looks up the
    // distance label's text in the current language.
    LanguageManager::ChooseLanguage(Language::English);
    // The unit labels are written by code: they follow too.
    UseUnits(TheManager::player.currentDistanceUnit == "MI");
    ShowLanguageAndTraffic();
}

// The stored unit stays "MI" or "KM" in either language, and just the label is translated. That is
// why comparing it with "MI" finds the player's unit again after a change of language.
void DrivePause::UseChinese() {
    LanguageManager::ChooseLanguage(Language::Chinese);
    UseUnits(TheManager::player.currentDistanceUnit == "MI");
    ShowLanguageAndTraffic();
}

// The levels 0, 1 and 2 are what gets saved, and they index the table in TrafficDensity.
void DrivePause::TrafficLow() { ChooseTraffic(0); }
void DrivePause::TrafficNormal() { ChooseTraffic(1); }
void DrivePause::TrafficHigh() { ChooseTraffic(2); }

// A level outside the table is drawn to its nearest end: -1 gives 0.4 and 5 gives 1.6, so a bad
// number cannot read past the array.
float DrivePause::TrafficDensity(int level) {
    static constexpr float kDensities[] = {0.4f, 1.0f, 1.6f};
    return kDensities[std::clamp(level, 0, 2)];
}

// A player who never chose gets normal traffic. The key is looked for first so that a missing
// choice is not mistaken for some saved level.
int DrivePause::SavedTrafficLevel() {
    const std::string key = Player() + "TrafficDensity";
    return Prefs::HasKey(key) ? std::clamp(Prefs::GetInt(key), 0, 2) : 1;
}

void DrivePause::ChooseTraffic(int level) {
    // Saved before the buttons are marked below, because the marking reads the level back from the
    // settings.
    Prefs::SetInt(Player() + "TrafficDensity", level);
    // The streets fill up or thin out as cars come and go round the player, not all at once.
    SetTrafficDensity(*mc, TrafficDensity(level));
    ShowLanguageAndTraffic();
}

// Marks are taken from the current language and the saved level, not from the button pressed, so
// it can be called at any time to bring the row up to date.
void DrivePause::ShowLanguageAndTraffic() {
    auto mark = [&](const ButtonRef& b, bool chosen) {
        if (b) Colour(b, chosen ? mc->controllerActivatedColor : mc->controllerDefaultColor);
    };
    mark(englishButton, !LanguageManager::IsChinese());
    mark(chineseButton, LanguageManager::IsChinese());
    const int level = SavedTrafficLevel();
    mark(trafficLowButton, level == 0);
    mark(trafficNormalButton, level == 1);
    mark(trafficHighButton, level == 2);
}

// ---- units ----

void DrivePause::UseKM() { UseUnits(false); }
// Like UseKM, this goes through UseUnits, so both units update the same places.
void DrivePause::UseMile() { UseUnits(true); }

// The one place where the unit changes. The multiplier is kept in the menu controller, the player
// state and the car, and all three have to agree or the displays would mix units.
void DrivePause::UseUnits(bool miles) {
    const float multiplier = miles ? 0.621371f : 1.0f;
    TheManager::player.currentSpeedUnit = miles ? "MPH" : "KPH";
    TheManager::player.currentDistanceUnit = miles ? "MI" : "KM";
    mc->mileMultiplier = multiplier;
    TheManager::player.mileMultiplier = multiplier;
    // The car may not be built yet; the other two copies are set regardless.
    if (eng::VehicleController* vc = mc->vehicleController.Get()) vc->mileMultiplier = multiplier;
    if (mileButton) Colour(mileButton, miles ? mc->controllerActivatedColor : mc->controllerDefaultColor);
    if (kmButton) Colour(kmButton, miles ? mc->controllerDefaultColor : mc->controllerActivatedColor);
    // The saved word is "Mile", while the unit held in memory is "MI". Code that reads the setting
    // must not compare it with the short form.
    Prefs::SetString(Player() + "DistanceUnit", miles ? "Mile" : "KM");
    // Distance units are translated, whereas speed units are shown as they stand.
    for (LabelRef& l : distanceUnitLabels)
        if (eng::Label* label = l.Get()) label->SetText(Localized(TheManager::player.currentDistanceUnit));
    for (LabelRef& l : speedUnitLabels)
        if (eng::Label* label = l.Get()) label->SetText(TheManager::player.currentSpeedUnit);
    // The figures are written again along with the labels, or kilometres would stand beside a mile
    // sign.
    ShowPauseDistances();
}

// ---- inputs and sounds ----

void DrivePause::ResetCarInputs() {
    // Returns the car and the on-screen controls to rest, for instance before an event starts.
    // Clearing the car's inputs is not enough: a pedal or arrow still held as pressed would keep
    // its own state.
    eng::VehicleController& vc = *mc->vehicleController;
    vc.gasInput = 0;
    // Inactive objects are searched too, since the controls may be hidden when the reset comes.
    for (GasButton* gas : GetWorld().FindComponents<GasButton>(true)) {
        gas->input = 0;
        gas->direction = -10;
        if (eng::Object* picture = gas->gasSpritePivot.Get()) {
            // A running turn of the picture is stopped first, or it would go on and overwrite the
            // angle set next.
            eng::TweenService::Stop(picture);
            // The pedal lies flat again in x and y but keeps its z angle, unlike the handbrake
            // picture below, which goes to zero on all three axes.
            picture->SetLocalEulerAngles({0, 0, picture->LocalEulerAngles().z});
        }
    }
    for (HandBrakeButton* hand : GetWorld().FindComponents<HandBrakeButton>(true))
        if (eng::Object* picture = hand->handBrakeSpritePivot.Get()) {
            eng::TweenService::Stop(picture);
            picture->SetLocalEulerAngles({0, 0, 0});
        }
    vc.steerInput = 0;
    // Both directions are cleared on each arrow button, so no arrow goes on steering after the
    // reset.
    for (ArrowsControlButton* arrow : GetWorld().FindComponents<ArrowsControlButton>(true))
        arrow->rpressing = arrow->lpressing = false;
    vc.handbrakeInput = 0;
    // Boost rests at 1, unlike the other inputs, which rest at 0.
    vc.boostInput = 1;
    vc.brakeInput = 0;
    CarPaint::SetActiveLensFlares(false);
    TheManager::controls.gasPressed = false;
    vc.gasInput = 0;
    CarPaint::SetBrakeMaterial(TheManager::materials.brakeLightsOnDefaultEmmision);
    // Ordinary drift handling ends with the reset, but drift extreme keeps it, so a reset during
    // such a run does not take its handling away.
    if (!TheManager::player.driftExtremeMode) TheManager::player.driftMode = false;
    // Comes after the flag above, so the wheels get the friction that belongs to the handling just
    // settled.
    RefreshWheelFriction();
}

// Passes on to CarPaint, so that the pause and callers by name share one switch.
void DrivePause::EnableCarSounds(bool enabled) { CarPaint::EnableCarSounds(enabled); }

// ---- ways out ----

eng::Routine DrivePause::LoadThroughLoader(std::string sceneName) {
    // The scene name is taken by value because the routine goes on after its caller has returned;
    // a reference to the caller's temporary string would be dead after the wait.
    Show(mc->faderpanel);
    if (sceneLoadFader) {
        Show(sceneLoadFader);
        pausemenu::RestartFade(*sceneLoadFader);
    }
    // Gives the fade time to start before the scene changes. Real seconds are needed since the
    // pause leaves the time scale at 0, where scaled time would not advance.
    co_await eng::WaitRealSeconds{0.3};
    SceneLoaderManager::Open(sceneName);
}

// Restarting means loading the active scene again by its own name, so it works in whichever scene
// the drive runs.
void DrivePause::RestartGameButton() { StartRoutine(LoadThroughLoader(GetWorld().ActiveSceneName())); }
// Does the same as RestartGameButton under a second name that callers can use.
void DrivePause::RestartFull() { StartRoutine(LoadThroughLoader(GetWorld().ActiveSceneName())); }
// The garage is named outright, so this string has to match the scene's name.
void DrivePause::BackToGarageButton() { StartRoutine(LoadThroughLoader("MainGarage")); }

// Menu buttons and sliders can reach the methods through these names. PlacePauseSliders and
// UseUnits are absent because they serve as steps of the listed ones; a new button handler has to
// be added here to be found by name.
CARSHOP_COMPONENT(DrivePause) {
    t.Field("remainingTireTime", &DrivePause::remainingTireTime)
        .Field("remainingDurability", &DrivePause::remainingDurability)
        .Field("finished", &DrivePause::finished)
        .Field("burnedTires", &DrivePause::burnedTires)
        .Field("crashedCar", &DrivePause::crashedCar)
        .Field("smallCrashClip", &DrivePause::smallCrashClip)
        .Field("tireBlowClip", &DrivePause::tireBlowClip)
        .Field("rimSparkleAudio", &DrivePause::rimSparkleAudio)
        .Field("effectSource", &DrivePause::effectSource)
        .Field("pauseGeneralParent", &DrivePause::pauseGeneralParent)
        .Field("pauseSettingsParent", &DrivePause::pauseSettingsParent)
        .Field("pauseGeneralTab", &DrivePause::pauseGeneralTab)
        .Field("pauseSettingsTab", &DrivePause::pauseSettingsTab)
        .Field("audioVolumeSlider", &DrivePause::audioVolumeSlider)
        .Field("cameraViewDistanceSlider", &DrivePause::cameraViewDistanceSlider)
        .Field("guiSizeSlider", &DrivePause::guiSizeSlider)
        .Field("pauseDriveLabel", &DrivePause::pauseDriveLabel)
        .Field("pauseDriftLabel", &DrivePause::pauseDriftLabel)
        .Field("pauseJumpLabel", &DrivePause::pauseJumpLabel)
        .Field("distanceUnitLabels", &DrivePause::distanceUnitLabels)
        .Field("speedUnitLabels", &DrivePause::speedUnitLabels)
        .Field("kmButton", &DrivePause::kmButton)
        .Field("mileButton", &DrivePause::mileButton)
        .Field("manualShiftingButton", &DrivePause::manualShiftingButton)
        .Field("automaticShiftingButton", &DrivePause::automaticShiftingButton)
        .Field("headLightsButton", &DrivePause::headLightsButton)
        .Field("headLightsHudButton", &DrivePause::headLightsHudButton)
        .Field("englishButton", &DrivePause::englishButton)
        .Field("chineseButton", &DrivePause::chineseButton)
        .Field("trafficLowButton", &DrivePause::trafficLowButton)
        .Field("trafficNormalButton", &DrivePause::trafficNormalButton)
        .Field("trafficHighButton", &DrivePause::trafficHighButton)
        .Field("manualGearParent", &DrivePause::manualGearParent)
        .Field("absOnIndicator", &DrivePause::absOnIndicator)
        .Field("absOffIndicator", &DrivePause::absOffIndicator)
        .Field("espOnIndicator", &DrivePause::espOnIndicator)
        .Field("espOffIndicator", &DrivePause::espOffIndicator)
        .Field("driftIndicator", &DrivePause::driftIndicator)
        .Field("gripIndicator", &DrivePause::gripIndicator)
        .Field("headLightsOnIndicator", &DrivePause::headLightsOnIndicator)
        .Field("headLightsOffIndicator", &DrivePause::headLightsOffIndicator)
        .Field("guiScalePivots", &DrivePause::guiScalePivots)
        .Field("pauseHiddenPanels", &DrivePause::pauseHiddenPanels)
        .Field("sceneLoadFader", &DrivePause::sceneLoadFader)
        .Field("rimSparkleParticleObject", &DrivePause::rimSparkleParticleObject)
        .Field("tireExplodeParticle", &DrivePause::tireExplodeParticle)
        .Field("rimOuter", &DrivePause::rimOuter)
        .Field("tireCollectedEffect", &DrivePause::tireCollectedEffect)
        .Field("repairedEffect", &DrivePause::repairedEffect)
        .Field("tireWarning", &DrivePause::tireWarning)
        .Field("crashWarning", &DrivePause::crashWarning)
        .Field("crashSmokeParticles", &DrivePause::crashSmokeParticles)
        .Field("defaultForwardFriction", &DrivePause::defaultForwardFriction)
        .Field("defaultSidewaysFriction", &DrivePause::defaultSidewaysFriction)
        .Method("ResetCarInputs", &DrivePause::ResetCarInputs)
        .Method("EnableCarSounds", &DrivePause::EnableCarSounds)
        .Method("UseKM", &DrivePause::UseKM)
        .Method("UseMile", &DrivePause::UseMile)
        .Method("EnableHeadLights", &DrivePause::EnableHeadLights)
        .Method("DisableHeadLights", &DrivePause::DisableHeadLights)
        .Method("EnableManualShifting", &DrivePause::EnableManualShifting)
        .Method("EnableAutomaticShifting", &DrivePause::EnableAutomaticShifting)
        .Method("SetGuiSizes", &DrivePause::SetGuiSizes)
        .Method("PauseGame", &DrivePause::PauseGame)
        .Method("OpenPauseGeneral", &DrivePause::OpenPauseGeneral)
        .Method("OpenPauseSettings", &DrivePause::OpenPauseSettings)
        .Method("SetAudioVolume", &DrivePause::SetAudioVolume)
        .Method("SetCameraViewDistance", &DrivePause::SetCameraViewDistance)
        .Method("SetArrowSensitivity", &DrivePause::SetArrowSensitivity)
        .Method("SetSteeringWheelSensitivity", &DrivePause::SetSteeringWheelSensitivity)
        .Method("SetTiltSensitivity", &DrivePause::SetTiltSensitivity)
        .Method("SetGuiSizeValue", &DrivePause::SetGuiSizeValue)
        .Method("ActivateArrowsController", &DrivePause::ActivateArrowsController)
        .Method("ActivateSteeringController", &DrivePause::ActivateSteeringController)
        .Method("ActivateTiltController", &DrivePause::ActivateTiltController)
        .Method("ManualShiftingButton", &DrivePause::ManualShiftingButton)
        .Method("AutomaticShiftingButton", &DrivePause::AutomaticShiftingButton)
        .Method("GearUp", &DrivePause::GearUp)
        .Method("GearDown", &DrivePause::GearDown)
        .Method("HeadLightsButton", &DrivePause::HeadLightsButton)
        .Method("UseEnglish", &DrivePause::UseEnglish)
        .Method("UseChinese", &DrivePause::UseChinese)
        .Method("TrafficLow", &DrivePause::TrafficLow)
        .Method("TrafficNormal", &DrivePause::TrafficNormal)
        .Method("TrafficHigh", &DrivePause::TrafficHigh)
        .Method("AbsButton", &DrivePause::AbsButton)
        .Method("EspButton", &DrivePause::EspButton)
        .Method("DriftGripButton", &DrivePause::DriftGripButton)
        .Method("RestartGameButton", &DrivePause::RestartGameButton)
        .Method("RestartFull", &DrivePause::RestartFull)
        .Method("BackToGarageButton", &DrivePause::BackToGarageButton)
        .Method("ResetCar", &DrivePause::ResetCar)
        .Method("RepairCar", &DrivePause::RepairCar)
        .Method("RepairButton", &DrivePause::RepairButton)
        .Method("CrashedCar", &DrivePause::CrashedCar)
        .Method("CrashedCarFinished", &DrivePause::CrashedCarFinished)
        .Method("CollidedCar", &DrivePause::CollidedCar)
        .Method("BurnedTires", &DrivePause::BurnedTires)
        .Method("RepairCarTrigger", &DrivePause::RepairCarTrigger)
        .Method("TireTrigger", &DrivePause::TireTrigger);
}
