// The pause menu: its tabs and settings, the driving aids, the gearbox, the units, the input
// reset the rest of the drive uses, and the two ways out.
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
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
#include "game/flow/SceneFlow.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/PauseTweens.h"
#include "game/host/AdvertisingSystem.h"

using freeroam::Hide;
using freeroam::Show;

namespace {
// Stops the drive for the pause menu and carries out what the player changes there. PauseGame
// freezes time, saves the current values and fills the menu from the stored preferences and the
// car's present state. The setting handlers write a preference under the current player's name
// and, in most cases, apply it at once to the car, the controls or the HUD. ResetCarInputs brings
// every control to rest and also serves the market and the courses. The ways out share one routine
// that fades and then loads a scene.
const std::string& Player() { return TheManager::player.currentPlayerName; }
// Changing defaultColor alone is not enough here: ApplyTint follows to put it on the button. The
// reference must not be empty, so callers test it first.
void Colour(const MenuController::ButtonRef& b, eng::Color c) {
    eng::Button& button = *b;
    button.defaultColor = c;
    button.ApplyTint();
}
// Works in whole hundredths so that rounding carries into the integer part: 1234.567 becomes
// 123457 hundredths and then 1,234.57, and 1.999 becomes 200 and then 2.00.
std::string N2(float v) {
    // "n2": two decimals with thousands separators.
    const double cents = std::nearbyint(static_cast<double>(v) * 100.0);
    // The cast cuts toward zero, so the fraction is the distance left over: -125 hundredths give a
    // whole of -1 and a fraction of 25.
    const long long whole = static_cast<long long>(cents / 100.0);
    long long frac = static_cast<long long>(std::fabs(cents - static_cast<double>(whole) * 100.0));
    std::string s = eng::FormatN0(whole);
    // A whole of 0 carries no sign of its own; -0.5 would read 0.50 without this.
    if (cents < 0 && whole == 0) s = "-" + s;
    // Pads a single digit, so 5 hundredths read .05 and not .5.
    return s + "." + (frac < 10 ? "0" : "") + std::to_string(frac);
}
}  // namespace

// ---- pausing and the tabs ----

void MenuController::PauseGame() {
    // A tap in the first frames of the road, before the car is built, waits for the car.
    if (!vehicleController) return;
    AdvertisingSystem::ADShowNative();
    // Copies the sky's hour into the shared player state, where it no longer depends on this
    // scene's sky object.
    if (GamePlayManager* g = gpm.Get())
        if (eng::Sky* s = g->sky.Get()) TheManager::player.theGameHour = s->hour;
    vehicleController->SetEnabled(false);
    Show(topBarParent);
    // Made transparent before the fade restarts, so the bar does not flash at full strength.
    if (auto* panel = topBarParent->GetComponent<eng::Panel>()) panel->SetAlpha(0);
    pausemenu::RestartFade(*topBarParent);
    // OpenMarket and CloseMarket read this flag to know that the pause menu is the screen to
    // return to.
    paused = true;
    EnableCarSounds(false);
    Hide(gamePlayParent);
    Show(pauseParent);
    pausemenu::RestartFade(*pauseParent);
    // From here on, waits that must still finish have to count real time, as the one in
    // LoadThroughLoader does.
    eng::Time::SetTimeScale(0);
    SaveCurrentValues();
    // Empty entries are skipped, so a scene may leave some of these panels out.
    for (ObjRef& o : pauseHiddenPanels)
        if (eng::Object* p = o.Get()) p->SetActive(false);
    UpdateTopBar();
    PlacePauseSliders();
    ShowPauseDistances();
    // The aids' indicators as the car has them now.
    freeroam::SetShown(absOnIndicator, vehicleController->ABS);
    freeroam::SetShown(absOffIndicator, !vehicleController->ABS);
    freeroam::SetShown(espOnIndicator, vehicleController->ESP);
    freeroam::SetShown(espOffIndicator, !vehicleController->ESP);
    freeroam::SetShown(driftIndicator, TheManager::player.driftExtremeMode);
    freeroam::SetShown(gripIndicator, !TheManager::player.driftExtremeMode);
    if (eng::BlurEffect* blur = constantBlurEffect.Get()) {
        blur->SetEnabled(true);
        blur->blurSize = 5;
    }
    StartFreezeFrame();
    // Muted rather than stopped: the volume slider can still set the source's volume while the
    // menu is open.
    if (eng::AudioSource* music = musicSource.Get()) music->mute = true;
}

// Each line undoes the sum of the matching setter, so the two must change together.
void MenuController::PlacePauseSliders() {
    // Placed without telling their handlers: opening the menu changes no setting.
    auto place = [](const SliderRef& s, float v) {
        if (eng::Slider* slider = s.Get()) slider->SetValueWithoutNotify(v);
    };
    place(audioVolumeSlider, Prefs::GetFloat(Player() + "AudioVolume"));
    // The reverse of SetCameraViewDistance: a slider at 0.6 is stored as 1.17, and (1.17 - 0.87) *
    // 2 gives 0.6 again.
    place(cameraViewDistanceSlider, (Prefs::GetFloat(Player() + "CarViewDistanceMultiplier") - 0.87f) * 2);
    // Sensitivities are stored around 0, so a stored 0 puts the slider at 0.5.
    place(arrowSensitivitySlider, Prefs::GetFloat(Player() + "ArrowSensitivity") + 0.5f);
    place(steeringWheelSensitivitySlider, Prefs::GetFloat(Player() + "SteeringWheelSensitivity") + 0.5f);
    place(tiltSensitivitySlider, Prefs::GetFloat(Player() + "TiltSensitivity") + 0.5f);
    // The interface size has its neutral point at 0.6 on the slider, not 0.5.
    place(guiSizeSlider, Prefs::GetFloat(Player() + "GuiSizeMultiplier") + 0.6f);
}

// The distances themselves stay in kilometres and are converted only for display: 10 km shows as
// 10.00, or as 6.21 with the mile factor. Labels the scene lacks are skipped.
void MenuController::ShowPauseDistances() {
    const float m = mileMultiplier;
    if (eng::Label* l = pauseDriveLabel.Get()) l->SetText(N2(driveKM * m));
    if (eng::Label* l = pauseDriftLabel.Get()) l->SetText(N2(driftKM * m));
    if (eng::Label* l = pauseJumpLabel.Get()) l->SetText(N2(jumpKM * m));
}

void MenuController::OpenPauseGeneral() {
    Show(pauseGeneralParent);
    Show(pauseGeneralTab);
    Hide(pauseSettingsParent);
    Hide(pauseSettingsTab);
}

void MenuController::OpenPauseSettings() {
    Hide(pauseGeneralParent);
    Hide(pauseGeneralTab);
    Show(pauseSettingsParent);
    Show(pauseSettingsTab);
    // The sliders of this tab are read from the preferences again each time it opens, and again
    // without notifying, so showing the tab stores nothing.
    auto place = [](const SliderRef& s, float v) {
        if (eng::Slider* slider = s.Get()) slider->SetValueWithoutNotify(v);
    };
    place(arrowSensitivitySlider, Prefs::GetFloat(Player() + "ArrowSensitivity") + 0.5f);
    place(steeringWheelSensitivitySlider, Prefs::GetFloat(Player() + "SteeringWheelSensitivity") + 0.5f);
    place(tiltSensitivitySlider, Prefs::GetFloat(Player() + "TiltSensitivity") + 0.5f);
    place(guiSizeSlider, Prefs::GetFloat(Player() + "GuiSizeMultiplier") + 0.6f);
}

// ---- settings ----

void MenuController::SetAudioVolume(float value) {
    // Stored for later and applied to the music source at once; a scene without music still keeps
    // the choice.
    Prefs::SetFloat(Player() + "AudioVolume", value);
    if (eng::AudioSource* music = musicSource.Get()) music->volume = value;
}

void MenuController::SetCameraViewDistance(float value) {
    // Applied on resume.
    Prefs::SetFloat(Player() + "CarViewDistanceMultiplier", value * 0.5f + 0.87f);
}

// The stored value is the offset from the slider's 0.5. That middle gives a working sensitivity of
// 2, a slider at 1 gives 3.5 and one at 0 gives 0.5.
void MenuController::SetArrowSensitivity(float value) {
    const float stored = value - 0.5f;
    Prefs::SetFloat(Player() + "ArrowSensitivity", stored);
    TheManager::controls.arrowSensitivity = (stored * 1.5f + 1) * 2;
}

// A more sensitive wheel needs less turning, so the factor divides: the middle gives a maximum
// angle of 300, a slider at 1 about 171 and one at 0 gives 1200. The stored value must stay above
// -2/3, where the divisor would reach zero.
void MenuController::SetSteeringWheelSensitivity(float value) {
    const float stored = value - 0.5f;
    Prefs::SetFloat(Player() + "SteeringWheelSensitivity", stored);
    for (auto& w : steeringWheels)
        if (SteeringWheel* wheel = w.Get()) wheel->maxAngle = 300 / (stored * 1.5f + 1);
}

void MenuController::SetTiltSensitivity(float value) {
    const float stored = value - 0.5f;
    Prefs::SetFloat(Player() + "TiltSensitivity", stored);
    TheManager::controls.tiltSensitivity = stored * 1.5f + 0.8f;
}

// Has to store first, because SetGuiSizes takes the size from the preference and not from an
// argument.
void MenuController::SetGuiSizeValue(float value) {
    Prefs::SetFloat(Player() + "GuiSizeMultiplier", value - 0.6f);
    SetGuiSizes();
}

void MenuController::SetGuiSizes() {
    // The slider's effect is kept small: at 0.6 the stored 0 gives a scale of 0.95, at 1 about
    // 1.03 and at 0 about 0.84.
    const float s = (Prefs::GetFloat(Player() + "GuiSizeMultiplier") * 0.2f + 1) * 0.95f;
    for (ObjRef& o : guiScalePivots)
        if (eng::Object* p = o.Get()) p->SetLocalScale({s, s, s});
}

void MenuController::ApplyControllerChoice(int type) {
    // Saved before it is applied; ApplyControllerType alone changes the controls without touching
    // the preference.
    Prefs::SetInt(Player() + "CurrentControllerType", type);
    ApplyControllerType(type);
    // The arrows' own place for the nitro group (the start-up leaves it where the scene put it).
    if (type == 0) nosPivot->SetLocalPosition({0, 0, 0});
}

// The numbers 0, 1 and 2 are what the preference holds, so giving them another order would change
// the meaning of choices already saved.
void MenuController::ActivateArrowsController() { ApplyControllerChoice(0); }
void MenuController::ActivateSteeringController() { ApplyControllerChoice(1); }
void MenuController::ActivateTiltController() { ApplyControllerChoice(2); }

// ---- gearbox ----

void MenuController::EnableManualShifting() {
    // Applies the mode without saving it; ManualShiftingButton saves and then calls this. The gear
    // panel and both buttons are optional.
    vehicleController->automaticGear = false;
    if (manualGearParent) Show(manualGearParent);
    if (manualShiftingButton) Colour(manualShiftingButton, controllerActivatedColor);
    if (automaticShiftingButton) Colour(automaticShiftingButton, controllerDefaultColor);
}

// The mirror of EnableManualShifting: both buttons are recoloured each time, so exactly one of the
// two shows as active.
void MenuController::EnableAutomaticShifting() {
    vehicleController->automaticGear = true;
    if (manualGearParent) Hide(manualGearParent);
    if (manualShiftingButton) Colour(manualShiftingButton, controllerDefaultColor);
    if (automaticShiftingButton) Colour(automaticShiftingButton, controllerActivatedColor);
}

void MenuController::ManualShiftingButton() {
    // Manual is stored as 1 and automatic as 0.
    Prefs::SetInt(Player() + "CurrentGearShiftingType", 1);
    EnableManualShifting();
}

void MenuController::AutomaticShiftingButton() {
    Prefs::SetInt(Player() + "CurrentGearShiftingType", 0);
    EnableAutomaticShifting();
}

// Gears count from 0, so with six of them the last is 5 and a press there does nothing. While
// direction is negative the request is for gear 0, whatever currentGear says. A press during a
// running change is dropped, not queued.
void MenuController::GearUp() {
    eng::VehicleController& vc = *vehicleController;
    if (vc.currentGear < vc.TotalGears() - 1 && !vc.changingGear)
        vc.ChangeGear(vc.direction < 0 ? 0 : vc.currentGear + 1);
}

// From gear 0 this asks for -1, the same value it asks for while direction is negative. From 3 it
// asks for 2.
void MenuController::GearDown() {
    eng::VehicleController& vc = *vehicleController;
    if (vc.currentGear >= 0 && !vc.changingGear) vc.ChangeGear(vc.direction < 0 ? -1 : vc.currentGear - 1);
}

// ---- aids and lights ----

void MenuController::HeadLightsButton() {
    // headLightsOn decides the direction, and both branches update it, so lights switched from
    // elsewhere through those methods keep the button in step.
    if (headLightsOn)
        DisableHeadLights();
    else
        EnableHeadLights();
}

void MenuController::EnableHeadLights() {
    Show(TheManager::rig.headLightsParent);
    if (headLightsButton) Colour(headLightsButton, eng::Color::White());
    // The flares would glare straight into a camera on the bonnet or in the cabin.
    TheManager::rig.headLensFlares->SetActive(currentCameraMode == "TPS");
    headLightsOn = true;
    if (headLightsOnIndicator) Show(headLightsOnIndicator);
    if (headLightsOffIndicator) Hide(headLightsOffIndicator);
}

void MenuController::DisableHeadLights() {
    Hide(TheManager::rig.headLightsParent);
    // Half grey marks the button as off; EnableHeadLights restores white.
    if (headLightsButton) Colour(headLightsButton, {0.5f, 0.5f, 0.5f, 1});
    if (eng::Object* flares = TheManager::rig.headLensFlares.Get()) flares->SetActive(false);
    headLightsOn = false;
    if (headLightsOnIndicator) Hide(headLightsOnIndicator);
    if (headLightsOffIndicator) Show(headLightsOffIndicator);
}

// Changes the car directly and stores no preference; PauseGame reads the indicators back from the
// car when the menu opens.
void MenuController::AbsButton() {
    eng::VehicleController& vc = *vehicleController;
    vc.ABS = !vc.ABS;
    freeroam::SetShown(absOnIndicator, vc.ABS);
    freeroam::SetShown(absOffIndicator, !vc.ABS);
}

void MenuController::EspButton() {
    eng::VehicleController& vc = *vehicleController;
    // TCS is flipped, not copied from ESP, so the two stay equal only if they were equal before.
    // The indicators follow ESP alone.
    vc.ESP = !vc.ESP;
    vc.TCS = !vc.TCS;
    freeroam::SetShown(espOnIndicator, vc.ESP);
    freeroam::SetShown(espOffIndicator, !vc.ESP);
}

void MenuController::DriftGripButton() {
    // Both flags change before the friction is refreshed. ResetCarInputs later leaves driftMode
    // alone only while driftExtremeMode is on.
    TheManager::player.driftExtremeMode = !TheManager::player.driftExtremeMode;
    TheManager::player.driftMode = !TheManager::player.driftMode;
    RefreshWheelFriction();
    freeroam::SetShown(driftIndicator, TheManager::player.driftExtremeMode);
    freeroam::SetShown(gripIndicator, !TheManager::player.driftExtremeMode);
}

// ---- units ----

void MenuController::UseKM() {
    TheManager::player.currentSpeedUnit = "KPH";
    TheManager::player.currentDistanceUnit = "KM";
    mileMultiplier = 1;
    TheManager::player.mileMultiplier = 1;
    if (eng::VehicleController* vc = vehicleController.Get()) vc->mileMultiplier = 1;
    if (kmButton) Colour(kmButton, controllerActivatedColor);
    if (mileButton) Colour(mileButton, controllerDefaultColor);
    Prefs::SetString(Player() + "DistanceUnit", "KM");
    for (LabelRef& l : distanceUnitLabels)
        if (eng::Label* label = l.Get()) label->SetText(Localized("KM"));
    for (LabelRef& l : speedUnitLabels)
        if (eng::Label* label = l.Get()) label->SetText("KPH");
    // Comes after mileMultiplier is set, as the distances are converted with it.
    ShowPauseDistances();
}

void MenuController::UseMile() {
    TheManager::player.currentSpeedUnit = "MPH";
    TheManager::player.currentDistanceUnit = "MI";
    // Miles in one kilometre: 100 km read as 62.14.
    mileMultiplier = 0.621371f;
    TheManager::player.mileMultiplier = 0.621371f;
    if (eng::VehicleController* vc = vehicleController.Get()) vc->mileMultiplier = 0.621371f;
    if (mileButton) Colour(mileButton, controllerActivatedColor);
    if (kmButton) Colour(kmButton, controllerDefaultColor);
    // The preference says Mile while currentDistanceUnit says MI; code comparing either has to use
    // that one's own spelling.
    Prefs::SetString(Player() + "DistanceUnit", "Mile");
    for (LabelRef& l : distanceUnitLabels)
        if (eng::Label* label = l.Get()) label->SetText(Localized("MI"));
    for (LabelRef& l : speedUnitLabels)
        if (eng::Label* label = l.Get()) label->SetText("MPH");
    ShowPauseDistances();
}

// ---- inputs and sounds ----

void MenuController::ResetCarInputs() {
    // Needs a car: OpenMarket makes sure of one before calling this, and other callers have to do
    // the same.
    eng::VehicleController& vc = *vehicleController;
    vc.gasInput = 0;
    for (GasButton* gas : GetWorld().FindComponents<GasButton>(true)) {
        gas->input = 0;
        gas->direction = -10;
        if (eng::Object* picture = gas->gasSpritePivot.Get()) {
            // A tween still running would turn the pedal again after the reset, so it stops first.
            // Only x and y return to 0; the picture keeps its own z angle.
            eng::TweenService::Stop(picture);
            picture->SetLocalEulerAngles({0, 0, picture->LocalEulerAngles().z});
        }
    }
    for (HandBrakeButton* hand : GetWorld().FindComponents<HandBrakeButton>(true))
        if (eng::Object* picture = hand->handBrakeSpritePivot.Get()) {
            // Stopped before the angles are set, as for the pedal, but here all three return to 0.
            eng::TweenService::Stop(picture);
            picture->SetLocalEulerAngles({0, 0, 0});
        }
    // The arrows' held flags are cleared along with the steering, or an arrow still marked as
    // pressed could steer the car again.
    vc.steerInput = 0;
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
    // An ordinary drift ends with the reset, while the mode chosen through DriftGripButton
    // survives it. The friction is refreshed after the flag has its final value.
    if (!TheManager::player.driftExtremeMode) TheManager::player.driftMode = false;
    RefreshWheelFriction();
}

// Forwards to CarPaint so that the switch can be registered, and called by name, as an operation
// of this controller.
void MenuController::EnableCarSounds(bool enabled) { CarPaint::EnableCarSounds(enabled); }

// ---- ways out ----

eng::Routine MenuController::LoadThroughLoader(std::string sceneName) {
    // The scene name is taken by value because the routine outlives its caller: a reference to a
    // temporary string would be gone after the wait.
    Show(faderpanel);
    if (sceneLoadFader) {
        Show(sceneLoadFader);
        pausemenu::RestartFade(*sceneLoadFader);
    }
    // Real seconds, since these buttons are pressed in the pause menu with the time scale at 0.
    // The fade gets this long before the scene is opened.
    co_await eng::WaitRealSeconds{0.3};
    SceneLoaderManager::Open(sceneName);
}

// A restart is a fresh load of the active scene, whose name is read when the button is pressed.
void MenuController::RestartGameButton() { StartRoutine(LoadThroughLoader(GetWorld().ActiveSceneName())); }
void MenuController::RestartFull() { StartRoutine(LoadThroughLoader(GetWorld().ActiveSceneName())); }
void MenuController::BackToGarageButton() { StartRoutine(LoadThroughLoader("MainGarage")); }

CARSHOP_COMPONENT(MenuController) {
    // The quoted names are how these members are found from outside the code, so renaming a member
    // must leave its string alone. The same class also registers its market members in a block of
    // its own.
    t.Field("remainingTireTime", &MenuController::remainingTireTime)
        .Field("remainingDurability", &MenuController::remainingDurability)
        .Field("finished", &MenuController::finished)
        .Field("burnedTires", &MenuController::burnedTires)
        .Field("crashedCar", &MenuController::crashedCar)
        .Field("smallCrashClip", &MenuController::smallCrashClip)
        .Field("tireBlowClip", &MenuController::tireBlowClip)
        .Field("rimSparkleAudio", &MenuController::rimSparkleAudio)
        .Field("effectSource", &MenuController::effectSource)
        .Field("pauseGeneralParent", &MenuController::pauseGeneralParent)
        .Field("pauseSettingsParent", &MenuController::pauseSettingsParent)
        .Field("pauseGeneralTab", &MenuController::pauseGeneralTab)
        .Field("pauseSettingsTab", &MenuController::pauseSettingsTab)
        .Field("audioVolumeSlider", &MenuController::audioVolumeSlider)
        .Field("cameraViewDistanceSlider", &MenuController::cameraViewDistanceSlider)
        .Field("guiSizeSlider", &MenuController::guiSizeSlider)
        .Field("pauseDriveLabel", &MenuController::pauseDriveLabel)
        .Field("pauseDriftLabel", &MenuController::pauseDriftLabel)
        .Field("pauseJumpLabel", &MenuController::pauseJumpLabel)
        .Field("distanceUnitLabels", &MenuController::distanceUnitLabels)
        .Field("speedUnitLabels", &MenuController::speedUnitLabels)
        .Field("kmButton", &MenuController::kmButton)
        .Field("mileButton", &MenuController::mileButton)
        .Field("manualShiftingButton", &MenuController::manualShiftingButton)
        .Field("automaticShiftingButton", &MenuController::automaticShiftingButton)
        .Field("headLightsButton", &MenuController::headLightsButton)
        .Field("manualGearParent", &MenuController::manualGearParent)
        .Field("absOnIndicator", &MenuController::absOnIndicator)
        .Field("absOffIndicator", &MenuController::absOffIndicator)
        .Field("espOnIndicator", &MenuController::espOnIndicator)
        .Field("espOffIndicator", &MenuController::espOffIndicator)
        .Field("driftIndicator", &MenuController::driftIndicator)
        .Field("gripIndicator", &MenuController::gripIndicator)
        .Field("headLightsOnIndicator", &MenuController::headLightsOnIndicator)
        .Field("headLightsOffIndicator", &MenuController::headLightsOffIndicator)
        .Field("guiScalePivots", &MenuController::guiScalePivots)
        .Field("pauseHiddenPanels", &MenuController::pauseHiddenPanels)
        .Field("sceneLoadFader", &MenuController::sceneLoadFader)
        .Field("rimSparkleParticleObject", &MenuController::rimSparkleParticleObject)
        .Field("tireExplodeParticle", &MenuController::tireExplodeParticle)
        .Field("rimOuter", &MenuController::rimOuter)
        .Field("tireCollectedEffect", &MenuController::tireCollectedEffect)
        .Field("repairedEffect", &MenuController::repairedEffect)
        .Field("tireWarning", &MenuController::tireWarning)
        .Field("crashWarning", &MenuController::crashWarning)
        .Field("crashSmokeParticles", &MenuController::crashSmokeParticles)
        .Field("defaultForwardFriction", &MenuController::defaultForwardFriction)
        .Field("defaultSidewaysFriction", &MenuController::defaultSidewaysFriction)
        .Method("ResetCarInputs", &MenuController::ResetCarInputs)
        .Method("EnableCarSounds", &MenuController::EnableCarSounds)
        .Method("UseKM", &MenuController::UseKM)
        .Method("UseMile", &MenuController::UseMile)
        .Method("EnableHeadLights", &MenuController::EnableHeadLights)
        .Method("DisableHeadLights", &MenuController::DisableHeadLights)
        .Method("EnableManualShifting", &MenuController::EnableManualShifting)
        .Method("EnableAutomaticShifting", &MenuController::EnableAutomaticShifting)
        .Method("SetGuiSizes", &MenuController::SetGuiSizes)
        .Method("PauseGame", &MenuController::PauseGame)
        .Method("OpenPauseGeneral", &MenuController::OpenPauseGeneral)
        .Method("OpenPauseSettings", &MenuController::OpenPauseSettings)
        .Method("SetAudioVolume", &MenuController::SetAudioVolume)
        .Method("SetCameraViewDistance", &MenuController::SetCameraViewDistance)
        .Method("SetArrowSensitivity", &MenuController::SetArrowSensitivity)
        .Method("SetSteeringWheelSensitivity", &MenuController::SetSteeringWheelSensitivity)
        .Method("SetTiltSensitivity", &MenuController::SetTiltSensitivity)
        .Method("SetGuiSizeValue", &MenuController::SetGuiSizeValue)
        .Method("ActivateArrowsController", &MenuController::ActivateArrowsController)
        .Method("ActivateSteeringController", &MenuController::ActivateSteeringController)
        .Method("ActivateTiltController", &MenuController::ActivateTiltController)
        .Method("ManualShiftingButton", &MenuController::ManualShiftingButton)
        .Method("AutomaticShiftingButton", &MenuController::AutomaticShiftingButton)
        .Method("GearUp", &MenuController::GearUp)
        .Method("GearDown", &MenuController::GearDown)
        .Method("HeadLightsButton", &MenuController::HeadLightsButton)
        .Method("AbsButton", &MenuController::AbsButton)
        .Method("EspButton", &MenuController::EspButton)
        .Method("DriftGripButton", &MenuController::DriftGripButton)
        .Method("RestartGameButton", &MenuController::RestartGameButton)
        .Method("RestartFull", &MenuController::RestartFull)
        .Method("BackToGarageButton", &MenuController::BackToGarageButton)
        .Method("ResetCar", &MenuController::ResetCar)
        .Method("RepairCar", &MenuController::RepairCar)
        .Method("RepairButton", &MenuController::RepairButton)
        .Method("CrashedCar", &MenuController::CrashedCar)
        .Method("CrashedCarFinished", &MenuController::CrashedCarFinished)
        .Method("CollidedCar", &MenuController::CollidedCar)
        .Method("BurnedTires", &MenuController::BurnedTires)
        .Method("RepairCarTrigger", &MenuController::RepairCarTrigger)
        .Method("TireTrigger", &MenuController::TireTrigger);
}
