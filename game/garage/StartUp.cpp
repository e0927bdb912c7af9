// Garage start-up: the first-time set-up of a new save, the car set on the turntable, labels, music.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Rounding.h"
#include "engine/math/Vec.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPaint.h"
#include "game/car/CarPerformance.h"
#include "game/car/CarTemplates.h"
#include "game/car/LensFlaresArray.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageCar.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/MapList.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"
#include "game/garage/Wheels.h"

using namespace GarageUi;

using eng::Vec3;

// Brings the garage scene up and keeps one car on its turntable. Awake runs the set-up in a fixed
// order: screens and scene state first, then the save's defaults and current car, then the cars,
// and last the labels and camera that need them. Building a car and showing it both work through
// the shared TheManager state and this object's scp, carKeeper and currentCarID, so each helper
// relies on those pointing at the car in hand. Start then begins the music and shows a waiting
// message. The save is the source for ownership and each car's look, under keys that begin with
// the car's id.
MainGarageManager::MainGarageManager() = default;

namespace {
// Returned by reference, so a key built with it uses the name held at that moment. EnterGarage
// sets the name before Awake reaches the keys that use this prefix.
const std::string& Player() { return TheManager::player.currentPlayerName; }
}  // namespace

// The order matters. FindScreens gives the screens their garage pointer before settings or
// showroom are called. The save steps come before PlaceCars, which reads CurrentCarID.
// SetUpCameraAndLight must precede OfferEnjoyPrompt, which uses the blurEffect it fetches.
void MainGarageManager::Awake() {
    FindScreens();
    SetGarageHour();
    EnterGarage();
    const int openedBefore = CountGarageStart();
    FitNarrowScreen();
    if (currentGameStatus == 0) FirstTimeSetUp();
    // Runs after FirstTimeSetUp, so a new save already owns its first car when ownership is
    // checked, and before PlaceCars, which builds around the car chosen here.
    KeepCurrentCarOwned();
    const bool firstStartOfRun = FadeInThisStart();
    eng::AudioListener::SetPaused(false);
    // Point at the bank until the player has opened it once.
    if (Prefs::GetInt("BankOpened") != 1 && !firstStartOfRun) FadeIn(bankAdvisorParent);
    PlaceCars();
    ApplySavedUnitAndVolume();
    ShowLabelsAndOptions();
    SetUpCameraAndLight();
    OfferEnjoyPrompt(openedBefore);
    ShowGarageTitle();
    // InstantiateCars can return before the list is filled, when the current car has no template.
    // ShowRecordLabels reads the entry at currentCarNumber, so it is skipped for an empty list.
    if (!cars.empty()) ShowRecordLabels();
    settings->SetGraphicsQuality();
}

// The screens may wake after this component: they are handed the garage before anything runs.
void MainGarageManager::FindScreens() {
    eng::Object& self = GetObject();
    showroom = &eng::Need(self.GetComponent<Showroom>(), "Showroom beside the garage controller");
    upgrades = &eng::Need(self.GetComponent<Upgrades>(), "Upgrades beside the garage controller");
    customization = &eng::Need(self.GetComponent<Customization>(), "Customization beside the garage controller");
    wheels = &eng::Need(self.GetComponent<Wheels>(), "Wheels beside the garage controller");
    maps = &eng::Need(self.GetComponent<MapList>(), "MapList beside the garage controller");
    settings = &eng::Need(self.GetComponent<GarageSettings>(), "GarageSettings beside the garage controller");
    // One chained assignment gives all six screens the same back pointer. Each component was
    // looked up through eng::Need just above, so a screen added here needs its own lookup first.
    showroom->garage = upgrades->garage = customization->garage = wheels->garage = maps->garage = settings->garage =
        this;
}

// The hour of the day carries over from the last drive; the first start of a run is at noon.
void MainGarageManager::SetGarageHour() {
    eng::Sky& sky = eng::Need(garageSky->GetComponent<eng::Sky>(), "Sky on the garage sky");
    // hourSet lives in the shared player state and tells a carried-over hour from one that was
    // never set. A test on the hour itself could not do that, since 0 is also an hour of the day.
    if (TheManager::player.hourSet) {
        sky.SetHour(TheManager::player.theGameHour);
    } else {
        sky.SetHour(12);
        TheManager::player.theGameHour = 12;
        TheManager::player.hourSet = true;
    }
}

void MainGarageManager::EnterGarage() {
    TheManager::player.menu = true;
    // Cleared on each entry so that the car list is built again for this scene. PrepareCarLoading
    // sets it, and Showroom::UpdateShowingCar tests it before it steps along the list.
    garageLoaded = false;
    cameraStartZ = myCamera->LocalPosition().z;
    currentMenu = GarageMenu::Garage;
    startedCameraCenterPos = cameraCenter->Position();
    // Must stay ahead of the settings steps in Awake: the unit, volume and view distance keys all
    // take this name as their prefix.
    TheManager::player.currentPlayerName = "";
    GetWorld().SetTargetFrameRate(60);
    TheManager::player.currentScene = "MainGarage";
    CarPaint::GetMaterials();
}

int MainGarageManager::CountGarageStart() {
    currentGameStatus = Prefs::GetInt("GameStatus");
    // Counts this start in the save and returns how many came before it. On the fourth start the
    // stored count becomes 4 and the result is 3.
    return Prefs::AddInt("MainGarageOpenedNew", 1) - 1;
}

// Narrow screens (4:3, 3:2) see the car from a little farther back.
void MainGarageManager::FitNarrowScreen() {
    // The limit is inclusive: 4:3 gives 1.33 and 3:2 gives exactly 1.5, so both move back half a
    // unit, while 16:9 at 1.78 stays put. The shift is along the pivot's own axis, not the
    // world's.
    if (ScreenAspect() <= 1.5f) screenRatioPivot->Translate(Vec3{0, 0, -0.5f}, eng::Space::Self);
}

// A new save is given car "090" and it is made current.
void MainGarageManager::FirstTimeSetUp() {
    SetFirstTimeSettings();
    // SetCarPrefs copies from scp and writes under currentCarID, so both are set before it is
    // called. GameStatus is written last: if the stock record cannot be fetched, the status stays
    // 0 and the next garage start tries the set-up again.
    eng::Guard(this, "SetFirstTimeSettings", [&] {
        scp = &CarTemplates::StockRecord("090");
        Prefs::SetString("CurrentCarID", "090");
        Prefs::SetInt("090", 1);
        currentCarID = "090";
        SetCarPrefs();
        Prefs::SetInt("GameStatus", 1);
        currentGameStatus = 1;
    });
}

// The first start of a run fades in from black; later ones come back from the loader.
bool MainGarageManager::FadeInThisStart() {
    // This counter is held in the shared player state, unlike the saved count in CountGarageStart.
    // It tells the first garage start of a run from later ones, however many starts the save has
    // seen.
    TheManager::player.mainGarageOpenedCount += 1;
    const bool firstStartOfRun = TheManager::player.mainGarageOpenedCount == 1;
    if (firstStartOfRun) {
        Show(fadeStart);
        Hide(fadeLoading);
    } else {
        Hide(fadeStart);
        Show(fadeLoading);
    }
    return firstStartOfRun;
}

void MainGarageManager::PlaceCars() {
    InstantiateCars();
    startCamCenterPosition = cameraCenter->Position();
    startCamPivotPosition = cameraRotatePivot->Position();
}

void MainGarageManager::ApplySavedUnitAndVolume() {
    // A unit that is neither "KM" nor "Mile", such as a missing one, calls neither setter and
    // leaves the settings as they are.
    const std::string unit = Prefs::GetString(Player() + "DistanceUnit");
    if (unit == "KM") settings->UseKM();
    if (unit == "Mile") settings->UseMile();

    // A save from before the sound setting plays at full volume.
    const std::string volumeKey = Player() + "AudioVolume";
    // HasKey separates a volume that was never saved from a saved 0. A player who turned the sound
    // right down keeps silence instead of getting 1.0 back.
    settings->ApplyAudioVolume(Prefs::HasKey(volumeKey) ? Prefs::GetFloat(volumeKey) : 1.0f);
}

void MainGarageManager::ShowLabelsAndOptions() {
    UpdateMainLabels();
    settings->ShowSavedOptions();
}

void MainGarageManager::SetUpCameraAndLight() {
    camAnimStartPosition = cameraAnimPivot->LocalPosition();
    // Without a car on the turntable there is no brake-light material to set.
    if (TheManager::materials.brakeLightMat) CarPaint::SetBrakeMaterial(0.5f);
    eng::Need(directionalLight->GetComponent<eng::Light>(), "Light on the garage's directional light").shadows =
        eng::ShadowKind::None;
    blurEffect = myCamera->GetComponent<eng::BlurEffect>();
}

// The enjoy prompt comes once, at the fourth garage start of the save.
void MainGarageManager::OfferEnjoyPrompt(int openedBefore) {
    // The value is the count before this start, so 3 means the fourth. The test is for equality:
    // the fifth start passes 4 and returns here, as do all later ones.
    if (openedBefore != 3) return;
    settings->AskForEnjoying();
    blurEffect->SetEnabled(true);
    blurEffect->blurSize = 0;
}

void MainGarageManager::ShowGarageTitle() {
    showroom->SetActiveArrows();
    SetText(mainTitleLabel, "GARAGE");
    TheManager::rig.cameraPosition = myCamera;
}

void MainGarageManager::Start() {
    StartRoutine(PlayLoop());
    Hide(renderedTextureObject);
    // Brought here instead of where the player was going: say so.
    if (!TheManager::flow.detourMessage.empty()) {
        OpenMessage(TheManager::flow.detourMessage);
        // Cleared after it is shown, so the next garage start does not repeat the same message.
        TheManager::flow.detourMessage.clear();
    }
}

// An edited or imported save, or an old fault, may name a current car the player does not own or
// that has no template: an owned car takes its place ("090", given anew, when none is owned).
void MainGarageManager::KeepCurrentCarOwned() {
    const std::string saved = Prefs::GetString("CurrentCarID");
    std::vector<std::string> known;
    // Collects the ids that can really be built. Templates without a root object or a
    // StockCarProperties component are left out, so they cannot be picked as the current car.
    for (const auto& t : eng::LoadAllResources<eng::Template>("CarPrefabs"))
        if (t && t->Root())
            if (auto* record = t->Root()->GetComponent<StockCarProperties>()) known.push_back(record->carID);
    // Both conditions are needed. A car marked as owned in the save but with no template counts 0
    // in the list and is refused, just as a car with a template that was never bought is.
    auto usable = [&](const std::string& id) { return Owns(id) && std::count(known.begin(), known.end(), id) > 0; };
    if (usable(saved)) return;
    std::string pick;
    // Takes the first usable car in the order the templates were loaded. That car is already
    // owned, so its saved look is not touched.
    for (const std::string& id : known)
        if (usable(id)) {
            pick = id;
            break;
        }
    if (pick.empty()) {
        pick = "090";
        // Here the car is given anew, so scp and currentCarID must be set before SetCarPrefs uses
        // them. The saved rim id serves as the sign of an existing look: when it is present the
        // defaults are not written over it.
        eng::Guard(this, "KeepCurrentCarOwned", [&] {
            scp = &CarTemplates::StockRecord(pick);
            currentCarID = pick;
            Prefs::SetInt(pick, 1);
            // Wheels, paint and stance as a new car has them, unless the save holds its own.
            if (Prefs::GetString(pick + "CurrentRimID").empty()) SetCarPrefs();
        });
    }
    eng::Log::Warning("the saved current car \"" + saved + "\" is not a car the player owns: \"" + pick +
                      "\" is current instead");
    // Reached only when the saved id was refused; a usable one returned earlier with nothing
    // written. PrepareCarLoading reads this key again, so the replacement has to be stored and not
    // just held in currentCarID.
    Prefs::SetString("CurrentCarID", pick);
}

void MainGarageManager::SetFirstTimeSettings() {
    Prefs::SetInt("CurrentGraphicsLevel", 1);
    Prefs::SetString(Player() + "DistanceUnit", "KM");
    Prefs::SetFloat(Player() + "AudioVolume", 1.0f);
    Prefs::SetFloat(Player() + "CarViewDistanceMultiplier", 1.0f);
}

// Writes a full stock look for one car, overwriting what was saved under its id. Callers must
// first point scp at that car's record and set currentCarID to the same id, or one car's stock
// values land under another's keys.
void MainGarageManager::SetCarPrefs() {
    const StockCarProperties& s = *scp;
    const std::string& c = currentCarID;
    const eng::Color white = eng::Color::White();
    Prefs::SetString(c + "CurrentRimID", s.stockRimID);
    Prefs::SetString(c + "CurrentTireSizeID", s.stockTireSizeID);
    Prefs::SetString(c + "CurrentTireType", "Standard");
    Prefs::SetString(c + "CurrentVinylType", "Plain");
    Prefs::SetString(c + "CurrentVinylName", "000");
    Prefs::SetColor(c + "CurrentBodyColor", s.stockColor);
    Prefs::SetColor(c + "CurrentHoodColor", s.stockColor);
    Prefs::SetColor(c + "CurrentRoofColor", s.stockColor);
    Prefs::SetColor(c + "CurrentSpoilerColor", s.stockColor);
    Prefs::SetColor(c + "CurrentCaliperColor", s.stockCaliperColor);
    Prefs::SetColor(c + "CurrentRimColor", s.stockRimColor);
    Prefs::SetColor(c + "CurrentWindowColor", s.stockWindowColor);
    Prefs::SetColor(c + "CurrentVinylColor", white);
    // The keys are put together from the part name: for car "090" the first is
    // "090CurrentBodySoftness", set to 0.97. Rims are not in the list because their softness and
    // metallic values come from the stock record below.
    for (const char* part : {"Body", "Hood", "Roof", "Spoiler", "Caliper"})
        Prefs::SetFloat(c + "Current" + part + "Softness", 0.97f);
    for (const char* part : {"Body", "Hood", "Roof", "Spoiler", "Caliper"})
        Prefs::SetFloat(c + "Current" + part + "Metallic", 0.0f);
    Prefs::SetFloat(c + "CurrentRimSoftness", s.stockRimSoftness);
    Prefs::SetFloat(c + "CurrentRimMetallic", s.stockRimMetallic);
    Prefs::SetFloat(c + "CurrentCamberValue", s.stockCamber);
    Prefs::SetFloat(c + "CurrentSuspensionHeightValue", s.stockSuspensionHeight);
    Prefs::SetFloat(c + "CurrentCarPointMultiplier", s.stockLevelPointMultiplier);
    Prefs::SetString(c + "CurrentSpoilerID", "010");
    Prefs::SetString(c + "CurrentRoofScoopID", "010");
    Prefs::SetString(c + "CurrentTireSideID", "010");
    Prefs::SetString(c + "CurrentWindowStickerID", "000");
    Prefs::SetString(c + "CurrentWindowStickerType", "First");
    Prefs::SetColor(c + "CurrentWindowStickerColor", white);
    Prefs::SetString(c + "CurrentBuildType", "Street");
    Prefs::SetFloat(c + "CurrentWeight", s.weight);
    Prefs::SetFloat(c + "StockCarViewDistance", s.stockCarViewDistance);
}

// Called from Awake and, when garageLoaded is still false, from Showroom::UpdateShowingCar. A
// failed template check stops it before any car is made.
void MainGarageManager::InstantiateCars() {
    if (!PrepareCarLoading()) return;
    const bool currentFound = BuildGarageCars();
    ShowCurrentCarOf(currentFound);
}

// False when the save's current car has no template: then the turntable cannot be dressed at all.
bool MainGarageManager::PrepareCarLoading() {
    garageLoaded = true;
    currentCarID = Prefs::GetString("CurrentCarID");
    TheManager::car.currentCarID = currentCarID;
    TheManager::materials.carMainMaterial = eng::LoadResource<eng::Material>("CarMaterials/carpaint_main");
    TheManager::materials.rimMat = eng::LoadResource<eng::Material>("CarMaterials/rim");
    TheManager::player.menu = true;
    // The template is fetched only to see whether that works; the result is dropped. The guard
    // turns a failure into false, which InstantiateCars takes as the signal to stop.
    return eng::Guard(this, "InstantiateCars", [&] { CarTemplates::CarTemplate(currentCarID); });
}

// One broken car template costs that car, not the garage. True when the current car was built.
bool MainGarageManager::BuildGarageCars() {
    const auto templates = eng::LoadAllResources<eng::Template>("CarPrefabs");
    // Every template gets a slot up front, so a car's index equals its template's index even when
    // an earlier one fails. A slot stays empty if its template fails before the object is made.
    cars.assign(templates.size(), ObjRef{});
    bool currentFound = false;
    for (size_t i = 0; i < templates.size(); ++i) {
        const int index = static_cast<int>(i);
        // BuildGarageCar stores the object in its slot before the steps that may fail. That is how
        // a car that broke halfway can still be found and hidden below.
        const bool built = eng::Guard(this, "InstantiateCars", [&] { BuildGarageCar(index, templates[i]); });
        // A half-built car stays off the turntable.
        if (!built && cars[i]) cars[i]->SetActive(false);
        if (built && GarageCar::IdOf(*cars[i]) == currentCarID) currentFound = true;
    }
    return currentFound;
}

void MainGarageManager::ShowCurrentCarOf(bool currentFound) {
    eng::Guard(this, "InstantiateCars", [&] {
        // Thrown inside the guard, so the two calls below are skipped. Without a fully built
        // current car, currentCarNumber cannot be relied on to name the car to show.
        if (!currentFound) eng::ThrowMissing("no car template for the current car \"" + currentCarID + "\"");
        // Building the list left the shared car values at whichever car was handled last. They are
        // loaded again for the saved current car before TakeCurrentCar dresses the turntable from
        // them.
        CarPerformance::GetCurrentCarValues(true);
        TakeCurrentCar(true);
    });
}

// Makes the given car the one the shared rig and carKeeper refer to, and returns its record. The
// build steps that follow, such as ShowroomPose, MakeLedProjector and MakeLensPivots, depend on
// this having run for the same car. The text in what only names the car in error messages.
StockCarProperties& MainGarageManager::TakeGarageCar(eng::Object& car, const std::string& what) {
    StockCarProperties& record = eng::Need(car.GetComponent<StockCarProperties>(), "StockCarProperties on " + what);
    carKeeper = &eng::Need(car.GetComponent<CarKeeper>(), "CarKeeper on " + what);
    PartKeeperSimple& parts = eng::Need(car.GetComponent<PartKeeperSimple>(), "PartKeeperSimple on " + what);
    currentPartsPosition = parts.partsParentPosition;
    TheManager::rig.vehicleController =
        &eng::Need(car.GetComponent<eng::VehicleController>(), "VehicleController on " + what);
    TheManager::rig.carObject = &car;
    CarPaint::EnableCarSounds(false);

    // The stance editor pushes the wheels out from where the template has them.
    record.stockFrontPositionX = GarageCar::WheelLocalX(*TheManager::rig.vehicleController, 1);
    record.stockRearPositionX = GarageCar::WheelLocalX(*TheManager::rig.vehicleController, 3);
    TheManager::performance.stockFrontPositionX = record.stockFrontPositionX;
    TheManager::performance.stockRearPositionX = record.stockRearPositionX;
    return record;
}

// Makes one car of the list and leaves it hidden unless it is the current one. It changes the
// shared car and rig state on the way, so TakeCurrentCar must follow once the whole list is built.
void MainGarageManager::BuildGarageCar(int index, const std::shared_ptr<eng::Template>& carTemplate) {
    eng::Object& place = *carPosition;
    eng::Object* car = GetWorld().Instantiate(*carTemplate->Root(), place.Position(), place.Rotation(), &place);
    eng::At(cars, index) = car;

    StockCarProperties& record = TakeGarageCar(*car, carTemplate->path);

    // Owned cars show their saved wheels and stance; the others their stock ones.
    float camber = 0, height = 0;
    if (Prefs::GetInt(record.carID) == 1) {
        // GetCurrentCarValues(false) loads the look of the car named here and not that of the
        // saved current car, so the id has to be set first.
        TheManager::car.currentCarID = record.carID;
        CarPerformance::GetCurrentCarValues(false);
        camber = Prefs::GetFloat(record.carID + "CurrentCamberValue");
        height = Prefs::GetFloat(record.carID + "CurrentSuspensionHeightValue");
    } else {
        TheManager::car.currentTireSizeID = record.stockTireSizeID;
        TheManager::car.currentRimID = record.stockRimID;
        camber = record.stockCamber;
        height = record.stockSuspensionHeight;
    }
    CarPerformance::SetSuspension(camber, height);

    ShowroomPose(*car);

    // A missing rim or tyre leaves this car without wheels, nothing more.
    eng::Guard(this, "InstantiateCurrentRims", [&] { wheels->InstantiateCurrentRims(index, &record); });

    MakeLedProjector();

    TheManager::materials.brakeLightMat = eng::LoadResource<eng::Material>("BrakeLightMaterials/" + currentCarID);
    CarPaint::SetBrakeMaterial(0.5f);
    // ShowroomPose has just switched this flare off with the others; it comes back on once the
    // brake material is set.
    GarageCar::Flares(*TheManager::rig.carObject).brakelights->SetActive(true);

    // currentCarNumber is set only by the car whose id matches. If the third template is the
    // current car, index 2 is stored and the other cars that get this far are switched off.
    if (record.carID != currentCarID)
        car->SetActive(false);
    else
        currentCarNumber = index;

    MakeLensPivots(*currentPartsPosition);
}

// Expects TakeGarageCar to have run for this car: the steering is set through the shared vehicle
// controller, not through the car passed in. Of the five flare groups only the headlights stay
// lit.
void MainGarageManager::ShowroomPose(eng::Object& car) {
    GarageCar::LockInShowroom(car);
    GarageCar::SetSteer(*TheManager::rig.vehicleController, -0.5f);
    GarageCar::DisableCollisionHandler(car);
    LensFlaresArray& flares = GarageCar::Flares(car);
    flares.reverselights->SetActive(false);
    flares.backlights->SetActive(false);
    flares.brakelights->SetActive(false);
    flares.indicators->SetActive(false);
    flares.headlights->SetActive(true);
}

void MainGarageManager::MakeLedProjector() {
    eng::Object& shadow = *carKeeper->shadowProjector;
    // The projector is a copy of the car's shadow projector under the same parent, 0.1 lower.
    // carKeeper must already be this car's, or the copy would hang under another car.
    eng::Object* led =
        GetWorld().Instantiate(shadow, shadow.Position() - Vec3{0, 0.1f, 0}, shadow.Rotation(), shadow.Parent());
    led->name = "LedProjector";
    eng::Projector& projector = eng::Need(led->GetComponent<eng::Projector>(), "Projector on the shadow projector");
    // Makes the glow reach 15 percent past the shadow: a size of 2 becomes 2.3.
    projector.orthographicSize *= 1.15f;
    projector.material = TheManager::materials.carLedMat;
    carLedProjector = led;
    carKeeper->ledProjector = led;
}

void MainGarageManager::MakeLensPivots(eng::Object& partsParent) {
    eng::Object* head = GetWorld().CreateObject("HeadLensPivot", &partsParent);
    // Local to the parts parent, so the pivots move with the car: 4.5 ahead of it for the head
    // lamps and 4.5 behind for the rear ones, both 1 up.
    head->SetLocalPosition({0, 1, 4.5f});
    eng::Object* rear = GetWorld().CreateObject("RearLensPivot", &partsParent);
    rear->SetLocalPosition({0, 1, -4.5f});
    carKeeper->headLensPivot = head;
    carKeeper->rearLensPivot = rear;
}

// Turns the car at currentCarNumber into the one that the rig, the part editors and the labels
// work on. It needs a car whose build finished, since the lens pivots it hands over are made in
// the last step of BuildGarageCar.
void MainGarageManager::TakeCurrentCar(bool setFlareStrength) {
    eng::Object& car = *eng::At(cars, currentCarNumber);
    scp = &eng::Need(car.GetComponent<StockCarProperties>(), "StockCarProperties on the current car");
    car.SetActive(true);
    TheManager::rig.vehicleController =
        &eng::Need(car.GetComponent<eng::VehicleController>(), "VehicleController on the current car");
    TheManager::rig.carObject = &car;
    PartKeeperSimple& parts = eng::Need(car.GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the current car");
    currentPartKeeper = &parts;
    carKeeper = &eng::Need(car.GetComponent<CarKeeper>(), "CarKeeper on the current car");
    TheManager::rig.frontLensPivot = carKeeper->headLensPivot;
    TheManager::rig.rearLensPivot = carKeeper->rearLensPivot;
    if (setFlareStrength) TheManager::materials.currentHeadLensFlareStrenght = scp->headLensStrenght;
    partsPivot = parts.partsParentPosition;

    // The showroom and CarPaint calls come after the pointers above, so that they act on this car
    // and not on the one taken before.
    showroom->UpdateCarValues();
    showroom->UpdateMaterials();
    showroom->UpdateCarLeds();
    CarPaint::SetPartColors();
    StartRoutine(KeepCarSamePlace());
}

// Builds only the saved current car, without filling the cars list or setting garageLoaded. The
// object is kept in firstCarObject, and its wheels are made here instead of through the Wheels
// screen.
void MainGarageManager::InstantiateCurrentCar() {
    CarPerformance::GetCurrentCarValues(true);
    currentCarID = TheManager::car.currentCarID;
    eng::Object& place = *carPosition;
    eng::Object& original = *CarTemplates::CarTemplate(currentCarID).Root();
    eng::Object* car = GetWorld().Instantiate(original, place.Position(), place.Rotation(), &place);
    firstCarObject = car;

    StockCarProperties& record = TakeGarageCar(*car, "the current car");
    // No second check is needed: TakeGarageCar has already failed if the component is missing.
    PartKeeperSimple& parts = *car->GetComponent<PartKeeperSimple>();
    CarPerformance::SetSuspension(Prefs::GetFloat(currentCarID + "CurrentCamberValue"),
                                  Prefs::GetFloat(currentCarID + "CurrentSuspensionHeightValue"));
    ShowroomPose(*car);

    // Wheels straight from the saved rim and tyre size.
    const std::string rimPath = "Wheels/Rims/" + TheManager::car.currentRimID;
    const std::string tirePath = "Wheels/Tires/Standard/" + TheManager::car.currentTireSizeID + "_Tire";
    auto& rim = eng::Need(eng::LoadResource<eng::Template>(rimPath), "template " + rimPath);
    auto& tire = eng::Need(eng::LoadResource<eng::Template>(tirePath), "template " + tirePath);
    const float s = CarAssembly::CurrentRimSize(TheManager::car.currentTireSizeID);
    for (int w = 0; w < 4; ++w) {
        eng::Object& anchor = *eng::At(parts.wheelPositions, w);
        // Wheels 1 and 3 are turned half round and 0 and 2 are left as they are, so one rim
        // template serves both sides with its face outwards.
        const eng::Quat turn = eng::Quat::Euler({0, (w % 2 == 1) ? 180.0f : 0.0f, 0});
        eng::Object* r = GetWorld().Instantiate(*rim.Root(), anchor.Position(), anchor.Rotation() * turn, &anchor);
        // Only the height and depth follow the tyre size; the local x scale stays 1. The tyre
        // below is not scaled, because its template was already chosen by size.
        r->SetLocalScale({1, s, s});
        eng::At(record.rimsFirst, w) = r;
        eng::Object* t = GetWorld().Instantiate(*tire.Root(), anchor.Position(), anchor.Rotation() * turn, &anchor);
        t->SetLocalScale({1, 1, 1});
        eng::At(record.tiresFirst, w) = t;
    }

    MakeLedProjector();
    TheManager::materials.brakeLightMat = eng::LoadResource<eng::Material>("BrakeLightMaterials/" + currentCarID);
    CarPaint::SetBrakeMaterial(0.5f);
    GarageCar::Flares(*car).brakelights->SetActive(true);
    MakeLensPivots(*currentPartsPosition);

    // As TakeCurrentCar, the car being the one just made.
    scp = &record;
    car->SetActive(true);
    currentPartKeeper = &parts;
    TheManager::rig.frontLensPivot = carKeeper->headLensPivot;
    TheManager::rig.rearLensPivot = carKeeper->rearLensPivot;
    TheManager::materials.currentHeadLensFlareStrenght = record.headLensStrenght;
    partsPivot = parts.partsParentPosition;
    showroom->UpdateCarValues();
    showroom->UpdateMaterials();
    showroom->UpdateCarLeds();
    CarPaint::SetPartColors();
    StartRoutine(KeepCarSamePlace());
}

eng::Routine MainGarageManager::KeepCarSamePlace() {
    // The car settles on its wheels while the physics wakes; hold it still meanwhile.
    for (int frame = 0; frame < 10; ++frame) {
        co_await eng::NextFrame{};
        // The car is read from the rig on each pass, so if another car is taken within these ten
        // frames, that one is held still for the rest.
        GarageCar::StopBody(*TheManager::rig.carObject);
    }
}

void MainGarageManager::UpdateMainLabels() {
    SetText(cashLabel, eng::FormatN0(Prefs::GetInt(Player() + "Cash")));
    SetText(diamondLabel, eng::FormatN0(Prefs::GetInt(Player() + "Diamond")));
}

void MainGarageManager::ShowRecordLabels() {
    // The id comes from the car at currentCarNumber, so while the player browses, the records are
    // those of the car on show.
    const std::string id = GarageCar::IdOf(*eng::At(cars, currentCarNumber));
    SetText(totalDriveLabel, eng::FormatN0(double(Prefs::GetFloat(id + "TotalDrive") * mileMultiplier)));
    SetText(bestDriftLabel, eng::FormatN0(double(Prefs::GetFloat(id + "BestDrift"))));
    SetText(bestJumpLabel, eng::FormatN0(double(Prefs::GetFloat(id + "BestJump"))));
}

eng::Routine MainGarageManager::PlayLoop() {
    co_await eng::WaitSeconds{0.1};
    // A market left open by the last scene is closed over the garage: now, before the intro, so
    // that a market the player opens meanwhile stays open.
    if (TheManager::rig.marketParent && TheManager::rig.marketParent->ActiveInHierarchy()) showroom->CloseMarket();
    eng::AudioSource& music = *backgroundMusicSource;
    if (intro) {
        music.clip = intro;
        music.loop = false;
        music.Play();
        // Wakes just before the intro ends, so a 10 second intro is cut at 9.98 and the loop
        // follows without a gap. With no intro set, the loop starts at once.
        co_await eng::WaitSeconds{intro->Length() - 0.02};
    }
    music.clip = loop;
    music.loop = true;
    music.Play();
}
