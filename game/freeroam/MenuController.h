#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/Widget.h"

namespace eng {
class VehicleController;
}
class GamePlayManager;
class SceneOpenerButton;
class SliderDecreaseValueOverTime;
class EventProperties;
class TimerObject;
class CheckpointRotator;
class GhostRecorder;
class GhostCar;
class SteeringWheel;

// The free-roam scene's controller. One class whose state is shared by every screen of the
// drive; its operations live in files by concern (StartUp.cpp, Hud.cpp, Zones.cpp, Pause.cpp,
// Scoring.cpp, ...). Each concern keeps its fields and declarations in its own section below so
// that work on one screen never touches another's lines.
class MenuController : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;
    using SpriteRef = eng::Ref<eng::Sprite>;
    using SliderRef = eng::Ref<eng::Slider>;

    MenuController();

    // ---- start-up, main loop, HUD and zones (StartUp.cpp, Hud.cpp, Zones.cpp) ----
    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayGame();
    void UpdateDriveKM();
    void SaveCurrentValues();
    void UpdateTopBar();
    eng::Routine FreezeFrame();
    void StartFreezeFrame();  // FreezeFrame as a stored routine, for buttons and other screens
    void DisableBlur();
    void DestroyFader();
    void DisableFaderPanel();
    void DisableFreeModeParent();
    void SetActiveAllButtons(bool activated);
    void OpenMessage(std::string messageText);
    void OpenMessageYield(float waitTime, std::string messageTextYield);
    void DisableMessage();
    eng::Routine UiCenterMap();
    void StartUiCenterMap();
    void StopCarForVisual();
    eng::Routine KeepCarSamePlace();
    eng::Routine PlayLoop();

    void DisablePort();
    void EnablePort();
    void DisableCity();
    void EnableCity();
    void DisableOffroad();
    void EnableOffroad();
    void DisableAirport();
    void EnableAirport();
    // Names zone triggers and the scene may call; nothing to do for them here.
    void DisableTerrain() {}
    void ActivateTerrain() {}
    void DisableCityProps() {}
    void ActivateCityProps() {}
    void CheckFirstChallangesCompleted() {}
    void UnlockMapLocked() {}

    // The message banner's fade length: text length / 5 s, or / 2 s at event level 0.
    static int MessageFadeSeconds(int textLength, int eventLevel);
    // Nitro gauges shown for a tank of this size (1, 2 or 3).
    static int NitroGaugeCount(float maxNosTank);

    eng::Ref<GamePlayManager> gpm;
    eng::Ref<eng::VehicleController> vehicleController;
    eng::Ref<EventProperties> eventProperties;
    int eventLevel = 0;
    int eventLevelNoZero = 0;
    float mileMultiplier = 1;
    float driftMultiplier = 1;
    float closestDistance = 1000000;
    float scoreToShow = 0;
    std::string scoreType;
    bool driftActivated = false, jumpActivated = false, collidedDrifting = false, stopScore = false,
         scorePopupDisabled = false;
    eng::Vec3 jumpedPoint{}, prevDriftPoint{};
    float bestDriftScore = 0, bestJumpScore = 0;
    bool cashBonusActive = false;
    float bonusStartedScore = 0;
    int bonusCashTemp = 0;
    bool resetingCar = false, restartingCar = false;
    float driveKM = 0, driftKM = 0, jumpKM = 0;
    float startedDriveKM = 0, startedCarDriveKM = 0, startedDriftKM = 0, startedJumpKM = 0;
    eng::Vec3 lastCarPosition{}, currentCarPosition{};
    bool driftEventMode = false, activateWrongWay = false, wrongWay = false;
    bool eventFinished = false, eventMenu = false, zeroLose = false;
    int totalReward = 0;
    ObjRef timerObject;
    eng::Ref<TimerObject> timerClass;
    bool paused = false;
    int pausedCount = 2;
    bool headLightsOn = false;
    float defaultCameraFar = 0;
    float defaultRange = 0;
    float stockTpsHeight = 0;
    static inline float defMinFOV = 0, defMaxFOV = 0;
    eng::RoutineHandle smashCo, eventCo, countdownCo, gravityCo, freezeFrameCo, cinematicCo, doubleDriftCo;

    // The HUD and the panels the start-up and the main loop touch.
    LabelRef speedLabel, gearLabel;
    ObjRef rpmArrowGui;
    SpriteRef nosTankRateOne, nosTankRateTwo, nosTankRateThree;
    ObjRef nosParent, nosPivot;
    ObjRef faderpanel, faderstart, faderEvent, flashEventContinue, freeModeStart;
    ObjRef arrowsControllerParent, steeringControllerParent, tiltControllerParent;
    ButtonRef arrowsActivateButton, steeringactivateButton, tiltActivateButton;
    eng::Color controllerActivatedColor{1.0f, 0.55f, 0.12f, 1}, controllerDefaultColor{1, 1, 1, 1};
    SliderRef arrowSensitivitySlider, steeringWheelSensitivitySlider, tiltSensitivitySlider;
    ObjRef renderedTextureObject, renderTexturePanel;
    std::shared_ptr<eng::Texture> renderTexture, gameplayRenderTexture;
    LabelRef cashLabel, diamondLabel;
    ObjRef topBarParent, pauseParent, gamePlayParent;
    std::vector<ButtonRef> allGamePlayButtons;
    LabelRef messageLabel;
    ObjRef messageParent, messagePivot;
    eng::Ref<eng::ScrollView> mapPanel;
    ObjRef scorePopupParent, cashBonusParent, bonusCashPivot;
    eng::Ref<eng::AudioSource> musicSource;
    std::shared_ptr<eng::AudioClip> musicClip, generalClick;
    eng::Ref<eng::BlurEffect> constantBlurEffect;
    LabelRef currentTimerLabel;

   private:
    void ApplyControllerType(int type);
    void ApplyChaseCamera();
    eng::Routine FreezeFrameCo();
    eng::Routine OpenMessageYieldCo(float waitTime, std::string text);
    eng::Routine DisableRenderTextureLater();
    eng::Routine UiCenterMapCo();
    eng::Camera* MainCamera() const;
    eng::Vec2 ScreenSize() const;

   public:
    // ---- controls (game/controls, Controls.cpp) ----
    // The stored sensitivities put into the three steering sets.
    void ApplySensitivities(float arrows, float steeringWheel, float tilt);
    // The wheels of the steering-wheel set (their maximum angle follows the sensitivity).
    std::vector<eng::Ref<SteeringWheel>> steeringWheels;

    // ---- pause and car condition (Pause.cpp, CarCondition.cpp) ----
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
    std::vector<ObjRef> guiScalePivots;
    std::vector<ObjRef> pauseHiddenPanels;  // hidden on pausing (the challenge offer)
    ObjRef sceneLoadFader;                  // faded in before a restart or the way back to the garage
    // Car condition: the effects and pickups' companions.
    ObjRef rimSparkleParticleObject, tireExplodeParticle, rimOuter;
    ObjRef tireCollectedEffect, repairedEffect, tireWarning, crashWarning, crashSmokeParticles;
    ObjRef engineCrashedSmoke;
    std::vector<ObjRef> rimSparkles, outerRims;  // rear left, rear right while the tyres are burned
    float defaultForwardFriction = 1, defaultSidewaysFriction = 1;

   private:
    eng::Routine LoadThroughLoader(std::string sceneName);
    void PlacePauseSliders();
    void ShowPauseDistances();
    void ApplyControllerChoice(int type);

   public:
    // ---- cameras (Cameras.cpp) ----
    void UseTPSCamera();
    void DisableRenderTexture();
    void UseHoodCamera();
    void UseInsideCamera();
    void ChangeCamera();
    void UseCinematicCamera();
    void ChangeCinematicCameraPosition();
    void DisableCinematicFade();
    void DisableMainCamera(float time);
    std::string currentCameraMode = "TPS";
    int currentCameraModeNumber = 0;
    bool usingCinematicCamera = false;
    int previousCinematicRandom = 0;
    ObjRef cinematicFade;
    eng::Ref<eng::AudioSource> clickSource;

   private:
    void UseCarAnchor(eng::Object* anchor, eng::Object* other, const char* mode);
    void ParentRigTo(eng::Object& spot);
    eng::Routine ChangeCinematicCameraPositionCo();
    eng::Routine DisableMainCameraCo(float time);

   public:
    // ---- scoring (Scoring.cpp) ----
    // The every-frame watches of the main loop and the cash bonus count.
    void JumpWatch();
    void DriftWatch();
    void CashBonusArea();
    void StartedScore();
    void JumpedScore();
    void DriftingScore();
    void FinishedJumpScore();
    void FinishedScore();
    eng::Routine FinalizeDrifting();
    void ExtraNos();
    void CashBonusAreaEnter();
    void CashBonusAreaExit();
    eng::Routine ExitCashBonus();
    eng::Routine LostDrift();
    void StartLostDrift();  // LostDrift as a routine of this controller, for callers by name
    void DoubleDrift();
    eng::Routine DoubleDriftPoints();
    // One street-show box hit: its signed points join the sum the smash popup shows.
    void SmashPoints(int points);
    eng::Routine SmashPointsCoroutine();
    void DisableScorePopup();
    void DisableBestScore();
    void DisableGeneralScore();
    void DisableExtraNosLabel();
    void DestructedProp(int /*bountyPower*/) {}
    float nosDif = 0, extraNos = 0;
    int smashPoints = 0, tempSmashPoints = 0;
    LabelRef scoreLabel, scoreTypeLabel, driftMultiplierLabel, bestScoreLabel, bestScoreTextLabel, bonusCashLabel,
        extraNosLabel, smashPointLabel;
    ObjRef bestScoreParent, bestScoreEffect, smashPointParent, doubleDriftButton, doubleDriftParent, generalScoreParent;
    SliderRef doubleDriftSlider;
    eng::Ref<SliderDecreaseValueOverTime> doubleDriftSliderDecrease;

   private:
    void ShowBestScore(const char* english);

   public:
    // ---- triggers and pickups (Triggers.cpp) ----
    void GeneralCash(int cash);
    void DisableGeneralCash();
    void GeneralItem(const std::string& itemType, const std::string& itemID);
    void MapCollected();
    void DisableMapCollected();
    void DiamondCollect(std::string diamondID);
    void DisableDiamond();
    void LockedMapInfo(std::string mapName);
    void DisableLockedMapInfo();
    void RestartZone(eng::Object* restartTransform);
    eng::Routine RestartZoneCar(eng::Ref<eng::Object> restartTransformCar);
    void EnterNoGravityZone();
    void ExitNoGravityZone();
    eng::Routine GravityEffect();
    void StartGravityEffect();
    void DisableGravityEffect();
    void AudioReverbZoneEnter();
    void AudioReverbZoneExit();
    void DoubleScoreTrigger(eng::Object* trigger);
    void DisableEffects();
    LabelRef generalCashLabel, lockedMapInfo, lockedMapTitle;
    ObjRef generalCashParent, generalCashPivot, mapCollectedParent, mapCollectedBackground, diamondCollectParent,
        diamondCollectPivot, diamondVortex, lockedMapParent, gravityEffect, gravitySoundObject, audioReverbZone,
        doubleScoreEffect;
    eng::Ref<eng::AudioSource> effectSoundSource;
    std::shared_ptr<eng::AudioClip> boxImpactClip, gravityLoopUpClip, gravityDownClip;

    // ---- market (Market.cpp) ----
    void OpenMarket();
    void CloseMarket();
    void CloseMarketAsk();
    // The shop-entry prompt while the car is inside a shop's volume ("CarShop", "TuningShop").
    void ShopTrigger(const std::string& shopName, bool stayingInside);
    ObjRef shopEnterParent, shopEnterPivot;
    LabelRef shopEnterTitle, shopEnterDescription;
    eng::Ref<SceneOpenerButton> shopEnterButton;
    // The world's map panel is open (a world that has one sets it): the market then keeps its backing.
    bool map = false;

    // ---- challenges (Challenges.cpp, TimeTrial.cpp, Parkour.cpp, StreetShow.cpp, DriftExtreme.cpp, SpeedCameras.cpp)
    // ---- Offer, bet, start, countdown, result, retry, leave and cancel (Challenges.cpp).
    void ActivateEventTriggerParent();
    void CancelEventTrigger();
    void ActivateAcceptBetParent();
    void DisableAcceptBetParent();
    void StartEvent();
    void CountDownChallenge();
    void ExtraTime();
    void ExtraTimeSmash();
    void DisableExtraTimeParent();
    void FinishedEvent();
    void FailedEvent();
    void FinishedGameCoroutine(bool finished);
    void SaveEvent();
    void FinishedContinue();
    void RetryButton();
    void LeaveButton();
    void CancelEvent();
    void ReduceLoseText();
    int eventBoostDiamond() const { return 1; }
    void ShowRewardedVideoCash();
    void ShowRewardedVideoDiamond();
    void DoubleCashAD();
    void AskRewarded();
    // Ends of the prompt and reward banners (bound by the scene).
    void CloseAskRewarded();
    void DisableRewardAdSuccess();
    void DisableSuccessRewardedDiamond();
    void DisableFastEventInfo();
    // The stake waiver: a granted video on the bet screen lets the player accept with no stake.
    void ZeroLoseVideoGranted();
    // A retry costs the stake again; the player has to be able to pay it (see RetryButton).
    bool CanPayRetry() const;

    // Time trial and parkour (TimeTrial.cpp, Parkour.cpp).
    void StartTimeTrial();
    void StartParkour();
    void MoveCheckpointCollider();
    void NextParkourCheckpoint();
    void ReturnParkour();
    void FalledFromParkour();
    void ActivateReturnParkourAdvisor();
    void DisableReturnParkourAdvisor();
    void InstantiateNavArrow(eng::Object* lookTarget, eng::Object* carPosition);

    // Street show and drift extreme (StreetShow.cpp, DriftExtreme.cpp).
    void StartStreetShow();
    void StartDriftExtreme();
    void StreetShowPointUp(int point);
    void StreetShowPointDown(int point);
    void SetStreetShowSliderValue();
    void SetDriftExtremeDashboard();
    void WrongWayWatch();

    // The ghost of a time trial's best run (TimeTrial.cpp): recorded while a trial runs, driven
    // beside the car on the next attempt, the gap to it shown at each checkpoint.
    void GhostButton();
    bool GhostsEnabled() const;
    LabelRef ghostGapLabel;
    ObjRef ghostOnIndicator, ghostOffIndicator;
    eng::Ref<GhostRecorder> ghostRecorder;
    eng::Ref<GhostCar> ghostCar;

    // Speed cameras (SpeedCameras.cpp).
    void EventInfo(eng::Object* eventPropertiesObject);
    void SpeedCamera();
    void DisableCapturedSpeed();
    void DisableFlash();
    void DisableTooSlow();

    // Offer and bet screen.
    ObjRef eventTriggerParent, firstParent, firstTitlePivot;
    LabelRef eventTitleLabel;
    ButtonRef startEventButton;
    ObjRef acceptBetParent, acceptBetPivot;
    LabelRef acceptWinCashLabel, acceptLoseCashLabel, acceptBetTipLabel;
    ButtonRef acceptButton, cancelBetButton;
    ObjRef rewardedVideoButtonBet;
    LabelRef rewardedVideoBetLabel;
    eng::Ref<eng::Widget> loseBackground;
    eng::Color loseBackgroundColor{0.75f, 0.1f, 0.1f, 1};
    ObjRef freeroamParent, pauseChallangeParent, pauseFreeroamParent;
    // Start, countdown and run.
    ObjRef starterWaitParent;
    LabelRef starterWaitLabel;
    ObjRef flashEvent, eventLoadingParent, leaveEventButton;
    LabelRef currentDashboardTitleLabel;
    std::shared_ptr<eng::AudioClip> threeClip, twoClip, oneClip, goClip;
    ObjRef extraTimeParent, extraTimePivot;
    LabelRef extraTimeLabel;
    // Result screen.
    ObjRef finishedParent, eventFinishedScalePivot, finishedTextParent, finishedTotalParent, finishedTopLeftText;
    ObjRef finishedCashPivot, cashBackground, eventFailedParent, eventFailedButtonsParent, finalButtonsParent;
    ObjRef continueButtonWidgetObject, doubleCashButtonParent, finishedEventCinematicFade;
    LabelRef finishedCashLabel;
    ButtonRef eventFinishedContinueButton, retryEventButton, leaveEventbutton, openMarketButton;
    // Rewarded videos.
    ObjRef rewardedVideoGameplayButtonObject, rewardAdSuccessParent, successRewardedDiamondParent, adTimerParent,
        askRewardedParent;
    ButtonRef rewardedVideoButton;
    // Checkpoint courses.
    std::vector<ObjRef> checkpoints;
    ObjRef checkpointCollider;
    eng::Ref<CheckpointRotator> cr;
    int currentCheckpointNumber = 0;
    int currentLap = 0;
    ObjRef lastCheckpointPosition;
    ObjRef timeTrialParent, parkourParent, navArrow;
    ObjRef timeTrialDashboardParent, timeTrialLapParent, timeTrialNoLapParent, extraTimeTrialButton;
    LabelRef timeTrialTimerLabel, totalCheckpointLabel, completedCheckpointLabel, totalLapLabel, currentLapLabel,
        extraTimeTrialDiamondLabel, extraTimeTimeLabel;
    ObjRef parkourDashboardParent, nextCheckpointParkourButton, returnParkourButton, returnParkourAdvisorParent,
        restartCarButton;
    LabelRef parkourTotal, parkourCompleted, nextCheckpointDiamondLabel;
    // Points courses.
    int requiredPointsToComplete = 0;
    float currentDriftPoints = 0;
    float distanceFromCheckpoint = 0;
    bool wrongWayStarted = false;
    eng::Vec3 wrongWayStartedPosition{};
    float wrongWayDistance = 0;
    ObjRef streetShowParent, driftExtremeParent;
    ObjRef streetShowDashboardParent, extraTimeSmashButton, streetShowFinishParent;
    LabelRef streetShowTimerLabel, streetShowCurrentPointsLabel, streetShowRequiredPointsLabel,
        extraTimeSmashDiamondLabel, extraTimeSmashLabel;
    SliderRef streetShowSlider;
    ObjRef driftExtremeDashboardParent, driftExtremeTimeParent, driftExtremeCheckpointParent, wrongWayParent;
    LabelRef driftExtremeTimerLabel, driftExtremeCurrentPointsLabel, driftExtremeRequiredPointsLabel,
        driftTotalCheckpointsLabel, driftCurrentCheckpointLabel, doubleDriftDiamondLabel;
    SliderRef driftExtremeSlider;
    // Speed cameras.
    float requiredSpeed = 0, currentSpeed = 0;
    eng::Quat speedCameraRot{};
    ObjRef fastEventObject;
    ObjRef fastEventInfoParent, speedCapturedParent, tooSlowParent, flash;
    LabelRef fastEventNameLabel, fastEventPurposeLabel, fastEventCashLabel, speedCamCapturedCashLabel,
        speedCapturedSpeedLabel, tooSlowRequiredSpeedLabel, tooSlowCapturedSpeedLabel, lowerSpeedDiamondLabel;
    ObjRef tooSlowBackground, tooSlowCapturedPivot, tooSlowRequiredPivot, tooSlowText, tooSlowBackEffect;
    std::shared_ptr<eng::AudioClip> speedCapturedClip;

   private:
    eng::Routine StartTimeTrialCo();
    eng::Routine StartParkourCo();
    eng::Routine StartStreetShowCo();
    eng::Routine StartDriftExtremeCo();
    eng::Routine CountDownChallengeCo();
    eng::Routine FinishedGameCo(bool finished);
    void FlashLeavingChallenge();
    eng::Routine FinishedContinueCo();
    eng::Routine LeaveChallengeCo();
    eng::Routine ReduceLoseTextCo();
    eng::Routine DoubleCashCo();
    // The steps every start shares before its course is laid (the fade is already over).
    void CommonChallengeSetUp();
    void GiveControl(bool handbrakeOff);
    void PlaceCarAt(const eng::Object& where);
    void TurnCameraRigTo(const eng::Quat& rotation);
    void ShowCountdownTime(const LabelRef& label, float seconds);
    void StartCountdownTimer(const LabelRef& label, float seconds);
    void SetTrafficCarsShown(bool shown);
    void PlayEffect(const std::shared_ptr<eng::AudioClip>& clip);
    void ShowExtraTimeBanner(const std::string& text);
    void EndKindOnSuccess();
    eng::Object* RecordObject() const;
    // The running challenge's kind, kept at the start: a won challenge's marker (and its record)
    // is gone before the result screen is left.
    std::string runningKind;
    // The course of the running challenge, "Events/<level>/<folder>/<no>_<kind>", made at the origin.
    eng::Object* InstantiateCourse(const char* folder);
    // The moving checkpoint from its template the first time, shown again afterwards.
    void EnsureCheckpointCollider(const char* templatePath);
    // Takes the course's checkpoints and puts the trigger on the first.
    void TakeCourseCheckpoints(eng::Object& course);
    // Courses float over the city: their own shadows would only darken the streets below.
    static void NoCastShadows(eng::Object& root);
    // Destroys the run's course and hides its dashboard (continue and cancel).
    void DropCourse(bool afterSuccess);
    void StartGhost();
    void MarkGhostCheckpoint();
    void EndGhost(bool won);
    // Holds the scene's gas pedal down, as the player's finger would.
    void PressGas();

   public:
};
