#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class Button;
class Label;
class Object;
class Slider;
}  // namespace eng
class MainGarageManager;

// The settings panel over the garage: distance unit, graphics quality, controller type, camera
// distance and volume, and the prompts that ask for a review and a follow.
class GarageSettings : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    // ---- the panel and its options (GarageSettings.cpp) ----
    void OpenSettings();
    void BackFromSettings();
    void UseKM();
    void UseMile();
    void UpdateKMLabels();
    void SetGraphicsQuality();
    void LowGraphics();
    void MediumGraphics();
    void HighGraphics();
    void ActivateArrowsController();
    void ActivateSteeringController();
    void ActivateTiltController();
    void SetCameraViewDistance();
    void SetAudioVolume();
    void ApplyAudioVolume(float volume);
    void SetOptionButtons(const std::vector<ButtonRef>& buttons, int chosen);
    // The controller and graphics buttons as the save has them, when the garage starts.
    void ShowSavedOptions();
    // The display language, saved and shown at once on every text of the garage.
    void UseEnglish();
    void UseChinese();
    // ---- the prompts; "Enying" is spelled as buttons and the design text know it ----
    // The prompt that asks whether the player enjoys the game.
    void AskForEnjoying();
    void DisableEnyingAsk();
    void EnyingButton();
    void NotEnyingButton();
    void ReviewButton();
    void NoReviewButton();
    void OpenFacebookFromWindow();
    void OpenTwitterFromWindow();
    void AskForFollowing();
    void OpenFacebookFromWindowAsk();
    void OpenTwitterFromWindowAsk();
    void DisableFollowAsk();

    eng::Ref<eng::Slider> cameraViewDistanceSlider, audioVolumeSlider;
    // The prompts' panels, "Enying" spelled as the scene data and the design text know it.
    ObjRef askForEnyingParent, askForEnyingPivot;
    ObjRef enyingPivot, notEnyingPivot, enyingFollowPivot, thanksForEnyingPivot, askForFollowingParent,
        askForFollowingPivot, thanksForFollowingPivot;
    std::vector<LabelRef> KMLabels, KMHLabels;
    // "steeringactivateButton" is spelled as the scene data and the design text know it.
    ButtonRef arrowsActivateButton, steeringactivateButton, tiltActivateButton, lowGraphicsButton, mediumGraphicsButton,
        highGraphicsButton, kmButton, mileButton, englishButton, chineseButton;

   private:
    void ChooseGraphicsLevel(int level);
    void ChooseControllerType(int type);
    void ChooseLanguage(bool chinese);
    void ShowNextPrompt(const ObjRef& next, const ObjRef& previous);
    std::map<const eng::AudioSource*, float> authoredVolumes;
    // The menus the settings panel hid when it opened, shown again when it closes.
    bool settingsCoveredCars = false, settingsCoveredDrive = false, settingsCoveredDashboard = false;
};
