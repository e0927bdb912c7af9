/*
 * Builds cars from their templates and a saved configuration, then compares the result with both.
 * Save writes the player's choices, CarAssembly turns them into objects, and the checks read those
 * objects back through TheManager, which is global and so has to be reset around every fixture
 * test. Tests that build several cars in one world also clear the log, reset the manager and write
 * the save again before each build, in that order, so that an error count belongs to one build
 * alone. Further tests check the shipped content itself and builds from saves or templates with
 * something missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneReader.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleCameraSettings.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarTemplates.h"
#include "game/car/LensFlares.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"

using eng::Object;
using eng::Vec3;

namespace {

// An id goes unchanged into resource paths and save keys, so its leading zero matters: "010" leads
// to "CarPrefabs/010_Car" and "010CurrentRimID".
const char* const kCars[] = {"010", "020", "030", "040", "050", "060", "070", "080", "090"};

// What a player may have chosen for a car; written as the garage writes it.
struct Config {
    std::string rim = "070";
    // The size also decides the rim's scale: "020" makes it 1.17.
    std::string tireSize = "020";
    bool leds = true;
    // Besides tilting the wheel, camber moves the front wheel outwards by a 400th of its value,
    // here 5 / 400 = 0.0125.
    float camber = 5;
    float height = 0.9f;  // above the highest ride height the road build allows
    eng::Color body{0.1f, 0.7f, 0.3f, 1};
};

// Gives each test an empty world with an in-memory store and a start place. The checks on several
// cars use it through EveryCar, the single cases directly.
class CarBuildTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetGameStateForTests();
        TheManager::rig.frontLensPivot.Reset();
        TheManager::rig.rearLensPivot.Reset();
        // The store has to be attached before a test calls Save, which writes through Prefs.
        world.SetStore(store.get());
        start = world.CreateObject("CarStart");
        // Neither the position nor the turn is a default, so a car left at the origin or facing
        // straight ahead fails the placement checks.
        start->SetPosition({12, 0.2f, -30});
        start->SetEulerAngles({0, 90, 0});
    }
    // Runs while the fixture's world still exists, so the global rig lets go of its objects before
    // they are destroyed.
    void TearDown() override {
        ResetGameStateForTests();
        TheManager::rig.frontLensPivot.Reset();
        TheManager::rig.rearLensPivot.Reset();
    }

    // Keys that belong to one car start with its id, as in "090CurrentHoodColor", and the bare id
    // is a key of its own, set to 1. The view distance and the current car are shared by all cars.
    // Saving a second id therefore leaves the first car's own keys in place.
    void Save(const std::string& c, const Config& k) {
        // A factor of 1 lets the road test expect the chase distance from the car's stock view
        // distance alone.
        Prefs::SetFloat("CarViewDistanceMultiplier", 1.0f);
        Prefs::SetString("CurrentCarID", c);
        Prefs::SetInt(c, 1);
        Prefs::SetString(c + "CurrentRimID", k.rim);
        Prefs::SetString(c + "CurrentTireSizeID", k.tireSize);
        Prefs::SetString(c + "CurrentTireType", "Standard");
        Prefs::SetString(c + "CurrentVinylType", "Plain");
        Prefs::SetString(c + "CurrentVinylName", "000");
        // All four panels get the same colour, so a check on the main paint needs no second value.
        for (const char* part : {"Body", "Hood", "Roof", "Spoiler"})
            Prefs::SetColor(c + "Current" + part + "Color", k.body);
        Prefs::SetInt(c + "CarLedEnabled", k.leds ? 1 : 0);
        Prefs::SetColor(c + "CurrentCarLedColor", {1, 0, 0.5f, 1});
        Prefs::SetFloat(c + "CurrentCamberValue", k.camber);
        Prefs::SetFloat(c + "CurrentSuspensionHeightValue", k.height);
    }

    std::vector<std::string> Errors() const { return log.Errors(); }

    // Declared before world and so destroyed after it, which keeps the raw pointer given to
    // SetStore valid for as long as the world lives.
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
    eng::LogCapture log;
    // Belongs to the world. Tests that empty the world between builds spare the root named
    // "CarStart", because this pointer is used again.
    Object* start = nullptr;
};

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(Vec3 expected, Vec3 actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

// The lens pivots come after the layer step and keep the default layer.
bool AllOnLayer(const Object& o, int layer) {
    // A lens pivot is passed over together with its children, at whatever depth it is found.
    if (o.name == "HeadLensPivot" || o.name == "RearLensPivot") return true;
    if (o.layer != layer) return false;
    for (auto& c : o.Children())
        if (!AllOnLayer(*c, layer)) return false;
    return true;
}

// Adds the car id as a parameter to the same fixture, which leaves CarBuildTest free for plain
// TEST_F cases.
class EveryCar : public CarBuildTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST(CarContent, EveryCarHasItsTemplatesAndADistinctStockRecord) {
    eng::World world;
    auto templates = world.GetResources().LoadAll<eng::Template>("CarPrefabs");
    // Stops here when templates are missing, since levels.begin() below must not be read from an
    // empty set.
    ASSERT_GE(templates.size(), 8u);
    std::set<int> levels;
    std::set<std::string> rims, colours;
    int diamondCars = 0;
    for (auto& t : templates) {
        SCOPED_TRACE(t->path);
        auto* s = t->Root()->GetComponent<StockCarProperties>();
        ASSERT_TRUE(s);
        // The record's id and the template's path have to agree, because the other resources are
        // looked up by that id.
        EXPECT_EQ(t->path, "CarPrefabs/" + s->carID + "_Car");
        EXPECT_TRUE(world.GetResources().Load<eng::Template>("CarPartsSimple/" + s->carID + "_PartsSimple"));
        EXPECT_TRUE(world.GetResources().Load<eng::Template>("CarShadows/" + s->carID));
        EXPECT_TRUE(world.GetResources().Load<eng::Material>("BrakeLightMaterials/" + s->carID));
        EXPECT_TRUE(world.GetResources().Load<eng::Template>("Wheels/Rims/" + s->stockRimID));
        EXPECT_TRUE(world.GetResources().Load<eng::Template>("Wheels/Tires/Standard/" + s->stockTireSizeID + "_Tire"));
        EXPECT_GT(s->price, 0);
        EXPECT_GT(s->stockTorque, 0);
        EXPECT_GT(s->stockTopSpeed, 0);
        EXPECT_GT(s->stockCarViewDistance, 0);
        levels.insert(s->requiredLevel);
        rims.insert(s->stockRimID);
        // to_string writes six decimals, so the joined text is a usable key for the colour: 0.5
        // becomes "0.500000". Alpha is left out, so two paints that differ in it alone count as
        // the same.
        colours.insert(std::to_string(s->stockColor.r) + std::to_string(s->stockColor.g) +
                       std::to_string(s->stockColor.b));
        // The sum is compared with the number of templates below, so it works as a count only
        // while diamondPrice is 0 or 1. Some cars must have it set, but not all.
        diamondCars += s->diamondPrice;
    }
    // The set is sorted, so its first and last entries are the lowest and highest required level.
    EXPECT_EQ(*levels.begin(), 1);
    EXPECT_EQ(*levels.rbegin(), 10);
    EXPECT_GT(diamondCars, 0);
    EXPECT_LT(diamondCars, static_cast<int>(templates.size()));
    EXPECT_EQ(colours.size(), templates.size()) << "every car its own factory paint";
    EXPECT_GE(rims.size(), 6u);
    EXPECT_GE(world.GetResources().LoadAll<eng::Template>("Wheels/Rims").size(), 8u);
    // The list ends at "070" on purpose: the test for a missing tyre relies on "080" having no
    // template, although the rim scale accepts that id.
    for (const char* size : {"010", "020", "030", "040", "050", "060", "070"})
        EXPECT_TRUE(world.GetResources().Load<eng::Template>(std::string("Wheels/Tires/Standard/") + size + "_Tire"))
            << size;
    EXPECT_TRUE(world.GetResources().Load<eng::Template>("QuixCamera"));
    EXPECT_TRUE(world.GetResources().Load<eng::Texture>("Vinyls/Plain/000"));
}

TEST(CarRimSize, EveryTyreStepHasItsRimScale) {
    // The last three ids have no step of their own and fall back to 1, the scale that "040" has as
    // well.
    const std::pair<const char*, float> steps[] = {{"010", 1.21f}, {"020", 1.17f}, {"030", 1.09f}, {"040", 1.0f},
                                                   {"050", 0.9f},  {"060", 0.8f},  {"070", 0.75f}, {"080", 1.0f},
                                                   {"", 1.0f},     {"40", 1.0f}};
    for (auto [id, scale] : steps) EXPECT_EQ(CarAssembly::CurrentRimSize(id), scale) << id;
}

TEST_P(EveryCar, BuildsForTheRoadFromItsTemplateAndTheSave) {
    const std::string c = GetParam();
    const Config k;
    Save(c, k);
    auto carTemplate = world.GetResources().Load<eng::Template>("CarPrefabs/" + c + "_Car");
    ASSERT_TRUE(carTemplate);
    // Child 1 is matched with vc.Wheel(1) further down, so both sides of the camber check speak of
    // the same wheel.
    auto* templateWheel =
        carTemplate->Root()->FindChild("WheelColliders")->Child(1)->GetComponent<eng::WheelCollider>();
    const float templateFrontX = templateWheel->GetObject().LocalPosition().x;
    // A reference into the template, valid only while carTemplate is held.
    const auto& templateStock = *carTemplate->Root()->GetComponent<StockCarProperties>();

    CarAssembly::CreateCarForGamePlay(start);
    // An assertion rather than an expectation, because nearly everything below dereferences
    // handles that the build fills.
    ASSERT_TRUE(Errors().empty()) << Errors().front();

    Object& car = *TheManager::rig.carObject;
    ExpectNear(start->Position(), car.Position(), "placed at the start");
    EXPECT_NEAR(car.EulerAngles().y, 90, 1e-3f) << "turned to the start";
    eng::VehicleController& vc = *TheManager::rig.vehicleController;
    EXPECT_EQ(&vc.GetObject(), &car);

    // Camera rig: follows "c", chase distance from the car and the player's setting.
    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    EXPECT_EQ(rig.playerCar.Get(), car.FindChild("c"));
    EXPECT_FLOAT_EQ(rig.chaseDistance, templateStock.stockCarViewDistance * 1.195f);
    EXPECT_FLOAT_EQ(rig.chaseHeight, car.GetComponent<eng::VehicleCameraSettings>()->height * 1.006f);
    // The camera already faces the way the car does, with no frame run yet.
    EXPECT_NEAR(rig.GetObject().EulerAngles().y, 90, 1e-3f);

    // Lights: the back lights on, the rest off until the driving turns them on.
    EXPECT_FALSE(TheManager::rig.brakeLensFlares->ActiveSelf());
    EXPECT_TRUE(TheManager::rig.backLensFlares->ActiveSelf());
    EXPECT_FALSE(TheManager::rig.reverseLensFlares->ActiveSelf());
    EXPECT_FALSE(TheManager::rig.indicatorLensFlares->ActiveSelf());
    EXPECT_FALSE(TheManager::rig.headLensFlares->ActiveSelf());
    Object& chassis = *vc.chassis;
    Object& headLight = *TheManager::rig.headLightsParent;
    EXPECT_EQ(headLight.name, "HeadLight");
    EXPECT_EQ(headLight.Parent(), &chassis);
    EXPECT_EQ(headLight.LocalPosition().x, 0.0f);
    EXPECT_NEAR(headLight.LocalEulerAngles().x, 10, 1e-3f);
    EXPECT_TRUE(TheManager::rig.headLight);
    // There is one flame for each child of the brake flares. The next check rules out that both
    // numbers agree at zero.
    EXPECT_EQ(TheManager::rig.nosLights.size(), static_cast<size_t>(TheManager::rig.brakeLensFlares->ChildCount()));
    EXPECT_GT(TheManager::rig.nosLights.size(), 0u);
    for (auto& flame : TheManager::rig.nosLights) EXPECT_TRUE(flame);
    EXPECT_FALSE(TheManager::rig.nosLightEffectParent->ActiveSelf());
    EXPECT_EQ(TheManager::rig.nosLightEffectParent->Parent(), &chassis);
    Object& parts = *TheManager::rig.currentPartsPosition;
    EXPECT_EQ(TheManager::rig.cinematicCameraPositionsParent->Parent(), &parts);
    // The off-road sound is fitted by the build but stays inactive until it is needed.
    EXPECT_TRUE(vc.offroadAudioSource);
    EXPECT_FALSE(vc.offroadAudioSource->GetObject().ActiveSelf());
    EXPECT_TRUE(vc.defaultOffroadParticleSystem);

    // Wheels: the saved rim at the saved size on every anchor, the right-hand ones turned.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Object& anchor = *TheManager::rig.currentWheelPositions[i];
        Object& rim = *TheManager::rig.rims[i];
        Object& tire = *TheManager::rig.tires[i];
        EXPECT_EQ(rim.name, k.rim);
        EXPECT_EQ(tire.name, k.tireSize + "_Tire");
        EXPECT_EQ(rim.Parent(), &anchor);
        EXPECT_EQ(tire.Parent(), &anchor);
        // Tyre size "020" gives 1.17, applied to y and z only: the rim grows in diameter and keeps
        // its width along x.
        EXPECT_EQ(rim.LocalScale(), (Vec3{1, 1.17f, 1.17f}));
        EXPECT_EQ(tire.LocalScale(), Vec3::One());
        // Wheels 1 and 3 are on the right. Their rims are turned by 180 degrees, while the
        // calipers below are mirrored with an x scale of -1.
        EXPECT_NEAR(rim.LocalEulerAngles().y, i % 2 ? 180 : 0, 1e-3f);
        eng::VehicleWheel& wheel = *vc.Wheel(i);
        EXPECT_EQ(wheel.wheelModel.Get(), &anchor);
        EXPECT_EQ(wheel.caliper.Get(), TheManager::rig.calipers[i].Get());
        EXPECT_EQ(wheel.left, i % 2 == 0);
        EXPECT_TRUE(wheel.alignCaliper);
        EXPECT_EQ(TheManager::rig.calipers[i]->LocalScale().x, i % 2 ? -1.0f : 1.0f);
        eng::WheelCollider& collider = *wheel.Collider();
        EXPECT_EQ(collider.suspensionSpring.damper, 3000.0f);
        EXPECT_EQ(collider.camber, k.camber);
        // The saved 0.9 comes out as 0.5.
        EXPECT_EQ(collider.suspensionDistance, 0.5f) << "the road build limits the ride height";
    }
    EXPECT_EQ(TheManager::rig.calipers.size(), 4u);
    // The manager keeps the unshifted position from the template, while the collider itself has
    // moved outwards by the camber's share: 5 / 400 = 0.0125.
    EXPECT_EQ(TheManager::performance.stockFrontPositionX, templateFrontX);
    EXPECT_FLOAT_EQ(vc.Wheel(1)->Collider()->GetObject().LocalPosition().x, templateFrontX + k.camber / 400);

    // Under-glow instead of the ground shadow.
    CarKeeper& keeper = *TheManager::rig.carKeeper;
    ASSERT_TRUE(keeper.ledProjector);
    auto& led = *keeper.ledProjector->GetComponent<eng::Projector>();
    EXPECT_EQ(led.material, TheManager::materials.carLedMat);
    // Read from the template, since the built car with LEDs has no ground shadow left to measure.
    const float shadowSize =
        carTemplate->Root()->FindChild("Chassis/ShadowProjector")->GetComponent<eng::Projector>()->orthographicSize;
    // The glow reaches 15 percent further than the shadow it replaces: a shadow of size 2 gives
    // 2.3.
    EXPECT_FLOAT_EQ(led.orthographicSize, shadowSize * 1.15f);

    EXPECT_TRUE(AllOnLayer(parts, 9));
    ExpectNear({0, 1, 4.5f}, keeper.headLensPivot->LocalPosition(), "head pivot");
    ExpectNear({0, 1, -4.5f}, keeper.rearLensPivot->LocalPosition(), "rear pivot");
    EXPECT_EQ(keeper.headLensPivot->Parent(), &parts);
    // The rig and the keeper must hold the same two pivots, not copies of them.
    EXPECT_EQ(TheManager::rig.frontLensPivot, keeper.headLensPivot);
    EXPECT_EQ(TheManager::rig.rearLensPivot, keeper.rearLensPivot);

    EXPECT_EQ(vc.brakeTorque, 6000.0f);
    // The engine gets the stock figure divided by 1.4, so a stock torque of 420 would give 300.
    EXPECT_FLOAT_EQ(vc.engineTorque, templateStock.stockTorque / 1.4f);
    EXPECT_EQ(TheManager::materials.carMainMaterial->color(), k.body);

    // The built car drives on: a second of frames with the physics running raises nothing.
    world.RunFrames(60);
    EXPECT_FALSE(keeper.shadowProjector) << "the ground shadow made way for the LEDs";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_P(EveryCar, BuildsTheBodyModelForTheMenu) {
    const std::string c = GetParam();
    Config k;
    // Without LEDs the model has to bring its ground shadow, which is the opposite branch to the
    // road test.
    k.leds = false;
    k.rim = "030";
    k.tireSize = "070";
    Save(c, k);
    CarAssembly::CreateCarForGamePlay(start);  // the live car the menu model borrows from
    Object* place = world.CreateObject("Showcase");
    place->SetPosition({-4, 0, 8});
    // The menu build points the rig's rims, tyres and parts at the model. The live car built
    // before it has wheels with the same names, so only the IsChildOf checks below tell the two
    // apart.
    CarAssembly::CreateCarForMenu(place, true);
    ASSERT_TRUE(Errors().empty()) << Errors().front();

    Object& model = *TheManager::rig.carPartsSimple;
    EXPECT_EQ(model.name, c + "_PartsSimple");
    ExpectNear(place->Position(), model.Position(), "at the showcase");
    EXPECT_EQ(TheManager::rig.currentPartKeeperSimple->partsParentPosition, TheManager::rig.currentPartsPosition);
    EXPECT_TRUE(TheManager::rig.currentPartsPosition->IsChildOf(&model));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TheManager::rig.rims[i]->name, "030");
        // Tyre size "070" gives the smallest rim scale, 0.75.
        EXPECT_EQ(TheManager::rig.rims[i]->LocalScale(), (Vec3{1, 0.75f, 0.75f}));
        EXPECT_TRUE(TheManager::rig.rims[i]->IsChildOf(&model));
        EXPECT_EQ(TheManager::rig.tires[i]->name, "070_Tire");
    }
    // The shadow object carries the bare car id as its name.
    Object* shadow = model.FindChild(c);
    ASSERT_TRUE(shadow) << "the ground shadow under the model";
    EXPECT_TRUE(shadow->GetComponentInChildren<eng::Projector>());
    EXPECT_TRUE(AllOnLayer(*TheManager::rig.currentPartsPosition, 9));
    EXPECT_FALSE(TheManager::rig.carKeeper->ledProjector) << "no LEDs fitted";
    world.RunFrames(3);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Both EveryCar bodies run once for each id: two bodies and nine ids make eighteen tests.
INSTANTIATE_TEST_SUITE_P(Cars, EveryCar, ::testing::ValuesIn(kCars));

// A saved car this game does not have is mended to "090" where the car is built, with one line.
TEST_F(CarBuildTest, ACarWithoutTemplatesIsMendedWithOneLineAndTheSceneRunsOn) {
    // This save writes its car keys under "999" and none under "090", so the car built in its
    // place has to manage without a configuration of its own.
    Save("999", {});
    CarAssembly::CreateCarForGamePlay(start);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_EQ(log.Count("the saved current car \"999\" is not a car of this game"), 1);
    EXPECT_EQ(TheManager::car.currentCarID, "090");
    EXPECT_TRUE(TheManager::rig.carObject);
    world.RunFrames(10);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CarBuildTest, AMissingRimOrTyreStopsOnlyThatStep) {
    struct Case {
        Config config;
        const char* missing;
    };
    // Each configuration breaks one id and keeps the other valid, so exactly one build step can
    // fail.
    Config noRim, noTyre;
    noRim.rim = "999";
    noTyre.tireSize = "080";
    for (const Case& k : {Case{noRim, "Wheels/Rims/999"}, Case{noTyre, "Wheels/Tires/Standard/080_Tire"}}) {
        SCOPED_TRACE(k.missing);
        log.Clear();
        // The previous case left its handles in the manager. Without the reset, its rims or tyres
        // could pass for parts of this build.
        TheManager::ResetForTests();
        Save("090", k.config);
        CarAssembly::CreateCarForGamePlay(start);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(k.missing), std::string::npos) << Errors()[0];
        // The rest of the build went on.
        const bool rimsMissing = k.config.rim == "999";
        for (int i = 0; i < 4; ++i) {
            // The two lines are opposites: with the rim missing, the tyres are still fitted, and
            // with the tyre missing, the rims are.
            EXPECT_EQ(static_cast<bool>(TheManager::rig.rims[i]), !rimsMissing);
            EXPECT_EQ(static_cast<bool>(TheManager::rig.tires[i]), rimsMissing);
        }
        if (!rimsMissing) {
            // "080" is no step in the rim scale table either, so the rims keep their size.
            EXPECT_EQ(TheManager::rig.rims[0]->LocalScale(), Vec3::One()) << "an unknown size scales by 1";
        }
        EXPECT_EQ(TheManager::rig.calipers.size(), 4u);
        EXPECT_EQ(TheManager::rig.vehicleController->brakeTorque, 6000.0f);
        EXPECT_TRUE(TheManager::rig.carKeeper->headLensPivot);
        world.RunFrames(10);
        // Running frames on the incomplete car must not add a second error.
        EXPECT_EQ(Errors().size(), 1u);
        // The case's objects are removed and one step is run, so that the next build does not
        // share the world with this car.
        for (auto& root : world.Roots())
            if (root->name != "CarStart") world.Destroy(root.get());
        world.Step(1 / 60.0f);
    }
}

// A save that names the car but lacks its wheel keys (imported, edited by hand): the stock wheels.
TEST_F(CarBuildTest, MissingWheelKeysBuildTheStockWheels) {
    for (const char* key : {"CurrentRimID", "CurrentTireSizeID", "CurrentTireType"}) {
        SCOPED_TRACE(key);
        log.Clear();
        TheManager::ResetForTests();
        Save("090", {});
        // Written after Save, which fills this key along with the others, and straight into the
        // store.
        store->SetString(std::string("090") + key, "");
        CarAssembly::CreateCarForGamePlay(start);
        EXPECT_TRUE(Errors().empty()) << Errors()[0];
        const StockCarProperties& stock = CarTemplates::StockRecord("090");
        // Only the key under test falls back to the stock record. With CurrentRimID the rim is the
        // stock one and the size stays "020"; with CurrentTireType both keep the values from
        // Config.
        const std::string rim = std::string(key) == "CurrentRimID" ? stock.stockRimID : Config{}.rim;
        const std::string size = std::string(key) == "CurrentTireSizeID" ? stock.stockTireSizeID : Config{}.tireSize;
        EXPECT_EQ(TheManager::car.currentRimID, rim);
        EXPECT_EQ(TheManager::car.currentTireSizeID, size);
        EXPECT_EQ(TheManager::car.currentTireType, "Standard");
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(TheManager::rig.rims[i]);
            EXPECT_TRUE(TheManager::rig.tires[i]);
        }
        for (auto& root : world.Roots())
            if (root->name != "CarStart") world.Destroy(root.get());
        world.Step(1 / 60.0f);
    }
}

TEST_F(CarBuildTest, ATemplateWithoutOneOfItsRecordsStopsWithOneLine) {
    std::ifstream in(world.dataDirectory + "/Resources/CarPrefabs/090_Car.json");
    // A real car's template serves as the base, so each variant differs from a working car by one
    // record only.
    const nlohmann::json original = nlohmann::json::parse(in);
    const auto dir = std::filesystem::temp_directory_path() / "carshop_car_records";
    std::filesystem::create_directories(dir);
    int n = 0;
    for (const char* record :
         {"StockCarProperties", "CarKeeper", "PartKeeperSimple", "LensFlaresArray", "VehicleController"}) {
        SCOPED_TRACE(record);
        // A fresh copy for each round, so that removals do not add up.
        nlohmann::json broken = original;
        auto& comps = broken["components"];
        for (auto it = comps.begin(); it != comps.end(); ++it)
            if ((*it)["type"] == record) {
                // erase invalidates the iterator, so the loop has to end right here.
                comps.erase(it);
                break;
            }
        // The controller's wheels are cast from their colliders' objects; the body keeps its shape.
        const std::string id = "99" + std::to_string(n++);
        const auto file = dir / (id + "_Car.json");
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // template is read back.
        std::ofstream(file) << broken.dump();
        std::string error;
        auto t = std::make_shared<eng::Template>();
        t->root = eng::ReadTemplateFile(world, file.string(), "CarPrefabs/" + id + "_Car", &error);
        ASSERT_TRUE(t->root) << error;
        // Registered under the path that the build derives from the saved id. This has to happen
        // before CreateCarForGamePlay looks it up.
        world.GetResources().Add("CarPrefabs/" + id + "_Car", "Template", t);

        log.Clear();
        TheManager::ResetForTests();
        Save(id, {});
        CarAssembly::CreateCarForGamePlay(start);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(std::string("no ") + record + " on CarPrefabs/" + id + "_Car"), std::string::npos)
            << Errors()[0];
        world.RunFrames(5);
        // The abandoned build must leave nothing behind that raises errors once frames run.
        EXPECT_EQ(Errors().size(), 1u) << Errors().back();
    }
    std::filesystem::remove_all(dir);
}
