/*
 * Holds the game-wide state that outlives a scene and declares the operations that work on it. The
 * values live in one TheManagerState object, and TheManager offers them under their own names as
 * static references into it. Callers can therefore write TheManager::menu, while a single
 * assignment to `state` resets everything. Many operations take their input from these fields
 * instead of parameters: partPrice reads currentCarLevel, and AddLevelPoints reads the car ID and
 * the player name. Those fields have to be filled in before the call.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"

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

// Every field of the game-state record with its initial value. The record keeps them in one
// place so that a test can put all of them back with one assignment.
struct TheManagerState {
    // Short names for use inside this record; TheManager below lies outside their scope and spells
    // the types out.
    template <class T>
    using Ref = eng::Ref<T>;
    using ObjectRef = eng::Ref<eng::Object>;
    using MaterialPtr = std::shared_ptr<eng::Material>;

    // Player, scene and mode.
    std::string currentPlayerName;  // "" once the garage has started; the prefix of per-player keys
    std::string currentScene;
    bool menu = false;
    // The mode flags are independent bools. Setting one does not clear another, so code that
    // changes the mode has to set every flag it cares about.
    bool trafficMode = false;
    bool driftMode = false;
    bool driftExtremeMode = false;
    bool rewardedGameplayWatched = false;
    float theGameHour = 0;
    int mainGarageOpenedCount = 0;
    // Minus the length of the cool-down tested in shouldRewardedVideoEnabled, so the first offer
    // needs no wait: at a clock of 1 s the gap is 1801 s, above the limit of 1800. If the
    // cool-down changes, this value has to change with it.
    float lastWatchedRewarded = -1800;
    bool dontApplyDownforce = false;
    bool boosting = false;
    float lastFov = 0;
    bool burnedTires = false;
    float tireTime = 0;
    float durability = 0;
    std::string currentMapID;
    Ref<MenuController> menuController;

    // The live car and its parts.
    ObjectRef carObject;
    // Empty until a car is assigned and again once its scene is gone. The steering components call
    // Get() on each Update and skip their work on null; other users need the same check.
    Ref<eng::VehicleController> vehicleController;
    Ref<eng::VehicleCamera> vehicleCamera;
    Ref<eng::Camera> mainGamePlayCam;
    Ref<CarCollision> carCollision;
    Ref<CarKeeper> carKeeper;
    Ref<PartKeeperSimple> currentPartKeeperSimple;
    ObjectRef carPartsSimple;
    ObjectRef currentPartsPosition;
    // This list, calipers and nosLights start with no elements. A loop over them does nothing
    // until they are filled, but an index is valid only afterwards.
    std::vector<ObjectRef> currentWheelPositions;
    // Created with four empty references, so the indices 0 to 3 exist before a wheel is assigned.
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
    ObjectRef cinematicCameraPositionsParent;
    ObjectRef carStartTransform;
    ObjectRef currentEventParent;
    Ref<ShopManager> shopManager;
    ObjectRef marketParent;
    ObjectRef cameraPosition;

    // The current car's configuration, mirrored from the save.
    std::string currentCarID;
    // Both prices are multiplied by this level, so while it is still 0 partPrice and paintPrice
    // give 0. It must be set before a price is shown or charged.
    int currentCarLevel = 0;
    std::string currentRimID;
    std::string currentTireSizeID;
    std::string currentTireType;
    std::string currentVinylID;
    std::string currentVinylType;
    // These levels are plain copies. Assigning one does not touch the save, which is written
    // through Prefs, so a change that should last has to be made in both places.
    int currentEngineLevel = 0;
    int currentTransmissionLevel = 0;
    int currentTurboLevel = 0;
    int currentTireLevel = 0;
    int currentSuspensionLevel = 0;
    int currentNitroLevel = 0;

    // The shared car materials.
    MaterialPtr carMainMaterial;
    // Null until assigned. The record is a part owner: a material stays alive while this pointer
    // or another one holds it, and a reset gives up only this share.
    MaterialPtr hoodMat;
    MaterialPtr roofMat;
    MaterialPtr spoilerMat;
    MaterialPtr windowMat;
    MaterialPtr sideBackWindowMat;
    MaterialPtr rimMat;
    MaterialPtr caliperMat;
    MaterialPtr carLedMat;
    MaterialPtr brakeLightMat;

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

    // Values derived from the settings.
    float mileMultiplier = 0;
    // Empty until it is assigned, as is the distance unit. mileMultiplier above starts at 0, not
    // 1, so a figure multiplied by it too early comes out as 0.
    std::string currentSpeedUnit;
    std::string currentDistanceUnit;
    // This and the softness below have working defaults other than 0. They are member
    // initialisers, so a freshly built record, and with it ResetForTests, brings back 0.5 and
    // 0.92.
    float brakeLightsOnDefaultEmmision = 0.5f;
    float softnessMultiplier = 0.92f;
    float paintMetallic = 0;
    float currentHeadLensFlareStrenght = 0;

    // Copies of the stock record's, used only by the car build.
    std::string carType;
    std::string fuelType;
    float weight = 0;
};

// The game state that outlives a scene change: static fields and static operations, never
// instantiated. References to scene objects read as empty once their scene is gone, until the
// next scene assigns its own.
namespace eng {
class Object;
}

// A new field takes two entries: the value with its initialiser in TheManagerState, and a
// reference to it here. The reference matters, because a plain static copy would keep its old
// value when the record is reset and would not follow changes made through `state`.
class TheManager {
   public:
    // There is nothing to instantiate: the data is static, and a caller goes through the class
    // name.
    TheManager() = delete;

    // `inline` lets the definition stand in a header and still gives the whole program one object.
    // A reset assigns new contents to this object and does not replace it, so the references below
    // stay bound.
    static inline TheManagerState state;

    // Player, scene and mode.
    static inline std::string& currentPlayerName = state.currentPlayerName;
    // A reference cannot be bound again, so assigning to one of these names writes the field
    // inside `state`.
    static inline std::string& currentScene = state.currentScene;
    static inline bool& menu = state.menu;
    static inline bool& trafficMode = state.trafficMode;
    static inline bool& driftMode = state.driftMode;
    static inline bool& driftExtremeMode = state.driftExtremeMode;
    static inline bool& rewardedGameplayWatched = state.rewardedGameplayWatched;
    static inline float& theGameHour = state.theGameHour;
    static inline int& mainGarageOpenedCount = state.mainGarageOpenedCount;
    // A reading of eng::Time::GameTime(), since that is the clock it is subtracted from. Code that
    // records a watched video has to store the same clock, in seconds.
    static inline float& lastWatchedRewarded = state.lastWatchedRewarded;
    static inline bool& dontApplyDownforce = state.dontApplyDownforce;
    static inline bool& boosting = state.boosting;
    static inline float& lastFov = state.lastFov;
    static inline bool& burnedTires = state.burnedTires;
    static inline float& tireTime = state.tireTime;
    static inline float& durability = state.durability;
    static inline std::string& currentMapID = state.currentMapID;
    static inline eng::Ref<MenuController>& menuController = state.menuController;

    // The live car and its parts.
    static inline eng::Ref<eng::Object>& carObject = state.carObject;
    // The arrows, the wheel and the tilt all write steerInput through this reference. With more
    // than one of them active in a frame, the last to run decides, so just the chosen set should
    // be updating.
    static inline eng::Ref<eng::VehicleController>& vehicleController = state.vehicleController;
    static inline eng::Ref<eng::VehicleCamera>& vehicleCamera = state.vehicleCamera;
    static inline eng::Ref<eng::Camera>& mainGamePlayCam = state.mainGamePlayCam;
    static inline eng::Ref<CarCollision>& carCollision = state.carCollision;
    static inline eng::Ref<CarKeeper>& carKeeper = state.carKeeper;
    static inline eng::Ref<PartKeeperSimple>& currentPartKeeperSimple = state.currentPartKeeperSimple;
    static inline eng::Ref<eng::Object>& carPartsSimple = state.carPartsSimple;
    static inline eng::Ref<eng::Object>& currentPartsPosition = state.currentPartsPosition;
    static inline std::vector<eng::Ref<eng::Object>>& currentWheelPositions = state.currentWheelPositions;
    // To take a wheel away, put an empty reference in its element. Clearing the vector would
    // remove the slots, and the indices 0 to 3 would no longer be valid. The same goes for tires.
    static inline std::vector<eng::Ref<eng::Object>>& rims = state.rims;
    static inline std::vector<eng::Ref<eng::Object>>& tires = state.tires;
    static inline std::vector<eng::Ref<eng::Object>>& calipers = state.calipers;
    static inline std::vector<eng::Ref<eng::ParticleSystem>>& nosLights = state.nosLights;
    static inline eng::Ref<eng::Object>& nosLightEffectParent = state.nosLightEffectParent;
    static inline eng::Ref<eng::Object>& headLightsParent = state.headLightsParent;
    static inline eng::Ref<eng::Light>& headLight = state.headLight;
    static inline eng::Ref<eng::Object>& brakeLensFlares = state.brakeLensFlares;
    static inline eng::Ref<eng::Object>& backLensFlares = state.backLensFlares;
    static inline eng::Ref<eng::Object>& reverseLensFlares = state.reverseLensFlares;
    static inline eng::Ref<eng::Object>& headLensFlares = state.headLensFlares;
    static inline eng::Ref<eng::Object>& indicatorLensFlares = state.indicatorLensFlares;
    static inline eng::Ref<eng::Object>& cinematicCameraPositionsParent = state.cinematicCameraPositionsParent;
    static inline eng::Ref<eng::Object>& carStartTransform = state.carStartTransform;
    static inline eng::Ref<eng::Object>& currentEventParent = state.currentEventParent;
    static inline eng::Ref<ShopManager>& shopManager = state.shopManager;
    static inline eng::Ref<eng::Object>& marketParent = state.marketParent;
    static inline eng::Ref<eng::Object>& cameraPosition = state.cameraPosition;

    // The current car's configuration.
    static inline std::string& currentCarID = state.currentCarID;
    static inline int& currentCarLevel = state.currentCarLevel;
    static inline std::string& currentRimID = state.currentRimID;
    static inline std::string& currentTireSizeID = state.currentTireSizeID;
    static inline std::string& currentTireType = state.currentTireType;
    static inline std::string& currentVinylID = state.currentVinylID;
    static inline std::string& currentVinylType = state.currentVinylType;
    static inline int& currentEngineLevel = state.currentEngineLevel;
    static inline int& currentTransmissionLevel = state.currentTransmissionLevel;
    static inline int& currentTurboLevel = state.currentTurboLevel;
    static inline int& currentTireLevel = state.currentTireLevel;
    static inline int& currentSuspensionLevel = state.currentSuspensionLevel;
    static inline int& currentNitroLevel = state.currentNitroLevel;

    // The shared car materials.
    static inline std::shared_ptr<eng::Material>& carMainMaterial = state.carMainMaterial;
    // Copying one of these pointers shares the material, so a change to it shows wherever that
    // material is used. Assigning a different material here swaps only this pointer; holders of
    // the old one keep it.
    static inline std::shared_ptr<eng::Material>& hoodMat = state.hoodMat;
    static inline std::shared_ptr<eng::Material>& roofMat = state.roofMat;
    static inline std::shared_ptr<eng::Material>& spoilerMat = state.spoilerMat;
    static inline std::shared_ptr<eng::Material>& windowMat = state.windowMat;
    static inline std::shared_ptr<eng::Material>& sideBackWindowMat = state.sideBackWindowMat;
    static inline std::shared_ptr<eng::Material>& rimMat = state.rimMat;
    static inline std::shared_ptr<eng::Material>& caliperMat = state.caliperMat;
    static inline std::shared_ptr<eng::Material>& carLedMat = state.carLedMat;
    static inline std::shared_ptr<eng::Material>& brakeLightMat = state.brakeLightMat;

    // Performance values.
    static inline float& engineTorqueToSet = state.engineTorqueToSet;
    static inline float& maxSpeedToSet = state.maxSpeedToSet;
    static inline float& steerHelperToSet = state.steerHelperToSet;
    static inline float& gearDelayToSet = state.gearDelayToSet;
    static inline float& turboToSet = state.turboToSet;
    static inline float& extraNosToSet = state.extraNosToSet;
    static inline float& transmissionBarMultiplier = state.transmissionBarMultiplier;
    static inline float& normalizedTorque = state.normalizedTorque;
    static inline float& normalizedHandling = state.normalizedHandling;
    static inline float& normalizedOffroad = state.normalizedOffroad;
    static inline float& maxNosTank = state.maxNosTank;
    static inline float& currentOffroadAbility = state.currentOffroadAbility;
    static inline float& stockFrontPositionX = state.stockFrontPositionX;
    static inline float& stockRearPositionX = state.stockRearPositionX;

    // Values derived from the settings.
    static inline float& mileMultiplier = state.mileMultiplier;
    static inline std::string& currentSpeedUnit = state.currentSpeedUnit;
    static inline std::string& currentDistanceUnit = state.currentDistanceUnit;
    static inline float& brakeLightsOnDefaultEmmision = state.brakeLightsOnDefaultEmmision;
    static inline float& softnessMultiplier = state.softnessMultiplier;
    static inline float& paintMetallic = state.paintMetallic;
    static inline float& currentHeadLensFlareStrenght = state.currentHeadLensFlareStrenght;

    // Every field back to its initial value, as at the start of the process.
    static void ResetForTests();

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
    // The car's multiplier raised by its attraction in percent. Both parts are read from the save
    // on each call, so a new value counts at once.
    static float currentLevelPointMultiplier();
    // The key is currentCarID followed directly by the name of the value, with no separator. While
    // the ID is empty the read goes to an entry that belongs to no car, and gives 0 if that was
    // never written.
    static float currentCarPointMultiplier();
    // A percentage, where 0 is neutral: a car with no saved attraction keeps its multiplier
    // unchanged, since (0 + 100) / 100 is 1.
    static float currentCarAttraction();
    // Four times the price times the square of the car's level: 100 becomes 400 at level 1 and
    // 1600 at level 2.
    static int partPrice(int price);
    // The price times the car's level, so 100 becomes 200 at level 2. It is a saturating integer
    // product and needs no rounding.
    static int paintPrice(int price);
    // One key without a player or car prefix, so the value is shared by all of them.
    static int currentEventLevel();
    // Read from a component on the live car, so carObject has to be assigned and its scene still
    // loaded.
    static float stockCarViewDistance();

    // ---- assembly (CarAssembly.cpp) ----
    static void CreateCarForGamePlay(eng::Object* carPrefabPosition);
    static void CreateCarForMenu(eng::Object* carPartsPosition, bool getCar);
    static void InstantiateVehicleCamera();
    static void InstantiateCarPrefab(eng::Object* carPosition);
    static void InstantiateCarPartsSimple(eng::Object* simplePartPosition);
    static void InstantiateBodyParts(bool menu);
    // Rim scale of a tyre-size step: "010" 1.21 down to "070" 0.75; any other ID 1.
    static float CurrentRimSize(const std::string& tireSizeID);

    // ---- paint, materials and lights (Paint.cpp) ----
    static void GetMaterials();
    static void SetPartColors();
    static void SetBrakeMaterial(float emmissive);
    static void SetActiveLensFlares(bool active);
    static void EnableCarSounds(bool enabledSources);
    static void AlphaTweener(eng::Object* object);
    static void PositionTweener(eng::Object* object);
    static void ScaleTweener(eng::Object* object);
    static void RotationTweener(eng::Object* object);
    static void ColorTweener(eng::Object* object);

    // ---- performance and handling (Performance.cpp) ----
    static void GetCurrentCarValues(bool getRealCarValues);
    // These operations return nothing, so a caller finds what they work out in the shared state
    // and not in a result.
    static void GetCurrentPerformanceValues();
    static void GetStockPerformanceValues();
    static void GetPerformanceValues();
    static void SetCarPerformance();
    static void GetNormalizedPerformanceValues(bool getRealStockValues);
    static void SetSuspension(float camberValue, float heightValue);
    static void RefillNOSTank();
    static void RepairCarBody();

    static inline std::string& carType = state.carType;
    static inline std::string& fuelType = state.fuelType;
    static inline float& weight = state.weight;
};
