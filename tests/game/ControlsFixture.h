/*
 * Builds a one-car world for each test and presses the controls by their place on the screen.
 * SetUp clears the global game state, puts the car on a road, publishes it through TheManager's
 * static rig and lays the controls out under one UI root. Down and Up send a finger to a control's
 * centre through the UI system, Frames lets the world act on it, and a test then reads the
 * control, the car or TheManager. The arrows and the wheel are separate sets, and the wheel starts
 * switched off.
 */
#pragma once
// A car of the game on a long road with the driving controls on a UI root, worked through the
// pointer as a player's finger would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/VehicleController.h"
#include "game/controls/AccelerometerInputSetter.h"
#include "game/controls/ArrowsControlButton.h"
#include "game/controls/BrakeButton.h"
#include "game/controls/GasButton.h"
#include "game/controls/HandBrakeButton.h"
#include "game/controls/NOSButton.h"
#include "game/controls/SteeringWheel.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"

class ControlsFixture : public ::testing::Test {
   protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        ResetGameStateForTests();
        eng::Input::Reset();
        world.SetStore(store.get());
        ui = &eng::UISystem::Ensure(world);

        eng::Object* road = world.CreateObject("Road");
        // The box is 1 high and centred at y -0.5, so its top is y 0. Along z it runs from -1000
        // to 9000, which leaves the car, set down at -900, about 9900 m ahead.
        road->SetPosition({0, -0.5f, 4000});
        road->AddComponent<eng::BoxCollider>()->size = {200, 1, 10000};
        auto t = world.GetResources().Load<eng::Template>("CarPrefabs/090_Car");
        car = world.Instantiate(*t->Root(), {0, 0.05f, -900}, eng::Quat::Identity());
        vc = car->GetComponent<eng::VehicleController>();
        rb = car->GetComponent<eng::Rigidbody>();
        TheManager::rig.vehicleController = vc;
        TheManager::rig.carObject = car;

        // What the car build gives the lights and the nitro.
        TheManager::materials.brakeLightMat = std::make_shared<eng::Material>();
        TheManager::rig.brakeLensFlares = world.CreateObject("BrakeFlares", car);
        TheManager::rig.reverseLensFlares = world.CreateObject("ReverseFlares", car);
        TheManager::rig.nosLightEffectParent = world.CreateObject("NosLights", car);
        TheManager::rig.nosLightEffectParent->SetActive(false);
        eng::Object* cam = world.CreateObject("MainGamePlayCamera");
        TheManager::rig.mainGamePlayCam = cam->AddComponent<eng::Camera>();
        // The nitro test expects this value back in lastFov when the effect starts.
        TheManager::rig.mainGamePlayCam->fieldOfView = 63;

        eng::Object* rootObject = world.CreateObject("UIRoot");
        rootObject->AddComponent<eng::UIRoot>();
        gas = Control<GasButton>("GasButton", rootObject, {560, -250});
        brake = Control<BrakeButton>("BrakeButton", rootObject, {420, -250});
        handBrake = Control<HandBrakeButton>("HandBrakeButton", rootObject, {420, -110});
        nos = Control<NOSButton>("NOSButton", rootObject, {560, -110});
        // A common parent lets a test switch both arrows off at once before it shows the wheel.
        arrows = world.CreateObject("Arrows", rootObject);
        arrows->AddComponent<eng::Widget>()->size = {1, 1};
        left = Control<ArrowsControlButton>("LeftArrowButton", arrows, {-560, -250});
        left->left = true;
        right = Control<ArrowsControlButton>("RightArrowButton", arrows, {-420, -250});
        right->right = true;
        wheelSet = world.CreateObject("Wheel", rootObject);
        wheelSet->AddComponent<eng::Widget>()->size = {1, 1};
        wheel = Control<SteeringWheel>("SteeringWheel", wheelSet, {-470, -190}, {220, 220});
        wheelSet->SetActive(false);
        // Half a second, so that the car, placed 0.05 above the road, has come to rest.
        world.RunFrames(30, kFrame);
    }
    void TearDown() override {
        // The state is static and would outlive this test.
        ResetGameStateForTests();
        eng::Input::Reset();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }

    // The widget goes on before the control, and CentreOf depends on it. Neighbouring buttons are
    // 140 apart, so the default size of 110 leaves a gap of 30 between them.
    template <class T>
    T* Control(const std::string& name, eng::Object* parent, eng::Vec2 at, eng::Vec2 size = {110, 110}) {
        eng::Object* o = world.CreateObject(name, parent);
        auto* w = o->AddComponent<eng::Widget>();
        w->position = at;
        w->size = size;
        return o->AddComponent<T>();
    }
    eng::Vec2 CentreOf(eng::Component* c) { return c->GetObject().GetComponent<eng::Widget>()->ScreenCenter(); }
    // A finger on the control's centre, hit-tested as a player's would be.
    void Down(eng::Component* c, int finger = 1) { ui->PointerDown(CentreOf(c), finger); }
    // Takes the same finger number as the Down it ends; different numbers let several controls be
    // held together.
    void Up(eng::Component* c, int finger = 1) { ui->PointerUp(CentreOf(c), finger); }
    void Frames(int n) { world.RunFrames(n, kFrame); }
    // Metres per second times 3.6, so 27.8 m/s is about 100 km/h. It is the length of the whole
    // velocity, sideways sliding included, and is not negative in reverse.
    float Kmh() const { return rb->Velocity().Length() * 3.6f; }

    // Declared before the world, which holds a bare pointer to it: members are destroyed in
    // reverse order, so the store outlives the world.
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
    eng::LogCapture log;
    eng::UISystem* ui = nullptr;
    eng::Object* car = nullptr;
    eng::VehicleController* vc = nullptr;
    eng::Rigidbody* rb = nullptr;
    GasButton* gas = nullptr;
    BrakeButton* brake = nullptr;
    HandBrakeButton* handBrake = nullptr;
    NOSButton* nos = nullptr;
    eng::Object* arrows = nullptr;
    ArrowsControlButton *left = nullptr, *right = nullptr;
    eng::Object* wheelSet = nullptr;
    SteeringWheel* wheel = nullptr;
};
