#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "game/core/Language.h"

namespace eng {
// Names are enough here because the record holds these types only through Ref. A source file that
// uses their members must include the full headers itself.
class VehicleController;
class VehicleCamera;
}  // namespace eng

class MenuController;
class CarCollision;
class CarKeeper;
class PartKeeperSimple;
class ShopManager;

// The game state that outlives a scene change: every class-wide value of the game, in groups,
// each field declared once with its initial value, so that one assignment puts all of it back.
// References to scene objects read as empty once their scene is gone, until the next scene
// assigns its own.

// The career, the scene and the mode of play, and the values derived from the settings.
struct PlayerState {
    std::string currentPlayerName;  // "" once the garage has started; the prefix of per-player keys
    std::string currentScene;
    bool menu = false;
    bool trafficMode = false;
    bool driftMode = false;
    bool driftExtremeMode = false;
    bool rewardedGameplayWatched = false;
    float theGameHour = 0;
    bool hourSet = false;  // the garage has drawn the hour of this run
    int mainGarageOpenedCount = 0;
    float lastWatchedRewarded = -1800;
    std::string currentMapID;
    float mileMultiplier = 0;
    std::string currentSpeedUnit;
    std::string currentDistanceUnit;
};

// The live car, its parts and the scene objects the car works with.
struct CarRig {
    template <class T>
    using Ref = eng::Ref<T>;
    using ObjectRef = eng::Ref<eng::Object>;

    Ref<MenuController> menuController;
    ObjectRef carObject;
    Ref<eng::VehicleController> vehicleController;
    Ref<eng::VehicleCamera> vehicleCamera;
    Ref<eng::Camera> mainGamePlayCam;
    Ref<CarCollision> carCollision;
    Ref<CarKeeper> carKeeper;
    Ref<PartKeeperSimple> currentPartKeeperSimple;
    ObjectRef carPartsSimple;
    ObjectRef currentPartsPosition;
    std::vector<ObjectRef> currentWheelPositions;
    std::vector<ObjectRef> rims = std::vector<ObjectRef>(4);   // front-left, front-right, rear-left, rear-right
    std::vector<ObjectRef> tires = std::vector<ObjectRef>(4);  // same order
    std::vector<ObjectRef> calipers;
    std::vector<Ref<eng::ParticleSystem>> nosLights;
    ObjectRef nosLightEffectParent;
    ObjectRef headLightsParent;
    Ref<eng::Light> headLight;
    ObjectRef brakeLensFlares;
    ObjectRef backLensFlares;
    ObjectRef reverseLensFlares;
    ObjectRef headLensFlares;
    ObjectRef indicatorLensFlares;
    ObjectRef frontLensPivot;  // where the front lens flares turn from
    ObjectRef rearLensPivot;   // and the rear ones
    ObjectRef cinematicCameraPositionsParent;
    ObjectRef carStartTransform;
    ObjectRef currentEventParent;
    Ref<ShopManager> shopManager;
    ObjectRef marketParent;
    ObjectRef cameraPosition;
    ObjectRef eventIconTarget;           // the transform every challenge marker's icon turns with
    float defMinFOV = 0, defMaxFOV = 0;  // the chase camera's own range, before a boost widens it

    // The drive's condition of the car.
    bool dontApplyDownforce = false;
    bool boosting = false;
    float lastFov = 0;
    bool burnedTires = false;
    float tireTime = 0;
    float durability = 0;
};

// The current car's configuration, mirrored from the save, and the stock record's copies the car
// build uses.
struct CarConfig {
    std::string currentCarID;
    int currentCarLevel = 0;
    std::string currentRimID;
    std::string currentTireSizeID;
    std::string currentTireType;
    std::string currentVinylID;
    std::string currentVinylType;
    int currentEngineLevel = 0;
    int currentTransmissionLevel = 0;
    int currentTurboLevel = 0;
    int currentTireLevel = 0;
    int currentSuspensionLevel = 0;
    int currentNitroLevel = 0;
    // Copies of the stock record's, used only by the car build.
    std::string carType;
    std::string fuelType;
    float weight = 0;
};

// The shared car materials and the paint values they are set from.
struct CarMaterials {
    using MaterialPtr = std::shared_ptr<eng::Material>;

    MaterialPtr carMainMaterial;
    MaterialPtr hoodMat;
    MaterialPtr roofMat;
    MaterialPtr spoilerMat;
    MaterialPtr windowMat;
    MaterialPtr sideBackWindowMat;
    MaterialPtr rimMat;
    MaterialPtr caliperMat;
    MaterialPtr carLedMat;
    MaterialPtr brakeLightMat;
    // Spelled as the game's texts have always spelled them.
    float brakeLightsOnDefaultEmmision = 0.5f;
    float softnessMultiplier = 0.92f;
    float paintMetallic = 0;
    float currentHeadLensFlareStrenght = 0;
};

// Performance values waiting to be applied, and their normalised forms for the showroom.
struct PendingPerformance {
    // Performance values waiting to be applied, and their normalised forms for the showroom.
    float engineTorqueToSet = 0;
    // Storing a number here has no effect on the car by itself; it stays a plain value until other
    // code reads it.
    float maxSpeedToSet = 0;
    float steerHelperToSet = 0;
    float gearDelayToSet = 0;
    float turboToSet = 0;
    float extraNosToSet = 0;
    float transmissionBarMultiplier = 0;
    float normalizedTorque = 0;
    float normalizedHandling = 0;
    float normalizedOffroad = 0;
    float maxNosTank = 0;
    float currentOffroadAbility = 0;
    float stockFrontPositionX = 0;
    float stockRearPositionX = 0;
};

// What the on-screen controls share between their instances: both steering arrows feed one pair
// of inputs, and the pedals' states outlive the button that set them.
struct ControlsState {
    bool gasPressed = false;
    bool nosPressed = false;
    float extraNos = 0;          // the car's nitro bonus, from its nitro level
    float arrowSensitivity = 2;  // rise per second of an arrow's input
    float rightInput = 0, leftInput = 0;
    float tiltSensitivity = 0.8f;
};

// The scene flow's values: the loader's next scene, the pause menu's remembered clock and volume,
// the language of the run and the rewarded-video cool-down that every such button shares.
struct FlowState {
    std::string sceneNameToLoad;
    std::string detourMessage;  // what the garage tells the player when the loader brought them there instead
    float rememberedTimeScale = 1;
    float rememberedVolume = 1;
    Language language = Language::Chinese;
    bool languageLoaded = false;      // a language manager lives for the run
    std::string launchLanguage;       // "--lang en|zh"; "" keeps the scene's choice
    float rewardedTimerValue = 0;     // 0..1
    double rewardedTimerStarted = 0;  // scaled game clock
    int rewardedTimerOpened = 0;
};

struct GameState {
    PlayerState player;
    CarRig rig;
    CarConfig car;
    CarMaterials materials;
    PendingPerformance performance;
    ControlsState controls;
    FlowState flow;
};

// The game state's one home, never instantiated: its groups by name, and the operations of the
// Parts' game manager that work on the career rather than on the car (those live in game/car).
class TheManager {
   public:
    // There is nothing to instantiate: the data is static, and a caller goes through the class
    // name.
    TheManager() = delete;

    static inline GameState state;
    static inline PlayerState& player = state.player;
    static inline CarRig& rig = state.rig;
    static inline CarConfig& car = state.car;
    static inline CarMaterials& materials = state.materials;
    static inline PendingPerformance& performance = state.performance;
    static inline ControlsState& controls = state.controls;
    static inline FlowState& flow = state.flow;

    // Every value back to its initial one, as at the start of the process.
    static void ResetForTests() { state = GameState{}; }

    // Settings.
    static int currentGraphicsLevel();     // 0 low, 1 medium, 2 high
    // Kept under the player's name, while the graphics level has one key for everybody. A change
    // of currentPlayerName therefore changes which gear setting is read.
    static int currentGearShiftingType();  // 0 automatic, 1 manual
    // The rewarded-video payout is offered once 1800 s of game clock have passed since the last
    // one was watched.
    static bool shouldRewardedVideoEnabled();

    // Progression and economy.
    static void AddLevelPoints(float levelPoint);
    static float currentLevelPointMultiplier();
    static float currentCarPointMultiplier();
    static float currentCarAttraction();
    static int partPrice(int price);
    static int paintPrice(int price);
    static int currentEventLevel();

    // The UI tweens of an object, played from their start.
    static void AlphaTweener(eng::Object* object);
    static void PositionTweener(eng::Object* object);
    static void ScaleTweener(eng::Object* object);
    static void RotationTweener(eng::Object* object);
    static void ColorTweener(eng::Object* object);
};
