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
class ChallengeFlow;
class CheckpointCourses;
class PointsCourses;
class SpeedCameras;
class DrivePause;
class Scoring;
class Pickups;
class DriveCameras;
class FreeroamMarket;

// The free-roam scene's controller: the drive's shared state and HUD (start-up, main loop, top
// bar, messages, zones, the steering sets). Each other concern is a component of its own on the
// same object (ChallengeFlow, CheckpointCourses, PointsCourses, SpeedCameras, DrivePause, Scoring,
// Pickups, DriveCameras, FreeroamMarket), reaching this state through its `mc` reference; the
// controller keeps one reference to each so that the main loop calls them in a fixed order.
class MenuController : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;
    using SpriteRef = eng::Ref<eng::Sprite>;
    using SliderRef = eng::Ref<eng::Slider>;

    // The other screens of the drive, found on this object by Awake (each gets this controller).
    eng::Ref<ChallengeFlow> challengeFlow;
    eng::Ref<CheckpointCourses> checkpointCourses;
    eng::Ref<PointsCourses> pointsCourses;
    eng::Ref<SpeedCameras> speedCameras;
    eng::Ref<DrivePause> drivePause;
    eng::Ref<Scoring> scoring;
    eng::Ref<Pickups> pickups;
    eng::Ref<DriveCameras> driveCameras;
    eng::Ref<FreeroamMarket> freeroamMarket;

    // A zone names an operation of whichever screen owns it: the timed call goes to that one.
    void InvokeZoneOperation(const std::string& operation);

    MenuController();
    void Awake() override;
    void Start() override;
    void Update() override;
    void PlayGame();
    void UpdateDriveKM();
    // The car was put somewhere else (a carry-back, a restart zone, a challenge's start): the road
    // up to `from` counts as driven, the jump does not.
    void CarPlacedFrom(eng::Vec3 from);
    // Every way out of the road keeps the distances: a shop's door as well as the pause menu.
    void SaveDriveOnLeaving();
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
    void CheckFirstChallangesCompleted() {}  // spelled as the design text knows it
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
    bool resetingCar = false, restartingCar = false;  // spelled as the design text knows it
    float driveKM = 0, driftKM = 0, jumpKM = 0;
    float startedDriveKM = 0, startedCarDriveKM = 0, startedDriftKM = 0, startedJumpKM = 0;
    eng::Vec3 lastCarPosition{}, currentCarPosition{};
    bool driftEventMode = false, activateWrongWay = false, wrongWay = false;
    bool eventFinished = false, eventMenu = false;
    eng::Ref<TimerObject> timerClass;
    bool paused = false;
    int pausedCount = 2;
    bool headLightsOn = false;
    float defaultCameraFar = 0;
    float defaultRange = 0;
    float stockTpsHeight = 0;
    eng::RoutineHandle eventCo, freezeFrameCo;
    // The HUD and the panels the start-up and the main loop touch.
    LabelRef speedLabel, gearLabel;
    ObjRef rpmArrowGui;
    SpriteRef nosTankRateOne, nosTankRateTwo, nosTankRateThree;
    ObjRef nosParent, nosPivot;
    ObjRef faderpanel, faderstart, faderEvent, flashEventContinue, freeModeStart;  // spelled as scene data knows them
    ObjRef arrowsControllerParent, steeringControllerParent, tiltControllerParent;
    ButtonRef arrowsActivateButton, steeringactivateButton, tiltActivateButton;  // spelled as scene data knows it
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
    ObjRef scorePopupParent;
    eng::Ref<eng::AudioSource> musicSource;
    std::shared_ptr<eng::AudioClip> musicClip, generalClick;
    eng::Ref<eng::BlurEffect> constantBlurEffect;
    LabelRef currentTimerLabel;
    void ApplyControllerType(int type);

   private:
    void ApplyChaseCamera();
    eng::Routine FreezeFrameCo();
    eng::Routine OpenMessageYieldCo(float waitTime, std::string text);
    eng::Routine DisableRenderTextureLater();
    eng::Routine UiCenterMapCo();
    eng::Camera* MainCamera() const;
    eng::Vec2 ScreenSize() const;

   public:
    // The stored sensitivities put into the three steering sets.
    void ApplySensitivities(float arrows, float steeringWheel, float tilt);
    // The wheels of the steering-wheel set (their maximum angle follows the sensitivity).
    std::vector<eng::Ref<SteeringWheel>> steeringWheels;
};
