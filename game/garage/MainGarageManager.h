#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "game/garage/GarageMenus.h"

namespace eng {
class AudioClip;
class AudioSource;
class BlurEffect;
class Button;
class Camera;
class Label;
class Object;
class Template;
class Texture;
}  // namespace eng
class CameraRotateAround;
class CarKeeper;
class PartKeeperSimple;
class StockCarProperties;

class Showroom;
class Upgrades;
class Customization;
class Wheels;
class MapList;
class GarageSettings;

// The garage scene: the cars on the turntable, the camera rig, the menus and the back button,
// titles, the message box and the way out to the road. Each screen is a component of its own on
// the same object (Showroom, Upgrades, Customization, Wheels, MapList, GarageSettings) that
// reaches this shared state through its `garage` reference.
class MainGarageManager : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    MainGarageManager();

    // ---- start-up (StartUp.cpp) ----
    void Awake() override;
    void Start() override;
    void SetFirstTimeSettings();
    void SetCarPrefs();
    void InstantiateCars();
    void InstantiateCurrentCar();
    void UpdateMainLabels();
    // ---- navigation (Navigation.cpp) ----
    void BackButton();
    void DisableBlur();
    void ChangeTitle(std::string text);
    void TweenCamera(float cameraCenterRotationY, float cameraObjectPositionZ, float cameraObjectPositionY,
                     float cameraObjectPositionX, float cameraCenterRotationX);
    void OpenMessage(std::string message);
    void CloseMessage();
    void DisableMessage();
    void CloseCareerCreatedParent();
    void DisableCareerCreatedParent();
    void LookButton();
    // The look menu's way back: the look mode has no back step of its own.
    void LeaveLookButton();
    void ExitGameButton();
    void ExitGame();
    void OpenFirstMenu();
    void DriveButton();
    void FreeModeButton();
    void TrafficModeButton();
    // Straight to the road from the showroom.
    void OpenMapsButton();

    // The screens, found on this object when the garage wakes.
    eng::Ref<Showroom> showroom;
    eng::Ref<Upgrades> upgrades;
    eng::Ref<Customization> customization;
    eng::Ref<Wheels> wheels;
    eng::Ref<MapList> maps;
    eng::Ref<GarageSettings> settings;

    // The price of the purchase being made (upgrades, customisation, parts).
    int currentCustomizationPrice = 0;
    // The car on the turntable.
    eng::Object& ShownCar();
    // ---- menu state ----
    GarageMenu currentMenu = GarageMenu::Garage;
    AltMenu currentAltMenu = AltMenu::None;
    CustomizationMenu currentCustomizationMenu = CustomizationMenu::Main;
    // ---- camera rig ----
    ObjRef myCamera;
    eng::Ref<eng::Camera> mainCamera;
    ObjRef cameraCenter, cameraAnimPivot, cameraRotatePivot, screenRatioPivot;
    eng::Ref<CameraRotateAround> cameraRotateAround;
    eng::Ref<eng::BlurEffect> blurEffect;
    ObjRef directionalLight;  // its shadows are switched off while the garage runs
    ObjRef garageSky;         // carries the sky whose hour the garage sets
    // Home positions recorded at start-up.
    float cameraStartZ = 0;
    eng::Vec3 startedCameraCenterPos{}, startCamCenterPosition{}, startCamPivotPosition{}, camAnimStartPosition{};
    // ---- the garage's cars ----
    std::vector<ObjRef> cars;
    ObjRef carPosition;
    int currentCarNumber = 0;
    std::string currentCarID;
    eng::Ref<StockCarProperties> scp;
    eng::Ref<CarKeeper> carKeeper;
    eng::Ref<PartKeeperSimple> currentPartKeeper;
    ObjRef currentPartsPosition, partsPivot, carLedProjector, firstCarObject;
    bool garageLoaded = false;
    int currentDirection = 0;
    int currentPrice = 0;
    // ---- status ----
    int currentGameStatus = 0;
    float mileMultiplier = 1;
    // ---- panels ----
    ObjRef firstMenuParent, carsMenuParent, selectCarParent, driveParent, driveModesPivot, settingsParent,
        upgradeParent, visualParent, partsParent, mapsMenuParent, topLeftButtonsParent, backButtonObject,
        performanceBarsParent, performanceDashboardParent, mainButtonsParent, mainButtonsPivot, mainMenuParent,
        uiRootObject, lookMenuParent, cameraAroundButton, bankAdvisorParent, messageParent, messagePivot,
        newCareerCreatedParent, exitGameConfirmation, exitGamePivot, fadeStart, fadeLoading, fadeClose,
        renderedTextureObject;
    // ---- labels ----
    LabelRef mainTitleLabel, messageLabel, cashLabel, diamondLabel, totalDriveLabel, bestDriftLabel, bestJumpLabel;
    ObjRef cameraRotateButton;
    eng::Color activeButtonColor{1.0f, 0.55f, 0.12f, 1};
    eng::Color deactiveButtonColor{0.32f, 0.35f, 0.42f, 1};  // spelled as the scene data knows it
    // ---- sound ----
    eng::Ref<eng::AudioSource> backgroundMusicSource, effectAudioSource, clickAudioSource;
    std::shared_ptr<eng::AudioClip> intro, loop;
    std::vector<std::shared_ptr<eng::AudioClip>> installPartClips;
    // ---- freeze frame ----
    std::shared_ptr<eng::Texture> renderTexture;
    eng::RoutineHandle freezeCo;
    // The garage picture stands still under an open panel (the market, the settings).
    void StartFreezeFrame();

    // ---- shared steps of the screens ----
    // The shown car becomes current only if the player owns it; true when it did.
    bool MakeShownCarCurrent();
    void ShowRecordLabels();
    void CameraHomeMove();
    void DestroyIfThere(const ObjRef& o);

   private:
    void FindScreens();
    eng::Routine PlayLoop();
    eng::Routine KeepCarSamePlace();
    eng::Routine FreezeFrame();
    eng::Routine DriveCo();
    eng::Routine ChangeTitleCo(std::string text);
    static bool Owns(const std::string& carID);
    void ShowSavedCurrentCar();
    void KeepCurrentCarOwned();
    // The garage start-up, in the order Awake takes it.
    void SetGarageHour();
    void EnterGarage();
    int CountGarageStart();
    void FitNarrowScreen();
    void FirstTimeSetUp();
    bool FadeInThisStart();
    void PlaceCars();
    void ApplySavedUnitAndVolume();
    void ShowLabelsAndOptions();
    void SetUpCameraAndLight();
    void OfferEnjoyPrompt(int openedBefore);
    void ShowGarageTitle();
    // The car loading, in the order InstantiateCars takes it.
    bool PrepareCarLoading();
    bool BuildGarageCars();
    void ShowCurrentCarOf(bool currentFound);
    // One car of InstantiateCars' loop.
    void BuildGarageCar(int index, const std::shared_ptr<eng::Template>& carTemplate);
    // Makes `car` the garage's live car: its keepers, its controller, its stock wheel track.
    StockCarProperties& TakeGarageCar(eng::Object& car, const std::string& what);
    // The current car becomes the shown one.
    void TakeCurrentCar(bool setFlareStrength);
    void ShowroomPose(eng::Object& car);
    void MakeLedProjector();
    void MakeLensPivots(eng::Object& partsParent);
    eng::Vec2 ScreenSize() const;
    float ScreenAspect() const;
};
