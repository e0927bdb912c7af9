// The pause menu of the real free-roam scene, worked through the pointer.
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderers.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/controls/AccelerometerInputSetter.h"
#include "game/controls/ArrowsControlButton.h"
#include "game/controls/GasButton.h"
#include "game/controls/SteeringWheel.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "tests/game/FreeroamFixture.h"

namespace {

// Each test starts in an opened drive that has already run 30 frames, then works it with pointer
// presses or by calling the menu's methods directly. mc and vc are plain pointers into the open
// scene, so a test that calls Open() again must fetch afresh whichever of them it goes on to use,
// along with components it looked up before. An error in the log fails the test at TearDown, even
// when its own checks passed.
class PauseMenuTest : public FreeroamFixture {
   protected:
    void SetUp() override {
        FreeroamFixture::SetUp();
        SavedGame();
        mc = &Open();
        Frames(30);
        vc = TheManager::rig.vehicleController.Get();
        ASSERT_TRUE(vc);
    }
    void TearDown() override {
        // front() is reached only when the expectation fails, which means the list has an entry:
        // gtest evaluates the streamed message in the failing branch alone.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        FreeroamFixture::TearDown();
    }
    eng::UISystem& Ui() { return eng::UISystem::Ensure(*world); }
    // An object by path, shown or not (the fixture's finder sees shown ones only).
    eng::Object& Any(const std::string& path) {
        // The search starts at 1 to step over the leading slash. "/UIRoot/Pause" splits at index 7
        // into the root "/UIRoot" and the child path "Pause"; a path with no second slash gives
        // the root itself.
        size_t slash = path.find('/', 1);
        eng::Object* root = world->Find(path.substr(0, slash));
        eng::Object* o = root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
        // Throwing lets callers chain straight on from the result without a null check, and the
        // test fails with the path in its message.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Paused, with the menu faded in far enough to take the pointer.
    void Pause() {
        Tap(pauseButton);
        // The pointer is of no use on the menu until these frames have run, so tests call Pause()
        // before tapping anything in it.
        Frames(20);
    }
    eng::Vec2 Centre(const std::string& path) { return Any(path).GetComponent<eng::Widget>()->ScreenCenter(); }
    // A finger on the centre of what is at that path, hit-tested.
    void Tap(const std::string& path) {
        eng::Vec2 at = Centre(path);
        // ASSERT_TRUE returns from Tap alone: the press is skipped and the calling test carries on
        // with its next line.
        ASSERT_TRUE(Ui().HitTest(at)) << path << " is not under the pointer";
        // Menu taps use pointer 1. Tests that hold a pedal or lever down use 2 or 3, so a tap does
        // not lift the held finger.
        Ui().PointerDown(at, 1);
        Ui().PointerUp(at, 1);
    }
    // A press at one end of a slider (0 its left end, 1 its right end).
    void SlideTo(const std::string& path, float end) {
        eng::Widget* w = Any(path).GetComponent<eng::Widget>();
        eng::UIRect r = w->ScreenRect();
        // The position is measured from the left edge at mid height, and values outside 0 to 1 are
        // held to the ends: on a slider 200 wide, 0.25 presses 50 from the left. No drag follows,
        // so the press itself has to set the value.
        eng::Vec2 at{r.x + (end <= 0 ? 0.0f : end >= 1 ? r.width : r.width * end), r.y + r.height / 2};
        Ui().PointerDown(at, 1);
        Ui().PointerUp(at, 1);
    }
    // Save keys are the player's name followed by the setting's name. The tests read them from the
    // store itself, which shows the value was written and not just kept in memory.
    std::string Key(const std::string& k) { return TheManager::player.currentPlayerName + k; }

    MenuController* mc = nullptr;
    eng::VehicleController* vc = nullptr;
    const std::string pauseButton = "/UIRoot/GamePlay/Controls/CornerButtons/PauseButton";
    const std::string resume = "/UIRoot/Pause/Frame/Exits/ResumeButton";
    // Ends in a slash, unlike the two paths above, because the names of the settings are appended
    // to it.
    const std::string settings = "/UIRoot/Pause/Frame/Settings/";
};

}  // namespace

TEST_F(PauseMenuTest, OpenedAndClosedTwiceTimeStandsStillWhileItIsOpen) {
    eng::Object& car = *TheManager::rig.carObject;
    const std::string gas = "/UIRoot/GamePlay/Controls/Pedals/GasButton";
    // The second round starts from what the first resume left behind, so a time scale, controller
    // or menu that was not put back shows up here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Finger 2 stays on the gas through the pause and the resume, and is lifted only after the
        // pedal has been checked.
        Ui().PointerDown(Centre(gas), 2);
        Frames(90);
        // The car has to be moving before the pause, or the check that it holds its place would
        // prove nothing.
        ASSERT_GT(vc->speed, 10);
        Pause();
        EXPECT_TRUE(mc->paused);
        EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0);
        EXPECT_FALSE(vc->Enabled());
        EXPECT_TRUE(Any("/UIRoot/Pause").ActiveSelf());
        EXPECT_FALSE(Any("/UIRoot/GamePlay").ActiveSelf());
        const eng::Vec3 held = car.Position();
        const double clock = eng::Time::GameTime();
        Frames(120);
        EXPECT_LT(eng::Distance(held, car.Position()), 1e-4f);
        // Compared exactly, because a time scale of 0 must add nothing at all to the clock; the
        // position gets a small tolerance.
        EXPECT_EQ(eng::Time::GameTime(), clock);
        Tap(resume);
        EXPECT_FALSE(mc->paused);
        EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1);
        EXPECT_TRUE(vc->Enabled());
        EXPECT_FALSE(Any("/UIRoot/Pause").ActiveSelf());
        // Resuming lets go of the pedals: a finger still on the gas must press again.
        Frames(1);
        EXPECT_FLOAT_EQ(vc->gasInput, 0);
        EXPECT_FALSE(TheManager::controls.gasPressed);
        Ui().PointerUp(Centre(gas), 2);
        Frames(5);
    }
}

TEST_F(PauseMenuTest, EverySettingIsInTheSaveAtOnceAndReadOnTheNextDrive) {
    Pause();
    Tap("/UIRoot/Pause/Frame/Tabs/SettingsTab");
    ASSERT_TRUE(Any(settings + "Arrows").ActiveInHierarchy());
    struct Case {
        const char* slider;
        float end;
        const char* key;
        float stored;
    };
    // The ends of each slider and what they store: the view slider runs 0.87 to 1.37.
    const Case cases[] = {{"View/Slider", 0, "CarViewDistanceMultiplier", 0.87f},
                          {"View/Slider", 1, "CarViewDistanceMultiplier", 1.37f},
                          {"Volume/Slider", 1, "AudioVolume", 1.0f},
                          {"Volume/Slider", 0.25f, "AudioVolume", 0.25f},
                          {"GuiSize/Slider", 1, "GuiSizeMultiplier", 0.4f},
                          {"Arrows/Slider", 0, "ArrowSensitivity", -0.5f},
                          {"Wheel/Slider", 1, "SteeringWheelSensitivity", 0.5f},
                          {"Tilt/Slider", 0.5f, "TiltSensitivity", 0.0f}};
    // The order of the rows matters where a slider appears twice, since the last press is what
    // stays saved. View ends at 1.37, and the next drive's check that its slider stands at 1
    // depends on that. The three sensitivities store the slider's position less 0.5, so the ends
    // give -0.5 and 0.5 and the middle gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slider << " at " << c.end);
        SlideTo(settings + c.slider, c.end);
        EXPECT_NEAR(store->GetFloat(Key(c.key)), c.stored, 2e-3f);
    }
    // Applied at once: the arrows' rise, the wheel's lock, the tilt factor, the controls' size.
    EXPECT_NEAR(TheManager::controls.arrowSensitivity, (-0.5f * 1.5f + 1) * 2, 1e-3f);
    auto* wheel = Any("/UIRoot/GamePlay/Controls/SteeringController/SteeringWheel").GetComponent<SteeringWheel>();
    // More sensitivity means a smaller lock: 300 / (0.5 * 1.5 + 1) = 300 / 1.75, about 171.4
    // degrees.
    EXPECT_NEAR(wheel->maxAngle, 300 / (0.5f * 1.5f + 1), 0.1f);
    EXPECT_NEAR(TheManager::controls.tiltSensitivity, 0.8f, 2e-3f) << "a sensitivity of 0 stored tilts by 0.8";
    // The stored 0.4 enlarges the button by 8 percent on a base scale of 0.95: 1.08 * 0.95 =
    // 1.026.
    EXPECT_NEAR(Any("/UIRoot/GamePlay/Controls/Pedals/GasButton").LocalScale().x, (0.4f * 0.2f + 1) * 0.95f, 1e-3f);
    // The steering set and the gearbox from their buttons, the unit too.
    Tap(settings + "Steering/SteeringActivateButton");
    EXPECT_EQ(store->GetInt(Key("CurrentControllerType")), 1);
    EXPECT_TRUE(Any("/UIRoot/GamePlay/Controls/SteeringController").ActiveSelf());
    EXPECT_FALSE(Any("/UIRoot/GamePlay/Controls/ArrowsController").ActiveSelf());
    // The gearbox and unit buttons sit on the other tab, which must be opened before Tap can reach
    // them.
    Tap("/UIRoot/Pause/Frame/Tabs/GeneralTab");
    Tap("/UIRoot/Pause/Frame/General/Aids/Gearbox/ManualButton");
    EXPECT_EQ(store->GetInt(Key("CurrentGearShiftingType")), 1);
    EXPECT_FALSE(vc->automaticGear);
    Tap("/UIRoot/Pause/Frame/General/Distances/Units/MileButton");
    EXPECT_EQ(store->GetString(Key("DistanceUnit")), "Mile");
    EXPECT_EQ(Any("/UIRoot/GamePlay/Speedometer/UnitLabel").GetComponent<eng::Label>()->text, "MPH");
    Tap(resume);

    // The next drive starts with all of it.
    TheManager::controls = ControlsState{};
    // The controls state was reset just above, so the values checked from here on must have been
    // read back from the save and cannot be left over from the first drive.
    Open();
    Frames(5);
    vc = TheManager::rig.vehicleController.Get();
    EXPECT_FALSE(vc->automaticGear);
    EXPECT_TRUE(Any("/UIRoot/GamePlay/Controls/SteeringController").ActiveSelf());
    // The saved -0.5 gives (-0.75 + 1) * 2 = 0.5 again, the same figure as when the slider was
    // moved.
    EXPECT_NEAR(TheManager::controls.arrowSensitivity, 0.5f, 1e-3f);
    EXPECT_NEAR(TheManager::controls.tiltSensitivity, 0.8f, 2e-3f);
    wheel = Any("/UIRoot/GamePlay/Controls/SteeringController/SteeringWheel").GetComponent<SteeringWheel>();
    EXPECT_NEAR(wheel->maxAngle, 300 / 1.75f, 0.1f);
    EXPECT_FLOAT_EQ(TheManager::player.mileMultiplier, 0.621371f);
    Pause();
    Tap("/UIRoot/Pause/Frame/Tabs/SettingsTab");
    // The sliders are placed back from the stored values: 1.37 is the right end and an arrow
    // sensitivity of -0.5 the left.
    EXPECT_NEAR(Any(settings + "View/Slider").GetComponent<eng::Slider>()->value, 1, 2e-3f);
    EXPECT_NEAR(Any(settings + "Arrows/Slider").GetComponent<eng::Slider>()->value, 0, 2e-3f);
}

TEST_F(PauseMenuTest, ASensitivityOfZeroGivesTheBaseRates) {
    // The setters take the slider's position, not the stored value: 0.5 is the middle, a
    // sensitivity of 0, so the factor (0 * 1.5 + 1) is 1 and the base rates of 2, 300 and 0.8
    // remain.
    mc->drivePause->SetArrowSensitivity(0.5f);
    mc->drivePause->SetSteeringWheelSensitivity(0.5f);
    mc->drivePause->SetTiltSensitivity(0.5f);
    EXPECT_FLOAT_EQ(TheManager::controls.arrowSensitivity, 2);
    EXPECT_FLOAT_EQ(TheManager::controls.tiltSensitivity, 0.8f);
    for (auto& w : mc->steeringWheels) EXPECT_FLOAT_EQ(w->maxAngle, 300);
}

TEST_F(PauseMenuTest, GearButtonsStopAtTheEndsAndGoFromReverseToFirst) {
    mc->drivePause->ManualShiftingButton();
    struct Case {
        int direction, gear;
        bool changing;
        bool up;
        int target;  // -2: no change started
    };
    // Gears count from 0, so first gear is 0 and the highest is one less than the total.
    const int top = vc->TotalGears() - 1;
    // Reverse is direction -1 with gear 0, and a target of -1 asks for it. Going up from there
    // must give 0, first gear, and not 1. Nothing starts at the top gear or while another change
    // is under way.
    const Case cases[] = {{-1, 0, false, true, 0},   {1, 2, false, true, 3},   {1, top, false, true, -2},
                          {1, 2, true, true, -2},    {1, 0, false, false, -1}, {1, 3, false, false, 2},
                          {-1, 0, false, false, -1}, {1, 1, true, false, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", gear " << c.gear
                                        << (c.up ? " up" : " down"));
        vc->direction = c.direction;
        vc->currentGear = c.gear;
        vc->changingGear = c.changing;
        // 99 is no real gear, so finding it unchanged afterwards proves that no change was
        // started. No frame runs between the press and the checks, which therefore see the request
        // and not its outcome.
        vc->targetGear = 99;
        c.up ? mc->drivePause->GearUp() : mc->drivePause->GearDown();
        if (c.target == -2) {
            EXPECT_EQ(vc->targetGear, 99);
        } else {
            EXPECT_EQ(vc->targetGear, c.target);
            EXPECT_TRUE(vc->changingGear);
        }
        vc->changingGear = false;
    }
}

TEST_F(PauseMenuTest, DriftGripDuringAHandbrakeDriftLeavesExtremeOnAndDriftOff) {
    const std::string lever = "/UIRoot/GamePlay/Controls/Pedals/HandBrakeButton";
    eng::WheelCollider& rear = *vc->Wheel(2)->Collider();
    // A copy, while rear is a reference to the live wheel, so the curve can be compared after the
    // lever and the button have changed it.
    const eng::WheelFrictionCurve own = rear.sidewaysFriction;
    Ui().PointerDown(Centre(lever), 3);
    ASSERT_TRUE(TheManager::player.driftMode);
    ASSERT_NE(rear.sidewaysFriction, own);
    mc->drivePause->DriftGripButton();
    EXPECT_TRUE(TheManager::player.driftExtremeMode);
    EXPECT_FALSE(TheManager::player.driftMode);
    // Leaving drift mode has to put the wheel's own curve back, even though the finger is still on
    // the lever.
    EXPECT_EQ(rear.sidewaysFriction, own);
    EXPECT_TRUE(mc->drivePause->driftIndicator->ActiveSelf());
    EXPECT_FALSE(mc->drivePause->gripIndicator->ActiveSelf());
    Ui().PointerUp(Centre(lever), 3);
    EXPECT_FALSE(TheManager::player.driftMode) << "drift extreme keeps the lever from touching it";
}

TEST_F(PauseMenuTest, HeadlightsLightTheRoadInEveryViewButFlareOnlyInTheChaseView) {
    struct Case {
        const char* view;
        bool flares;
    };
    // The chase view comes last, so the flares have to come back after two views that hid them.
    const Case cases[] = {{"UseHoodCamera", false}, {"UseInsideCamera", false}, {"UseTPSCamera", true}};
    mc->drivePause->EnableHeadLights();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        // The view methods are called by name, so these strings must change along with the
        // methods.
        mc->driveCameras->CallMethod(c.view);
        EXPECT_TRUE(TheManager::rig.headLightsParent->ActiveSelf());
        EXPECT_EQ(TheManager::rig.headLensFlares->ActiveSelf(), c.flares);
        // Switched on again in that view: the same.
        mc->drivePause->DisableHeadLights();
        mc->drivePause->HeadLightsButton();
        EXPECT_TRUE(mc->headLightsOn);
        EXPECT_TRUE(TheManager::rig.headLightsParent->ActiveSelf());
        EXPECT_EQ(TheManager::rig.headLensFlares->ActiveSelf(), c.flares);
    }
}

TEST_F(PauseMenuTest, ATyrePickupWithoutBurnedTyresOnlyShowsItsEffect) {
    eng::Object* pickup = world->CreateObject("TyrePickup");
    eng::VehicleController& car = *vc;
    // Copied before anything burns, as the reference for both halves of the test.
    const eng::WheelFrictionCurve forward = car.Wheel(2)->Collider()->forwardFriction;
    mc->drivePause->TireTrigger(pickup);
    EXPECT_FALSE(pickup->ActiveSelf());
    EXPECT_TRUE(mc->drivePause->tireCollectedEffect->ActiveSelf());
    EXPECT_EQ(car.Wheel(2)->Collider()->forwardFriction, forward);
    EXPECT_TRUE(TheManager::rig.tires[2]->ActiveSelf());

    // Burned, then picked up: the rear tyres and their grip come back.
    mc->drivePause->BurnedTires();
    EXPECT_TRUE(TheManager::rig.burnedTires);
    EXPECT_FALSE(TheManager::rig.tires[2]->ActiveSelf());
    EXPECT_FLOAT_EQ(car.Wheel(3)->Collider()->sidewaysFriction.stiffness, 0.5f);
    EXPECT_FLOAT_EQ(mc->drivePause->defaultSidewaysFriction, 0.5f);
    Frames(10);
    eng::Object* second = world->CreateObject("TyrePickup2");
    mc->drivePause->TireTrigger(second);
    EXPECT_FALSE(TheManager::rig.burnedTires);
    EXPECT_TRUE(TheManager::rig.tires[2]->ActiveSelf());
    // The restored sideways stiffness is held against the forward stiffness saved at the start, so
    // this check needs the two to be equal on this car.
    EXPECT_FLOAT_EQ(car.Wheel(2)->Collider()->sidewaysFriction.stiffness, forward.stiffness);
    EXPECT_FALSE(mc->drivePause->rimSparkles[0]->ActiveSelf());
}

TEST_F(PauseMenuTest, ACrashPlaysACryAndTheRepairPickupTakesTheSmokeAway) {
    ASSERT_FALSE(mc->drivePause->crashHumanClips.empty()) << "the cries under Audios/CrashHuman";
    mc->drivePause->CrashedCar(50);
    mc->drivePause->CrashedCarFinished();
    ASSERT_TRUE(mc->drivePause->crashedCar);
    // Kept as a plain pointer so that the same object can be checked again after the repair.
    eng::Object* smoke = mc->drivePause->engineCrashedSmoke.Get();
    ASSERT_TRUE(smoke);
    EXPECT_TRUE(smoke->IsChildOf(TheManager::rig.carObject.Get()));
    // A knock during a drift loses it, in red.
    mc->drivePause->CollidedCar();
    EXPECT_EQ(mc->scoring->scoreTypeLabel->text, "LOST!");
    // The label's text is chosen at each knock, so a change of language shows at the next one
    // without reopening the scene.
    TheManager::flow.language = Language::Chinese;
    mc->drivePause->CollidedCar();
    EXPECT_EQ(mc->scoring->scoreTypeLabel->text, "失败!");
    // A fresh FlowState supplies the default language, so the test need not name it.
    TheManager::flow.language = FlowState{}.language;
    EXPECT_GT(mc->scoring->scoreLabel->color.r, 0.9f);
    EXPECT_LT(mc->scoring->scoreLabel->color.g, 0.3f);
    EXPECT_TRUE(mc->scoring->collidedDrifting);
    eng::Object* pickup = world->CreateObject("RepairPickup");
    mc->drivePause->RepairCarTrigger(pickup);
    EXPECT_FALSE(mc->drivePause->crashedCar);
    EXPECT_FALSE(smoke->ActiveSelf());
    EXPECT_FALSE(pickup->ActiveSelf());
}

// Behind the menus the still of the road is blurred, as the garage's is; driving, it is sharp.
TEST_F(PauseMenuTest, TheFrozenFrameUnderTheMenuIsBlurredAndPlayIsSharp) {
    eng::Object& lens = TheManager::rig.mainGamePlayCam->GetObject();
    // Looks the component up at each use instead of holding a pointer across the pause and the
    // resume.
    auto blur = [&] { return lens.GetComponent<eng::BlurEffect>(); };
    ASSERT_TRUE(blur()) << "the driving camera has no blur";
    EXPECT_FALSE(blur()->Enabled());
    Pause();
    EXPECT_TRUE(blur()->Enabled());
    EXPECT_FLOAT_EQ(blur()->blurSize, 5);
    Tap(resume);
    Frames(5);
    EXPECT_FALSE(blur()->Enabled());
}

TEST_F(PauseMenuTest, TheRepairButtonOfThePauseMenuMendsTheBodyOnResume) {
    vc->damaged = true;  // as a wall crash leaves it
    Pause();
    const std::string repair = "/UIRoot/Pause/Frame/General/Distances/Repair/RepairButton";
    ASSERT_TRUE(Any(repair).ActiveInHierarchy());
    Tap(repair);
    // The button only leaves a request; the mending happens in frames that run after the resume,
    // which then clears both flags.
    EXPECT_TRUE(vc->repairNow);
    EXPECT_TRUE(vc->damaged) << "nothing moves while the game stands still";
    mc->PlayGame();
    Frames(30);
    EXPECT_FALSE(vc->damaged);
    EXPECT_FALSE(vc->repairNow);
}

TEST_F(PauseMenuTest, TrafficDensityIsChosenInTheMenuSavedAndFillsTheStreetsAtOnceAndOnTheNextDrive) {
    // The drive from SetUp was opened before this flag was set, so the scene is opened again with
    // traffic on.
    TheManager::player.trafficMode = true;
    mc = &Open();
    Frames(120);
    auto* traffic = world->FindComponent<eng::TrafficManager>();
    ASSERT_TRUE(traffic);
    EXPECT_FLOAT_EQ(traffic->density, 1) << "normal until the player chooses";
    const int normalCars = traffic->CarCount();
    EXPECT_GT(normalCars, 0);

    Pause();
    Tap("/UIRoot/Pause/Frame/Tabs/SettingsTab");
    struct Case {
        const char* button;
        int level;
        float density;
    };
    // High comes last because the checks after the loop, the fuller streets and the next drive's
    // 1.6, rely on it being the choice left in the save.
    const Case cases[] = {{"TrafficLowButton", 0, 0.4f}, {"TrafficHighButton", 2, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(settings + "Traffic/" + c.button);
        EXPECT_EQ(store->GetInt(Key("TrafficDensity")), c.level);
        EXPECT_FLOAT_EQ(traffic->density, c.density);
        EXPECT_EQ(Any(settings + "Traffic/" + c.button).GetComponent<eng::Button>()->defaultColor,
                  mc->controllerActivatedColor);
    }
    Tap(resume);
    // High: more cars come out round the player in the first seconds of driving on.
    Frames(300);
    // The margin keeps a chance car or two from passing as an effect: had normal shown 20 cars, at
    // least 29 would be needed.
    EXPECT_GT(traffic->CarCount(), normalCars + 8) << "normal had " << normalCars;

    // The next drive starts with the saved choice.
    mc = &Open();
    Frames(2);
    // The reopened scene has its own traffic manager, so the earlier pointer must not be used.
    traffic = world->FindComponent<eng::TrafficManager>();
    ASSERT_TRUE(traffic);
    EXPECT_FLOAT_EQ(traffic->density, 1.6f);
}
