#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class MenuController;

// The pause menu (general and settings tabs) and the car's condition: crashes, burned tyres,
// repairs, the way back to the garage.
class DrivePause : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;
    using SliderRef = eng::Ref<eng::Slider>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    void ResetCarInputs();
    void EnableCarSounds(bool enabled);
    void UseKM();
    void UseMile();
    void EnableHeadLights();
    void DisableHeadLights();
    void EnableManualShifting();
    void EnableAutomaticShifting();
    void SetGuiSizes();
    void PauseGame();
    void OpenPauseGeneral();
    void OpenPauseSettings();
    void SetAudioVolume(float value);
    void SetCameraViewDistance(float value);
    void SetArrowSensitivity(float value);
    void SetSteeringWheelSensitivity(float value);
    void SetTiltSensitivity(float value);
    void SetGuiSizeValue(float value);
    void ActivateArrowsController();
    void ActivateSteeringController();
    void ActivateTiltController();
    void ManualShiftingButton();
    void AutomaticShiftingButton();
    void GearUp();
    void GearDown();
    void HeadLightsButton();
    // The settings tab's display language and traffic density (saved; applied at once).
    void UseEnglish();
    void UseChinese();
    void TrafficLow();
    void TrafficNormal();
    void TrafficHigh();
    // The traffic manager's density for a saved level: 0 low, 1 normal, 2 high.
    static float TrafficDensity(int level);
    // The saved level; normal when the player never chose one.
    static int SavedTrafficLevel();
    void Start() override;
    void AbsButton();
    void EspButton();
    void DriftGripButton();
    void ResetCar();
    void RepairCar();
    void RepairButton();
    void RestartGameButton();
    void RestartFull();
    void BackToGarageButton();
    void CrashedCar(float intensity);
    void PlayCrashHuman();
    void CrashedCarFinished();
    void CollidedCar();
    void BurnedTires();
    void RepairCarTrigger(eng::Object* trigger);
    void TireTrigger(eng::Object* trigger);
    float remainingTireTime = 0, remainingDurability = 0;
    bool finished = false, burnedTires = false, crashedCar = false;
    std::vector<std::shared_ptr<eng::AudioClip>> crashHumanClips;
    std::shared_ptr<eng::AudioClip> smallCrashClip, tireBlowClip, rimSparkleAudio;
    eng::Ref<eng::AudioSource> effectSource;
    ObjRef pauseGeneralParent, pauseSettingsParent, pauseGeneralTab, pauseSettingsTab;
    SliderRef audioVolumeSlider, cameraViewDistanceSlider, guiSizeSlider;
    LabelRef pauseDriveLabel, pauseDriftLabel, pauseJumpLabel;
    std::vector<LabelRef> distanceUnitLabels, speedUnitLabels;
    ButtonRef kmButton, mileButton, manualShiftingButton, automaticShiftingButton, headLightsButton;
    ObjRef manualGearParent;
    ObjRef absOnIndicator, absOffIndicator, espOnIndicator, espOffIndicator, driftIndicator, gripIndicator;
    ObjRef headLightsOnIndicator, headLightsOffIndicator;
    // The drive's own headlight button (and its key): the same switch, without pausing.
    ButtonRef headLightsHudButton;
    ButtonRef englishButton, chineseButton, trafficLowButton, trafficNormalButton, trafficHighButton;
    std::vector<ObjRef> guiScalePivots;
    std::vector<ObjRef> pauseHiddenPanels;  // hidden on pausing (the challenge offer)
    // Resuming shows again what pausing hid.
    void ShowPanelsHiddenByPause();
    ObjRef sceneLoadFader;  // faded in before a restart or the way back to the garage
    // Car condition: the effects and pickups' companions.
    ObjRef rimSparkleParticleObject, tireExplodeParticle, rimOuter;
    ObjRef tireCollectedEffect, repairedEffect, tireWarning, crashWarning, crashSmokeParticles;
    ObjRef engineCrashedSmoke;
    std::vector<ObjRef> rimSparkles, outerRims;  // rear left, rear right while the tyres are burned
    float defaultForwardFriction = 1, defaultSidewaysFriction = 1;

   private:
    // Kilometres or miles everywhere the drive shows or saves them.
    void UseUnits(bool miles);
    std::vector<ObjRef> hiddenByPause;
    size_t crashHumanTurn = 0;
    eng::Routine LoadThroughLoader(std::string sceneName);
    void PlacePauseSliders();
    void ShowPauseDistances();
    void ApplyControllerChoice(int type);
    void ChooseTraffic(int level);
    void ShowLanguageAndTraffic();
};
