#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/car/CarKeeper.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/CameraRotateAround.h"

class MainGarageManager;

class GarageSettings : public eng::Component {
   public:
    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    // ---- settings (Settings.cpp) ----
    void OpenSettings();
    void UseKM();
    void UseMile();
    void SetGraphicsQuality();
    void UpdateKMLabels();
    void DisableEnyingAsk();
    void LowGraphics();
    void MediumGraphics();
    void HighGraphics();
    void ActivateArrowsController();
    void ActivateSteeringController();
    void ActivateTiltController();
    void SetCameraViewDistance();
    void SetAudioVolume();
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
    ObjRef askForEnyingParent, askForEnyingPivot;
    ObjRef enyingPivot, notEnyingPivot, enyingFollowPivot, thanksForEnyingPivot, askForFollowingParent,
        askForFollowingPivot, thanksForFollowingPivot;

   private:
    void ChooseGraphicsLevel(int level);
    void ChooseControllerType(int type);
    void ShowNextPrompt(const ObjRef& next, const ObjRef& previous);

   public:
    std::vector<LabelRef> KMLabels, KMHLabels, mapKMLabels;
    // ---- buttons ----
    ButtonRef arrowsActivateButton, steeringactivateButton, tiltActivateButton, lowGraphicsButton, mediumGraphicsButton,
        highGraphicsButton, kmButton, mileButton;
    void ApplyAudioVolume(float volume);

   private:
    std::map<const eng::AudioSource*, float> authoredVolumes;

   public:
    void BackFromSettings();

   private:
    // The menus the settings panel hid when it opened, shown again when it closes.
    bool settingsCoveredCars = false, settingsCoveredDrive = false, settingsCoveredDashboard = false;

   public:
    void SetOptionButtons(const std::vector<ButtonRef>& buttons, int chosen);
};
