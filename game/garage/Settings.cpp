// Garage settings: distance units and their labels, graphics quality, the settings panel's entry.
#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/AdvertisingSystem.h"

void MainGarageManager::OpenSettings() {
    AdvertisingSystem::ADShowNative();
    // The panel is made transparent before it is shown, so it does not flash at full opacity
    // before its alpha tween runs.
    SetAlpha(settingsParent, 0);
    blurEffect->blurSize = 6;
    blurEffect->SetEnabled(true);
    // FreezeFrame waits a frame before it captures, so the blur switched on above is already
    // active by then. The handle goes into freezeCo, the one DisableBlur stops.
    freezeCo = StartRoutine(FreezeFrame());
    // Opened again over itself it must not forget what it covered first.
    if (currentAltMenu != "SettingsMenu") {
        // These states have to be read before the hides below, or all three would be recorded as
        // closed. Opened over the car list, they hold true for the cars and false for the drive
        // panel.
        settingsCoveredCars = carsMenuParent->ActiveSelf();
        settingsCoveredDrive = driveParent->ActiveSelf();
        settingsCoveredDashboard = performanceDashboardParent->ActiveSelf();
    }
    Hide(carsMenuParent);
    Hide(driveParent);
    // The showroom's stats would show through beside the panel.
    Hide(performanceDashboardParent);
    Show(settingsParent);
    RestartTween(settingsParent, "TweenAlpha");
    Hide(topLeftButtonsParent);
    Show(backButtonObject);
    // Set at the end because the guard above needs the earlier value to tell a first opening from
    // a repeated one.
    currentAltMenu = "SettingsMenu";
}

// Sets the multiplier and the unit before the two update calls at the end, since UpdateKMLabels
// reads the unit from TheManager. UseMile mirrors each step, so a change to one belongs in the
// other too.
void MainGarageManager::UseKM() {
    mileMultiplier = 1;
    SetButtonColor(*kmButton, activeButtonColor);
    SetButtonColor(*mileButton, deactiveButtonColor);
    // The player's name is the key's prefix, so each name keeps its own choice: player "P1" saves
    // under "P1DistanceUnit".
    Prefs::SetString(TheManager::player.currentPlayerName + "DistanceUnit", "KM");
    TheManager::player.currentDistanceUnit = "KM";
    for (auto& label : KMLabels)
        if (label) SetText(label, "KM");
    for (auto& label : KMHLabels)
        if (label) SetText(label, "KMH");
    UpdateMainLabels();
    UpdateKMLabels();
}

void MainGarageManager::UseMile() {
    // Miles per kilometre: a distance of 10 km becomes about 6.21 miles.
    mileMultiplier = 0.621371f;
    SetButtonColor(*kmButton, deactiveButtonColor);
    SetButtonColor(*mileButton, activeButtonColor);
    // Saved as "Mile", shown as "MI".
    Prefs::SetString(TheManager::player.currentPlayerName + "DistanceUnit", "Mile");
    // The value in memory is the label text itself, which UpdateKMLabels writes out as it stands.
    // Code that compares units must expect "MI" here but "Mile" in the pref.
    TheManager::player.currentDistanceUnit = "MI";
    for (auto& label : KMLabels)
        if (label) SetText(label, "MI");
    for (auto& label : KMHLabels)
        if (label) SetText(label, "MPH");
    UpdateMainLabels();
    UpdateKMLabels();
}

// Writes the current unit to the distance labels and passes over unset ones. Speed labels are not
// touched here; only UseKM and UseMile set those.
void MainGarageManager::UpdateKMLabels() {
    // The map tiles' labels exist once the map list was built.
    for (auto& label : mapKMLabels)
        if (label) SetText(label, TheManager::player.currentDistanceUnit);
    for (auto& label : KMLabels)
        if (label) SetText(label, TheManager::player.currentDistanceUnit);
}

// Levels 0 and 1 switch the effect off, level 2 changes nothing, and a camera without the effect
// is passed over.
void MainGarageManager::SetGraphicsQuality() {
    // Ambient occlusion only goes off here; it comes back with the next garage scene.
    if (TheManager::currentGraphicsLevel() <= 1)
        if (auto* occlusion = myCamera->GetComponent<eng::AmbientOcclusionEffect>()) occlusion->SetEnabled(false);
}

void MainGarageManager::DisableEnyingAsk() {
    blurEffect->SetEnabled(false);
    Hide(askForEnyingParent);
}

// Colours the button at index chosen as active and the rest as inactive, so with three buttons and
// chosen 1 only the middle one lights up. An index outside the list leaves them all inactive. Each
// reference is dereferenced, so all of them must be set.
void MainGarageManager::SetOptionButtons(const std::vector<ButtonRef>& buttons, int chosen) {
    for (size_t i = 0; i < buttons.size(); ++i)
        SetButtonColor(*buttons[i], int(i) == chosen ? activeButtonColor : deactiveButtonColor);
}

// ---- the rest of the settings panel and the rating and follow prompts ----

void MainGarageManager::LowGraphics() { ChooseGraphicsLevel(0); }
void MainGarageManager::MediumGraphics() { ChooseGraphicsLevel(1); }
void MainGarageManager::HighGraphics() { ChooseGraphicsLevel(2); }

void MainGarageManager::ChooseGraphicsLevel(int level) {
    // The graphics level is the one setting kept without the player prefix.
    Prefs::SetInt("CurrentGraphicsLevel", level);
    // The level doubles as the index into this list, so the order low, medium, high has to match
    // the values 0, 1 and 2.
    SetOptionButtons({lowGraphicsButton, mediumGraphicsButton, highGraphicsButton}, level);
    // This takes no level but asks TheManager for it, which is why it comes after the save.
    SetGraphicsQuality();
}

void MainGarageManager::ActivateArrowsController() { ChooseControllerType(0); }
void MainGarageManager::ActivateSteeringController() { ChooseControllerType(1); }
void MainGarageManager::ActivateTiltController() { ChooseControllerType(2); }

// Saves the choice under the player's name and recolours the buttons; nothing else is switched
// here. As with graphics, the type is also the button's index: arrows 0, steering 1, tilt 2.
void MainGarageManager::ChooseControllerType(int type) {
    Prefs::SetInt(TheManager::player.currentPlayerName + "CurrentControllerType", type);
    SetOptionButtons({arrowsActivateButton, steeringactivateButton, tiltActivateButton}, type);
}

void MainGarageManager::SetCameraViewDistance() {
    Prefs::SetFloat(TheManager::player.currentPlayerName + "CarViewDistanceMultiplier",
                    cameraViewDistanceSlider->value * 0.25f + 0.9f);
}

void MainGarageManager::SetAudioVolume() {
    // The raw slider value is saved; clamping happens only when the volume is applied.
    Prefs::SetFloat(TheManager::player.currentPlayerName + "AudioVolume", audioVolumeSlider->value);
    // Heard at once: the garage's own sounds follow the slider, not only the next drive.
    ApplyAudioVolume(audioVolumeSlider->value);
}

// Scales the three garage sources from their authored levels, not from their present ones. The
// first call for a source records its volume in authoredVolumes and later calls reuse that record,
// so the first call must come before anything else alters the volume.
void MainGarageManager::ApplyAudioVolume(float volume) {
    for (const auto* source : {&backgroundMusicSource, &effectAudioSource, &clickAudioSource}) {
        eng::AudioSource* s = source->Get();
        if (!s) continue;
        // Each source keeps its authored level as the loudest the slider gives.
        auto authored = authoredVolumes.try_emplace(s, s->volume).first->second;
        // An authored level of 0.4 with the slider at 0.5 gives 0.2, and moving the slider to 1
        // brings back 0.4. Scaling the present volume instead would stay at 0.2. A value above 1
        // is clamped and gives the authored level.
        s->volume = authored * std::clamp(volume, 0.0f, 1.0f);
    }
}

// One step of the prompt chain, with the prompt to open first and the one to close second. A yes
// leads to the review question, both review answers lead to the follow question, and both follow
// answers lead to the thanks.
void MainGarageManager::ShowNextPrompt(const ObjRef& next, const ObjRef& previous) {
    FadeIn(next);
    RestartTween(next, "TweenPosition");
    Hide(previous);
}

// The answers open no page here: the desktop has no store page or social page to send anyone to.
void MainGarageManager::EnyingButton() { ShowNextPrompt(enyingPivot, askForEnyingPivot); }
void MainGarageManager::NotEnyingButton() { ShowNextPrompt(notEnyingPivot, askForEnyingPivot); }
void MainGarageManager::ReviewButton() { ShowNextPrompt(enyingFollowPivot, enyingPivot); }
void MainGarageManager::NoReviewButton() { ShowNextPrompt(enyingFollowPivot, enyingPivot); }
void MainGarageManager::OpenFacebookFromWindow() { ShowNextPrompt(thanksForEnyingPivot, enyingFollowPivot); }
void MainGarageManager::OpenTwitterFromWindow() { ShowNextPrompt(thanksForEnyingPivot, enyingFollowPivot); }
// The Ask variants answer the separate follow prompt that AskForFollowing opens, so they close a
// different pivot from the two above.
void MainGarageManager::OpenFacebookFromWindowAsk() { ShowNextPrompt(thanksForFollowingPivot, askForFollowingPivot); }
void MainGarageManager::OpenTwitterFromWindowAsk() { ShowNextPrompt(thanksForFollowingPivot, askForFollowingPivot); }

void MainGarageManager::AskForFollowing() {
    FadeIn(askForFollowingParent);
    RestartTween(askForFollowingPivot, "TweenPosition");
}

void MainGarageManager::DisableFollowAsk() {
    blurEffect->SetEnabled(false);
    Hide(askForFollowingParent);
}

// Registers fields and methods under string names, which is how scene data and buttons find them.
// Renaming a member in C++ is harmless as long as its string stays the same.
CARSHOP_COMPONENT(MainGarageManager) {
    t.Field("cameraViewDistanceSlider", &MainGarageManager::cameraViewDistanceSlider)
        .Field("audioVolumeSlider", &MainGarageManager::audioVolumeSlider)
        .Field("enyingPivot", &MainGarageManager::enyingPivot)
        .Field("notEnyingPivot", &MainGarageManager::notEnyingPivot)
        .Field("enyingFollowPivot", &MainGarageManager::enyingFollowPivot)
        .Field("thanksForEnyingPivot", &MainGarageManager::thanksForEnyingPivot)
        .Field("askForFollowingParent", &MainGarageManager::askForFollowingParent)
        .Field("askForFollowingPivot", &MainGarageManager::askForFollowingPivot)
        .Field("thanksForFollowingPivot", &MainGarageManager::thanksForFollowingPivot)
        .Method("LowGraphics", &MainGarageManager::LowGraphics)
        .Method("MediumGraphics", &MainGarageManager::MediumGraphics)
        .Method("HighGraphics", &MainGarageManager::HighGraphics)
        .Method("ActivateArrowsController", &MainGarageManager::ActivateArrowsController)
        .Method("ActivateSteeringController", &MainGarageManager::ActivateSteeringController)
        .Method("ActivateTiltController", &MainGarageManager::ActivateTiltController)
        .Method("SetCameraViewDistance", &MainGarageManager::SetCameraViewDistance)
        .Method("SetAudioVolume", &MainGarageManager::SetAudioVolume)
        .Method("EnyingButton", &MainGarageManager::EnyingButton)
        .Method("NotEnyingButton", &MainGarageManager::NotEnyingButton)
        .Method("ReviewButton", &MainGarageManager::ReviewButton)
        .Method("NoReviewButton", &MainGarageManager::NoReviewButton)
        .Method("OpenFacebookFromWindow", &MainGarageManager::OpenFacebookFromWindow)
        .Method("OpenTwitterFromWindow", &MainGarageManager::OpenTwitterFromWindow)
        .Method("OpenFacebookFromWindowAsk", &MainGarageManager::OpenFacebookFromWindowAsk)
        .Method("OpenTwitterFromWindowAsk", &MainGarageManager::OpenTwitterFromWindowAsk)
        .Method("AskForFollowing", &MainGarageManager::AskForFollowing)
        .Method("DisableFollowAsk", &MainGarageManager::DisableFollowAsk);
}
