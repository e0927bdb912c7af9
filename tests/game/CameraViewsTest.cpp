// The gameplay views of the real free-roam scene and the small scene cameras.
#include <cmath>

#include "engine/vehicle/VehicleCamera.h"
#include "game/car/CarKeeper.h"
#include "game/controls/CameraRotateAroundObject.h"
#include "game/controls/CameraRotateButton.h"
#include "game/controls/StaticCam.h"
#include "game/core/TheManager.h"
#include "tests/game/FreeroamFixture.h"

namespace {

// Each test starts with the scene open and ten frames run, and ends by requiring an empty error
// log. Calls go in through mc, and their effect is read from the objects in TheManager::rig.
class CameraViewsTest : public FreeroamFixture {
   protected:
    void SetUp() override {
        FreeroamFixture::SetUp();
        SavedGame();
        mc = &Open();
        Frames(10);
    }
    void TearDown() override {
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        FreeroamFixture::TearDown();
    }
    eng::Object& Rig() { return TheManager::rig.vehicleCamera->GetObject(); }
    MenuController* mc = nullptr;
};

}  // namespace

// The steps share one scene without a reset, so each starts where the last one ended. The inside
// view leaves currentCameraModeNumber alone and the next ChangeCamera toggles from it: Inside at 0
// goes to Hood at 1, Inside at 1 goes to TPS at 0.
TEST_F(CameraViewsTest, TheCameraButtonTogglesChaseAndHoodAndTheInsideViewKeepsTheNumber) {
    CarKeeper& keeper = *TheManager::rig.carKeeper;
    struct Step {
        const char* call;
        const char* mode;
        int number;
        bool wheelsShown;
    };
    const Step steps[] = {{"ChangeCamera", "Hood", 1, false},      {"ChangeCamera", "TPS", 0, true},
                          {"UseInsideCamera", "Inside", 0, false}, {"ChangeCamera", "Hood", 1, false},
                          {"UseInsideCamera", "Inside", 1, false}, {"ChangeCamera", "TPS", 0, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.call << " to " << s.mode);
        mc->driveCameras->CallMethod(s.call);
        EXPECT_EQ(eng::EnumName(mc->driveCameras->currentCameraMode), s.mode);
        EXPECT_EQ(mc->driveCameras->currentCameraModeNumber, s.number);
        EXPECT_EQ(keeper.wheelTransforms->ActiveSelf(), s.wheelsShown);
        const bool hood = std::string(s.mode) == "Hood", inside = std::string(s.mode) == "Inside";
        EXPECT_EQ(keeper.hoodCameraTransform->ActiveSelf(), hood);
        EXPECT_EQ(keeper.insideCameraTransform->ActiveSelf(), inside);
        if (hood || inside) {
            eng::Object* anchor = hood ? keeper.hoodCameraTransform.Get() : keeper.insideCameraTransform.Get();
            EXPECT_EQ(Rig().Parent(), anchor);
            EXPECT_LT(eng::Distance(Rig().LocalPosition(), {0, 0, 3}), 1e-4f);
            EXPECT_EQ(TheManager::rig.vehicleCamera->cameraMode, eng::CameraMode::FirstPerson);
        } else {
            EXPECT_EQ(TheManager::rig.vehicleCamera->cameraMode, eng::CameraMode::Chase);
        }
    }
}

TEST_F(CameraViewsTest, TheCinematicViewUsesEverySpotButTheLastAndMovesOnAfterTheFade) {
    eng::Object& spots = *TheManager::rig.cinematicCameraPositionsParent;
    const int count = spots.ChildCount();
    // With a single spot, count - 1 would make the remainder below divide by zero.
    ASSERT_GE(count, 2);
    for (int round = 0; round < 6; ++round) {
        mc->driveCameras->UseCinematicCamera();
        EXPECT_TRUE(mc->driveCameras->usingCinematicCamera);
        EXPECT_EQ(eng::EnumName(mc->driveCameras->currentCameraMode), "Cinematic");
        EXPECT_GE(mc->driveCameras->previousCinematicRandom, 0);
        EXPECT_LE(mc->driveCameras->previousCinematicRandom, count - 2);
        EXPECT_EQ(Rig().Parent(), spots.Child(mc->driveCameras->previousCinematicRandom));
        // Read before the change, because by the end of the fade the field holds a step and no
        // longer an index.
        const int before = mc->driveCameras->previousCinematicRandom;
        mc->driveCameras->ChangeCinematicCameraPosition();
        EXPECT_TRUE(mc->driveCameras->cinematicFade->ActiveSelf());
        Seconds(1.1f);
        eng::Object* now = Rig().Parent();
        ASSERT_TRUE(now);
        int index = -1;
        for (int i = 0; i < count; ++i)
            if (spots.Child(i) == now) index = i;
        // The new spot is the old index plus the step, wrapped over the spots in use. With six
        // spots, old index 3 and step 4 give 7 % 5 = 2. An index still at -1, for a parent that is
        // no spot, fails here.
        EXPECT_EQ(index, (mc->driveCameras->previousCinematicRandom + before) % (count - 1));
        EXPECT_NE(index, count - 1) << "the last spot is never chosen";
        EXPECT_GE(mc->driveCameras->previousCinematicRandom, 1);
        EXPECT_LE(mc->driveCameras->previousCinematicRandom, 4);
    }
    mc->driveCameras->UseTPSCamera();
    EXPECT_EQ(TheManager::rig.vehicleCamera->cameraMode, eng::CameraMode::Chase);
}

TEST_F(CameraViewsTest, TheAerialOrbitStaysWithinAFullTurn) {
    eng::Object* target = world->CreateObject("Target");
    target->SetPosition({10, 0, 5});
    eng::Object* cam = world->CreateObject("Aerial");
    auto* ariel = cam->AddComponent<ArielCam>();
    ariel->Target = target;
    ariel->Offset = {0, 30, -40};
    struct Case {
        float start, speed;
    };
    // The fast cases turn 359 degrees in a frame of 1/60 s, so one frame can cross the end of the
    // range: 350 + 359 = 709 wraps to 349, and 10 - 359 = -349 wraps to 11.
    const Case cases[] = {{0, 90}, {350, 359 * 60}, {10, -359 * 60}, {359.9f, 30}, {0, -45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " at " << c.speed);
        ariel->InitialAngle = c.start;
        ariel->orbitAngle = c.start;
        ariel->OrbitSpeed = c.speed;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            ASSERT_GE(ariel->orbitAngle, 0);
            ASSERT_LE(ariel->orbitAngle, 360);
        }
        // Where the angle says, looking at the target.
        eng::Vec3 expected =
            target->Position() + eng::Quat::AngleAxis(ariel->orbitAngle, eng::Vec3::Up()) * ariel->Offset;
        // At angle 0 the camera would stand at (10, 0, 5) + (0, 30, -40) = (10, 30, -35); other
        // angles turn the offset about the vertical axis through the target.
        EXPECT_LT(eng::Distance(cam->Position(), expected), 1e-3f);
        eng::Vec3 look = (target->Position() - cam->Position()).Normalized();
        EXPECT_GT(eng::Dot(cam->Forward(), look), 0.9999f);
    }
}

TEST_F(CameraViewsTest, TheOrbitPivotHoldsItsPitchLimitsAndKeepsTheLastOneAtExactlyOneHundredFifty) {
    eng::Object* pivotObject = world->CreateObject("Pivot");
    auto* pivot = pivotObject->AddComponent<CameraRotateAroundObject>();
    pivot->b = pivotObject;
    pivot->reset = true;  // held still while the cases set it up
    Frames(1);
    struct Case {
        float pitch;
        float stopBefore;
        float stopAfter;
    };
    // A pitch between the stops goes to 49.9 when below 150 and to 357.1 when above, while exactly
    // 150 leaves xStop as it was. The first two cases begin with the opposite stop, so a pivot
    // that does not update it fails.
    const Case cases[] = {{120, 357.1f, 49.9f}, {200, 49.9f, 357.1f}, {150, 357.1f, 357.1f}, {150, 49.9f, 49.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        pivot->xStop = c.stopBefore;
        pivotObject->SetEulerAngles({c.pitch, 0, 0});
        pivot->xStarted = pivot->xCurrent = pivot->yStarted = pivot->yCurrent = 0;
        pivot->touched = false;
        // The pivot is let go for exactly one frame, then held again before its state is read.
        pivot->reset = false;
        Frames(1);
        pivot->reset = true;
        EXPECT_FLOAT_EQ(pivot->xStop, c.stopAfter);
        const float x = pivotObject->EulerAngles().x;
        // The allowed band wraps round level: up to 50 on one side and from 357 on the other, each
        // with 0.01 of slack.
        EXPECT_TRUE(x <= 50.01f || x >= 356.99f) << "pitch now " << x;
    }
}
