// Garage settings: distance units and their labels, graphics quality, the settings panel's entry.
#include "game/garage/GarageSettings.h"

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/MapList.h"
#include "game/host/AdvertisingSystem.h"

using namespace GarageUi;

void GarageSettings::OpenSettings() {
    AdvertisingSystem::ADShowNative();
    // The panel is made transparent while it may still be hidden, so that Show does not flash it
    // at full strength before its alpha tween restarts.
    SetAlpha(garage->settingsParent, 0);
    garage->blurEffect->blurSize = 6;
    garage->blurEffect->SetEnabled(true);
    garage->StartFreezeFrame();
    // Opened again over itself it must not forget what it covered first.
    if (garage->currentAltMenu != AltMenu::SettingsMenu) {
        // These flags tell BackFromSettings what to bring back. They must be read before the Hide
        // calls below, after which all three menus would count as closed.
        settingsCoveredCars = garage->carsMenuParent->ActiveSelf();
        settingsCoveredDrive = garage->driveParent->ActiveSelf();
        settingsCoveredDashboard = garage->performanceDashboardParent->ActiveSelf();
    }
    Hide(garage->carsMenuParent);
    Hide(garage->driveParent);
    // The showroom's stats would show through beside the panel.
    Hide(garage->performanceDashboardParent);
    Show(garage->settingsParent);
    RestartTween(garage->settingsParent, "TweenAlpha");
    Hide(garage->topLeftButtonsParent);
    Show(garage->backButtonObject);
    // Set only after the check above has run; set earlier, it would make every opening look like a
    // reopening and the covered menus would not be recorded.
    garage->currentAltMenu = AltMenu::SettingsMenu;
}

// Kilometres are the base unit, so the multiplier is 1. Buttons, saved choice, unit in memory and
// labels all change together here; UseMile must stay its mirror.
void GarageSettings::UseKM() {
    garage->mileMultiplier = 1;
    SetButtonColor(*kmButton, garage->activeButtonColor);
    SetButtonColor(*mileButton, garage->deactiveButtonColor);
    Prefs::SetString(TheManager::player.currentPlayerName + "DistanceUnit", "KM");
    // Must be set before UpdateKMLabels, which writes this text over the same KMLabels again.
    TheManager::player.currentDistanceUnit = "KM";
    // Empty slots in the label lists are allowed and skipped.
    for (auto& label : KMLabels)
        if (label) SetText(label, "KM");
    for (auto& label : KMHLabels)
        if (label) SetText(label, "KMH");
    // Runs once the multiplier and the unit are both in place, so that the refresh does not work
    // from the old ones.
    garage->UpdateMainLabels();
    UpdateKMLabels();
}

void GarageSettings::UseMile() {
    // Miles in one kilometre: 100 km come to about 62.1 miles.
    garage->mileMultiplier = 0.621371f;
    SetButtonColor(*kmButton, garage->deactiveButtonColor);
    SetButtonColor(*mileButton, garage->activeButtonColor);
    // Saved as "Mile", shown as "MI".
    Prefs::SetString(TheManager::player.currentPlayerName + "DistanceUnit", "Mile");
    // Memory holds the label's form and not the saved one, because UpdateKMLabels prints this
    // value as it stands.
    TheManager::player.currentDistanceUnit = "MI";
    for (auto& label : KMLabels)
        if (label) SetText(label, "MI");
    for (auto& label : KMHLabels)
        if (label) SetText(label, "MPH");
    garage->UpdateMainLabels();
    UpdateKMLabels();
}

// Reapplies the unit already chosen, to the map list and the distance labels. The speed labels in
// KMHLabels are not touched; UseKM and UseMile write those.
void GarageSettings::UpdateKMLabels() {
    garage->maps->ShowDistanceUnit();
    for (auto& label : KMLabels)
        if (label) SetText(label, TheManager::player.currentDistanceUnit);
}

void GarageSettings::UseEnglish() { ChooseLanguage(false); }
void GarageSettings::UseChinese() { ChooseLanguage(true); }

// The language is switched first, since the title further down is fetched through Localized and
// has to come back in the new one.
void GarageSettings::ChooseLanguage(bool chinese) {
    LanguageManager::ChooseLanguage(chinese ? Language::Chinese : Language::English);
    // The positions match the list in ShowSavedOptions: 0 is English, 1 is Chinese.
    SetOptionButtons({englishButton, chineseButton}, chinese ? 1 : 0);
    // The title is written by code: shown again in the new language.
    if (eng::Label* title = garage->mainTitleLabel.Get())
        for (const auto& [english, chineseText] : ChineseTexts())
            if (title->text == english || title->text == chineseText) {
                // The title may be showing either language, so both sides of the pair are
                // compared, but the English side is the key for the lookup. A title found in no
                // pair stays as it is.
                title->SetText(Localized(english));
                break;
            }
}

// The language buttons may be absent and are then passed over as a pair. The controller and
// graphics buttons have no such check and must be assigned.
void GarageSettings::ShowSavedOptions() {
    if (englishButton && chineseButton)
        SetOptionButtons({englishButton, chineseButton}, LanguageManager::IsChinese() ? 1 : 0);
    // The saved number is a position in this list, so the order has to match the numbers the
    // Activate methods pass: arrows 0, steering 1, tilt 2.
    SetOptionButtons({arrowsActivateButton, steeringactivateButton, tiltActivateButton},
                     Prefs::GetInt(TheManager::player.currentPlayerName + "CurrentControllerType"));
    // Same order as the numbers behind Low, Medium and High: 0, 1, 2.
    SetOptionButtons({lowGraphicsButton, mediumGraphicsButton, highGraphicsButton},
                     Prefs::GetInt("CurrentGraphicsLevel"));
}

// First step of the enjoyment prompt. The parent stays up while ShowNextPrompt swaps the pivots,
// starting with the one set moving here.
void GarageSettings::AskForEnjoying() {
    FadeIn(askForEnyingParent);
    RestartTween(askForEnyingPivot, "TweenPosition");
}

// Takes the level from TheManager and not from an argument. Levels 0 and 1 switch the effect off,
// 2 leaves it untouched, and a camera without the effect is passed over.
void GarageSettings::SetGraphicsQuality() {
    // Ambient occlusion only goes off here; it comes back with the next garage scene.
    if (TheManager::currentGraphicsLevel() <= 1)
        if (auto* occlusion = garage->myCamera->GetComponent<eng::AmbientOcclusionEffect>())
            occlusion->SetEnabled(false);
}

void GarageSettings::DisableEnyingAsk() {
    garage->blurEffect->SetEnabled(false);
    Hide(askForEnyingParent);
}

// A button's place in the list is its option number. With three buttons and chosen = 1 the middle
// one gets the active colour; a number outside the list leaves them all inactive. Each reference
// is used unchecked, so the list must hold no empty one.
void GarageSettings::SetOptionButtons(const std::vector<ButtonRef>& buttons, int chosen) {
    for (size_t i = 0; i < buttons.size(); ++i)
        SetButtonColor(*buttons[i], int(i) == chosen ? garage->activeButtonColor : garage->deactiveButtonColor);
}

// ---- the rest of the settings panel and the rating and follow prompts ----

void GarageSettings::LowGraphics() { ChooseGraphicsLevel(0); }
void GarageSettings::MediumGraphics() { ChooseGraphicsLevel(1); }
void GarageSettings::HighGraphics() { ChooseGraphicsLevel(2); }

// One number serves as saved value and as button position. It is stored before SetGraphicsQuality
// runs, because that method is not handed the level and asks TheManager for it.
void GarageSettings::ChooseGraphicsLevel(int level) {
    // The graphics level is the one setting kept without the player prefix.
    Prefs::SetInt("CurrentGraphicsLevel", level);
    SetOptionButtons({lowGraphicsButton, mediumGraphicsButton, highGraphicsButton}, level);
    SetGraphicsQuality();
}

// These numbers end up in the save, so renumbering them would change what an existing save means.
void GarageSettings::ActivateArrowsController() { ChooseControllerType(0); }
void GarageSettings::ActivateSteeringController() { ChooseControllerType(1); }
void GarageSettings::ActivateTiltController() { ChooseControllerType(2); }

void GarageSettings::ChooseControllerType(int type) {
    Prefs::SetInt(TheManager::player.currentPlayerName + "CurrentControllerType", type);
    SetOptionButtons({arrowsActivateButton, steeringactivateButton, tiltActivateButton}, type);
}

// Maps the slider linearly: 0 stores 0.87, 0.5 stores 1.12 and 1 stores 1.37. Changing either
// constant here alone would put the stored distance at a different place on the other slider.
void GarageSettings::SetCameraViewDistance() {
    // The pause menu's mapping: one stored distance sits at one place on both sliders.
    Prefs::SetFloat(TheManager::player.currentPlayerName + "CarViewDistanceMultiplier",
                    cameraViewDistanceSlider->value * 0.5f + 0.87f);
}

// The slider's value is saved as it is; the clamp to 0..1 is applied only when ApplyAudioVolume
// uses it.
void GarageSettings::SetAudioVolume() {
    Prefs::SetFloat(TheManager::player.currentPlayerName + "AudioVolume", audioVolumeSlider->value);
    // Heard at once: the garage's own sounds follow the slider, not only the next drive.
    ApplyAudioVolume(audioVolumeSlider->value);
}

// Scales from the level each source had when first met here, not from its current one, so repeated
// calls do not compound. A source authored at 0.8 goes to 0.4 at half volume and back to 0.8 at
// full. try_emplace records that first level and ignores later ones, so the volume should not be
// changed elsewhere before the first call.
void GarageSettings::ApplyAudioVolume(float volume) {
    for (const auto* source : {&garage->backgroundMusicSource, &garage->effectAudioSource, &garage->clickAudioSource}) {
        eng::AudioSource* s = source->Get();
        // A garage without one of these sources is accepted.
        if (!s) continue;
        // Each source keeps its authored level as the loudest the slider gives.
        auto authored = authoredVolumes.try_emplace(s, s->volume).first->second;
        s->volume = authored * std::clamp(volume, 0.0f, 1.0f);
    }
}

// Swaps one pivot for the next and leaves the parent and the blur alone; the Disable methods close
// those. The next pivot needs a panel or widget, an alpha tween and a position tween, or the step
// stops before the previous one is hidden.
void GarageSettings::ShowNextPrompt(const ObjRef& next, const ObjRef& previous) {
    FadeIn(next);
    RestartTween(next, "TweenPosition");
    Hide(previous);
}

// The answers open no page here: the desktop has no store page or social page to send anyone to.
void GarageSettings::EnyingButton() { ShowNextPrompt(enyingPivot, askForEnyingPivot); }
void GarageSettings::NotEnyingButton() { ShowNextPrompt(notEnyingPivot, askForEnyingPivot); }
// Both review answers lead on to the same follow question.
void GarageSettings::ReviewButton() { ShowNextPrompt(enyingFollowPivot, enyingPivot); }
void GarageSettings::NoReviewButton() { ShowNextPrompt(enyingFollowPivot, enyingPivot); }
// The two FromWindow answers end the enjoyment prompt; the two FromWindowAsk answers below end the
// separate prompt opened by AskForFollowing.
void GarageSettings::OpenFacebookFromWindow() { ShowNextPrompt(thanksForEnyingPivot, enyingFollowPivot); }
void GarageSettings::OpenTwitterFromWindow() { ShowNextPrompt(thanksForEnyingPivot, enyingFollowPivot); }
void GarageSettings::OpenFacebookFromWindowAsk() { ShowNextPrompt(thanksForFollowingPivot, askForFollowingPivot); }
void GarageSettings::OpenTwitterFromWindowAsk() { ShowNextPrompt(thanksForFollowingPivot, askForFollowingPivot); }

// Starts the follow prompt that stands on its own, with its own parent, apart from the follow
// question inside the enjoyment prompt.
void GarageSettings::AskForFollowing() {
    FadeIn(askForFollowingParent);
    RestartTween(askForFollowingPivot, "TweenPosition");
}

void GarageSettings::DisableFollowAsk() {
    garage->blurEffect->SetEnabled(false);
    Hide(askForFollowingParent);
}

// Undoes OpenSettings by the flags it recorded: what was closed before the panel opened stays
// closed.
void GarageSettings::BackFromSettings() {
    Hide(garage->settingsParent);
    if (settingsCoveredCars) {
        Show(garage->selectCarParent);
        Show(garage->carsMenuParent);
    }
    if (settingsCoveredDrive) Show(garage->driveParent);
    if (settingsCoveredDashboard) Show(garage->performanceDashboardParent);
    // Cleared so that a further call without a new opening does not bring back menus from the last
    // one.
    settingsCoveredCars = settingsCoveredDrive = settingsCoveredDashboard = false;
    Show(garage->topLeftButtonsParent);
    Hide(garage->backButtonObject);
    garage->DisableBlur();
    garage->currentAltMenu = AltMenu::None;
    // Writes the unit once more now that the covered menus are back.
    UpdateKMLabels();
}

// The quoted names are what scene data and by-name calls such as GarageCall's go through, so
// renaming a member must leave its string alone. The garage reference is not listed, as it is set
// when the garage wakes.
CARSHOP_COMPONENT(GarageSettings) {
    t.Field("askForEnyingParent", &GarageSettings::askForEnyingParent)
        .Field("askForEnyingPivot", &GarageSettings::askForEnyingPivot)
        .Field("KMLabels", &GarageSettings::KMLabels)
        .Field("KMHLabels", &GarageSettings::KMHLabels)
        .Field("arrowsActivateButton", &GarageSettings::arrowsActivateButton)
        .Field("steeringactivateButton", &GarageSettings::steeringactivateButton)
        .Field("tiltActivateButton", &GarageSettings::tiltActivateButton)
        .Field("lowGraphicsButton", &GarageSettings::lowGraphicsButton)
        .Field("mediumGraphicsButton", &GarageSettings::mediumGraphicsButton)
        .Field("highGraphicsButton", &GarageSettings::highGraphicsButton)
        .Field("kmButton", &GarageSettings::kmButton)
        .Field("mileButton", &GarageSettings::mileButton)
        .Field("englishButton", &GarageSettings::englishButton)
        .Field("chineseButton", &GarageSettings::chineseButton)
        .Method("OpenSettings", &GarageSettings::OpenSettings)
        .Method("UseKM", &GarageSettings::UseKM)
        .Method("UseEnglish", &GarageSettings::UseEnglish)
        .Method("UseChinese", &GarageSettings::UseChinese)
        .Method("UseMile", &GarageSettings::UseMile)
        .Method("SetGraphicsQuality", &GarageSettings::SetGraphicsQuality)
        .Method("UpdateKMLabels", &GarageSettings::UpdateKMLabels)
        .Method("DisableEnyingAsk", &GarageSettings::DisableEnyingAsk)
        .Field("cameraViewDistanceSlider", &GarageSettings::cameraViewDistanceSlider)
        .Field("audioVolumeSlider", &GarageSettings::audioVolumeSlider)
        .Field("enyingPivot", &GarageSettings::enyingPivot)
        .Field("notEnyingPivot", &GarageSettings::notEnyingPivot)
        .Field("enyingFollowPivot", &GarageSettings::enyingFollowPivot)
        .Field("thanksForEnyingPivot", &GarageSettings::thanksForEnyingPivot)
        .Field("askForFollowingParent", &GarageSettings::askForFollowingParent)
        .Field("askForFollowingPivot", &GarageSettings::askForFollowingPivot)
        .Field("thanksForFollowingPivot", &GarageSettings::thanksForFollowingPivot)
        .Method("LowGraphics", &GarageSettings::LowGraphics)
        .Method("MediumGraphics", &GarageSettings::MediumGraphics)
        .Method("HighGraphics", &GarageSettings::HighGraphics)
        .Method("ActivateArrowsController", &GarageSettings::ActivateArrowsController)
        .Method("ActivateSteeringController", &GarageSettings::ActivateSteeringController)
        .Method("ActivateTiltController", &GarageSettings::ActivateTiltController)
        .Method("SetCameraViewDistance", &GarageSettings::SetCameraViewDistance)
        .Method("SetAudioVolume", &GarageSettings::SetAudioVolume)
        .Method("EnyingButton", &GarageSettings::EnyingButton)
        .Method("NotEnyingButton", &GarageSettings::NotEnyingButton)
        .Method("ReviewButton", &GarageSettings::ReviewButton)
        .Method("NoReviewButton", &GarageSettings::NoReviewButton)
        .Method("OpenFacebookFromWindow", &GarageSettings::OpenFacebookFromWindow)
        .Method("OpenTwitterFromWindow", &GarageSettings::OpenTwitterFromWindow)
        .Method("OpenFacebookFromWindowAsk", &GarageSettings::OpenFacebookFromWindowAsk)
        .Method("OpenTwitterFromWindowAsk", &GarageSettings::OpenTwitterFromWindowAsk)
        .Method("AskForFollowing", &GarageSettings::AskForFollowing)
        .Method("DisableFollowAsk", &GarageSettings::DisableFollowAsk);
}
