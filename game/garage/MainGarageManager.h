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

class MapKeeper;

// The garage scene's controller: start-up, the car set on the turntable, menus and the back
// button, titles, camera moves, the message box and the way out to the road. Every garage screen
// is a group of operations of this one class, in a file named after the screen.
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

    // ---- showroom (Showroom.cpp) ----
    void OpenCars();
    void SelectCarButton();
    void OpenMarket();
    void CloseMarket();
    void UpdateCarValues();
    void UpdatePerformanceBars();
    void UpdateMaterials();
    void UpdateCarLeds();
    void SetActiveArrows();
    void SetActiveAllButtons(bool active);

    // ---- other screens' entries (Upgrades.cpp, Customization.cpp, Wheels.cpp, Maps.cpp) ----
    void OpenUpgrade();
    void OpenVisual();
    void OpenParts();
    void OpenMapsButton();
    void BackToCarsButton();  // with the map list
    void InstantiateCurrentRims(int carNumber, StockCarProperties* record);

    // ---- showroom purchase and upgrades (ShowroomBrowse.cpp, ShowroomPurchase.cpp, Upgrades.cpp) ----
    void UpdateShowingCar();
    void BuyCar();
    void CarBuy();
    void ConfirmYes();
    void BuyCarYes();
    void BuyNo();
    void NotEnoughCash();
    void ClosePurchased();
    void ShowRewardedVideo();
    void HandleShowResult();
    void CloseRewardedAdSucces();
    void DisableArrows();
    void UpdateButtonLabel();
    void UpgradeEngine();
    void UpgradeTurbo();
    void UpgradeTires();
    void UpgradeTransmission();
    void UpgradeNitro();
    void UpgradeSuspension();
    void UpgradePerformanceVisual(eng::Object* pos);
    void DisableUpgradeVisual();
    // The shared purchase confirmation and its cash and diamond variants.
    ObjRef buyConfirmationParent, buyConfirmationPivot, cashPriceConfirmationParent, diamondPriceConfirmationParent;
    LabelRef buyPriceLabel, buyBankLabel, diamondConfirmPriceLabel, diamondConfirmBankLabel;
    ObjRef purchasedCarParent, purchasedCarPivot, purchasedBackground, purchasedCarVortex;
    eng::Ref<eng::AudioSource> effectAudioSource, clickAudioSource;
    std::shared_ptr<eng::AudioClip> carPurchasedClip, upgradeClip;
    std::vector<std::shared_ptr<eng::AudioClip>> installPartClips;
    ObjRef rewardAdSuccesParent, adLoadingParent;
    ButtonRef rewardedVideoButton;
    // A carousel of the scene: its page, pages and name.
    int currentButtonNumber = 0;
    std::vector<std::shared_ptr<eng::Texture>> buttonSprites;
    LabelRef buttonNameLabel;
    std::string currentButtonName;
    // The price of the purchase being made (upgrades, customisation, parts).
    int currentCustomizationPrice = 0;
    // The six upgrade lines.
    LabelRef engineLevelLabel, enginePriceLabel, turboLevelLabel, turboPriceLabel, tiresLevelLabel, tiresPriceLabel,
        transmissionLevelLabel, transmissionPriceLabel, nitroLevelLabel, nitroPriceLabel, suspensionLevelLabel,
        suspensionPriceLabel;
    ObjRef engineMaxObject, engineButton, turboMaxObject, turboButton, tiresMaxObject, tiresButton,
        transmissionMaxObject, transmissionButton, nitroMaxObject, nitroButton, suspensionMaxObject, suspensionButton;
    eng::Ref<eng::Sprite> engineFillCircle, turboFillCircle, tiresFillCircle, transmissionFillCircle, nitroFillCircle,
        suspensionFillCircle;
    ObjRef upgradeEffectParent, upgradeEffectArrow;

   private:
    enum class Upgrade { Engine, Turbo, Tires, Transmission, Nitro, Suspension };
    struct UpgradeLine;
    UpgradeLine Line(Upgrade which);
    // The next level's price: the unit times the next level times the car's required level.
    static int UpgradePrice(int priceUnit, int level);
    void BuyUpgrade(Upgrade which);
    eng::Routine UpdateButtonLabelCo();

   public:
    // ---- customisation, wheels and stance (Customization*.cpp, WheelsEditor.cpp) ----
    // The lists and the editors of the customisation screen.
    void OpenPaint();
    void OpenVinyls();
    void OpenMetal();
    void OpenFullPaint();
    void OpenRimPaint();
    void OpenCaliperPaint();
    void OpenHoodPaint();
    void OpenRoofPaint();
    void OpenSpoilerPaint();
    void OpenFullMetal();
    void OpenRimMetal();
    void OpenHoodMetal();
    void OpenRoofMetal();
    void OpenSpoilerMetal();
    void OpenCaliperMetal();
    void OpenPlainVinyls();
    void OpenColorfulVinyls();
    void OpenCamouflageVinyls();
    void OpenLeds();
    void OpenWindowTint();
    // The item selector of the vinyl and rim editors.
    void SelectorArrow();
    void DisableSelectorArrow();
    void UpdateShowingTexture();
    // The purchase of the open editor's change (the price is currentCustomizationPrice).
    void ConfirmationAskCustomization();
    void BuyCustomizationYes();
    void ApplyChanges();
    // Rims, rim size and stance.
    void OpenRims();
    void OpenTuningStance();
    void InstantiateRims();
    void InstantiateTires();
    void UpdateShowingRim();
    void SetRimSize(std::string tireSizeID);
    void LargerRimButton();
    void SmallerRimButton();
    void SetRimSizeSlider();
    void SetActiveRimSizeButtons();
    void UpdateTireSizeButton();
    // The parts screen's own way back to the garage (the back step has none for it).
    void CloseParts();
    // Rim size step 0 to 6 and its tyre size "070" to "010"; anything else is step 3, "040".
    static std::string getTireSizeID(int rimSizeLevel);
    static int getRimSizeLevel(std::string tireSizeID);

    std::string currentTuningType = "Visual";  // "Visual": textures are browsed; "Parts": rims
    std::string currentCustomizationName;      // the open editor, the key of its purchase
    int currentMetalPrice = 0;
    ObjRef paintButtonsParent, vinylButtonsParent, metalButtonsParent, installedSprite;
    std::vector<ObjRef> allVinylButtons;
    LabelRef customizationCostLabel, installTextLabel;
    LabelRef customizationNameLabel;  // shows currentCustomizationName over the editor
    eng::Ref<SliderPercentage> softnessPercentage, transparencyPercentage;
    eng::Ref<TuningColorSetter> tuningColorSetter;
    std::shared_ptr<eng::AudioClip> visualSelectorClip, visualPaintClip, bodyPartsSelectorClip;

    // Item selector: the vinyl families are loaded on first use and kept for the scene.
    std::vector<std::shared_ptr<eng::Texture>> plainVinyls, colorfulVinyls, camouflageVinyls, currentShowingTextures;
    int currentArrayNumber = 0;
    int currentArrayNumberToRemember = -1000;  // the installed item's index; -1000 when not listed
    std::string currentTextureSelectingType;
    std::shared_ptr<eng::Template> selectorDot;
    ObjRef partSelectorDots;
    ButtonRef selectorUpArrow, selectorDownArrow;

    // Rim editor and stance editor.
    std::vector<std::string> tireIDs;
    int currentTireSizeArrayNumber = 0;
    std::string selectedTireSizeID;
    int currentRimSizeLevel = 3;
    eng::Ref<eng::Slider> rimSizeBar;
    ButtonRef largerRimButton, smallerRimButton;
    std::vector<std::shared_ptr<eng::Template>> currentShowingArray;
    eng::Ref<TuningStanceSetter> tuningStanceSetter;
    eng::Ref<SliderPercentage> camberPercentage, heightPercentage;

   private:
    struct PaintEditor;
    struct MetalEditor;
    struct VinylEditor;
    void OpenPaintList(std::vector<ObjRef>& buttons, const ObjRef& row, const ObjRef& panel, const char* menu);
    void OpenPaintEditor(const PaintEditor& editor);
    void OpenMetalEditor(const MetalEditor& editor);
    void OpenVinylEditor(const VinylEditor& editor);
    void ShowCustomizationPanel();
    void SetCustomizationCost(int price);
    void SetSoftnessSlider(float savedSoftness);
    void PlayInstallClip();
    void PlayOnce(const eng::Ref<eng::AudioSource>& source, const std::shared_ptr<eng::AudioClip>& clip, float volume);
    void MakeSelectorDots(int count);
    void MoveSelectorDots(float seconds);
    eng::Object& ShownCar();

   public:
    // ---- settings (Settings.cpp) ----
    void OpenSettings();
    void UseKM();
    void UseMile();
    void SetGraphicsQuality();
    void UpdateKMLabels();
    void DisableEnyingAsk();

    // ---- map list and settings panel (Maps.cpp, Settings.cpp) ----
    void OpenMaps();
    void UiCenterMap();
    void ClickedMapArrowRight();
    void ClickedMapArrowLeft();
    void SetActiveMapArrows();
    void UnlockMap();
    void UnlockMapYes();
    void SelectMap();
    void ClickedMapSelectButton();
    std::vector<std::shared_ptr<eng::Template>> mapObjects;
    std::vector<ObjRef> mapParents;  // the tiles, left to right
    std::vector<eng::Ref<MapKeeper>> mapKeepers;
    int currentMapArrayNo = 0;  // the centred tile
    eng::Ref<eng::ScrollView> mapScroll;
    std::shared_ptr<eng::Template> mapMenuObject;  // the tile
    ObjRef mapMenuPivot;                           // there until the list is built
    ButtonRef leftMapArrow, rightMapArrow, nextMapButton;
    ObjRef nextFade, mapUnlockedParent, mapUnlockedPivot, mapUnlockedBackground, mapUnlockedVortex;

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
    ObjRef enyingPivot, notEnyingPivot, enyingFollowPivot, thanksForEnyingPivot, askForFollowingParent,
        askForFollowingPivot, thanksForFollowingPivot;

   private:
    eng::Routine OpenMapsCo();
    eng::Routine UiCenterMapCo(int tile);
    eng::Routine SelectMapCoroutine(std::string sceneName);
    eng::Routine BackCars();
    void BuildMapList();
    void FillMapRecords(MapKeeper& keeper);  // best score and total drift of an open map
    void AskMapPurchase(int cash);           // the market, or the shared confirmation
    void ChooseGraphicsLevel(int level);
    void ChooseControllerType(int type);
    void ShowNextPrompt(const ObjRef& next, const ObjRef& previous);

   public:
    // ---- menu state ----
    std::string currentMenu = "Garage";
    std::string currentAltMenu;
    std::string currentCustomizationMenu = "Main";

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
        uiRootObject, lookMenuParent, cameraAroundButton, bankAdvisorParent, askForEnyingParent, askForEnyingPivot,
        messageParent, messagePivot, newCareerCreatedParent, exitGameConfirmation, exitGamePivot, fadeStart,
        fadeLoading, fadeClose, renderedTextureObject;

    // Showroom.
    ButtonRef rightArrowCars, leftArrowCars, rightArrow, leftArrow, settingsButton, openMarketButton, openMapsButton;
    LabelRef priceLabel, diamondPriceLabel;
    ObjRef cashPriceParent, diamondPriceParent, carLockedParent, customizationButtonsParent, carDashboardParent;
    ObjRef accelerationBar, handlingBar, offroadBar;

    // Customisation screen: what the back step hides, shows and moves.
    ObjRef customizationPanel, normalCustomizationParent, paintedSprite, colorSetterParent, customizationCostParent,
        softnessSlider, selectorDotsParent, metalSelectorParent, tintSlider, rimSizeSetterParent, tuningStanceParent;
    ObjRef visualButtonsPivot, paintButtonsPivot, vinylButtonsPivot, metalButtonsPivot;
    std::vector<ObjRef> allVisualButtons, allPaintButtons, allMetalButtons, selectorDots;
    bool rimEditing = false;

    // Rim editor browsing copies (built by the rim editor; the back step destroys them).
    std::vector<std::shared_ptr<eng::Template>> tires, showingRims;
    std::vector<ObjRef> tiresFL, tiresFR, tiresRL, tiresRR;
    std::vector<ObjRef> showingRimsFL, showingRimsFR, showingRimsRL, showingRimsRR;

    // ---- labels ----
    LabelRef mainTitleLabel, messageLabel, cashLabel, diamondLabel, totalDriveLabel, bestDriftLabel, bestJumpLabel;
    std::vector<LabelRef> KMLabels, KMHLabels, mapKMLabels;

    // ---- buttons ----
    ButtonRef arrowsActivateButton, steeringactivateButton, tiltActivateButton, lowGraphicsButton, mediumGraphicsButton,
        highGraphicsButton, kmButton, mileButton;
    ObjRef cameraRotateButton, installButton;
    eng::Color activeButtonColor{1.0f, 0.55f, 0.12f, 1};
    eng::Color deactiveButtonColor{0.32f, 0.35f, 0.42f, 1};

    // ---- sound ----
    eng::Ref<eng::AudioSource> backgroundMusicSource;
    std::shared_ptr<eng::AudioClip> intro, loop;

    // ---- freeze frame ----
    std::shared_ptr<eng::Texture> renderTexture;
    eng::RoutineHandle freezeCo;

    // ---- upgrade and customisation constants (read by their screens) ----
    int engineMaxLevel = 20, turboMaxLevel = 20, tiresMaxLevel = 20, transmissionMaxLevel = 20, nitroMaxLevel = 20,
        suspensionMaxLevel = 20;
    int enginePriceUnit = 400, turboPriceUnit = 300, tiresPriceUnit = 250, transmissionPriceUnit = 300,
        nitroPriceUnit = 500, suspensionPriceUnit = 200;
    int dotDistance = 80;

    static constexpr float Keep = 1e30f;

   private:
    eng::Routine PlayLoop();
    eng::Routine KeepCarSamePlace();
    eng::Routine FreezeFrame();
    eng::Routine DriveCo();
    eng::Routine ChangeTitleCo(std::string text);

    // The current car is always one the player owns: the shown car becomes current only if owned.
    static bool Owns(const std::string& carID);
    bool MakeShownCarCurrent();
    void ShowSavedCurrentCar();
    void KeepCurrentCarOwned();
    // The tyre size the shown car wears: the saved one, else its stock size.
    std::string FittedTireSizeID() const;

    void ApplyAudioVolume(float volume);
    std::map<const eng::AudioSource*, float> authoredVolumes;

    // The back step, one screen at a time.
    void LeaveEditorsForBack();
    void BackFromSettings();
    void BackFromUpgrade();
    void BackFromVisual();
    void BackFromVisualMain();
    void BackFromEditorRow(const std::string& row);
    void BackFromPaintEditor();
    void BackFromVinylEditor();
    void BackFromMetalEditor();
    void BackFromLightEditor(bool tint);
    void BackFromRimEditor();
    void BackFromStanceEditor();
    // The menus the settings panel hid when it opened, shown again when it closes.
    bool settingsCoveredCars = false, settingsCoveredDrive = false, settingsCoveredDashboard = false;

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
    // The current car becomes the shown one.
    void TakeCurrentCar(bool setFlareStrength);
    void ShowroomPose(eng::Object& car);
    void MakeLedProjector();
    void MakeLensPivots(eng::Object& partsParent);
    void ShowRecordLabels();
    void SetOptionButtons(const std::vector<ButtonRef>& buttons, int chosen);
    void CameraHomeMove();
    void DestroyIfThere(const ObjRef& o);

    // Small wrappers over the UI toolkit, so each screen reads as the steps it takes.
    static void Show(const ObjRef& o);
    static void Hide(const ObjRef& o);
    static void SetAlpha(const ObjRef& o, float alpha);
    static void SetText(const LabelRef& label, const std::string& text);
    static void FadeIn(const ObjRef& o);  // alpha 0, shown, its alpha tween restarted
    // Plays the object's preset tween of that kind ("TweenAlpha", "TweenScale", ...) from its start.
    static void RestartTween(const ObjRef& o, const char* tweenType);
    static void PlayAlpha(eng::Object& o, float from, float to);  // its alpha tween, run between the two
    static void SetButtonEnabled(eng::Button& button, bool enabled);
    static void SetButtonColor(eng::Button& button, eng::Color color);
    static void SetCaption(const ObjRef& button, const std::string& text);
    static void ShowTexture(eng::Object& view, const std::shared_ptr<eng::Texture>& texture);
    eng::Vec2 ScreenSize() const;
    // Tween-service moves; a coordinate given as Keep keeps its value at the time of the call.
    static void MoveTo(const ObjRef& o, eng::Vec3 target, float seconds, const char* ease = "easeInOutCubic",
                       bool local = false);
    static void RotateTo(const ObjRef& o, eng::Vec3 euler, float seconds, const char* ease = "easeInOutCubic",
                         bool local = false);
    float ScreenAspect() const;
};
