#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CityDrive.h"
#include "RenderHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/SkidMarks.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"

using namespace eng;
using namespace rendertest;

namespace {

// The city drive at noon, keeping the path the car drove.
struct Drive : CityDrive {
    std::vector<Vec3> path;

    bool Open(Harness& h, std::string* why) { return CityDrive::Open(h, 12, why); }
    // Inputs written before each frame's physics steps read them, as the controls' would be.
    void Run(float seconds, float steer, float handbrake) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            car->gasInput = 1;
            car->steerInput = steer;
            car->handbrakeInput = handbrake;
            world.Step(1 / 60.f);
            path.push_back(car->GetObject().Position());
        }
    }
};

// Pixels of `a` darker than the same pixels of `b` by more than a shade, in the middle of the
// frame (the HUD keeps to its edges).
int DarkerPixels(const Texture& a, const Texture& b) {
    int n = 0;
    for (int y = a.height / 6; y < a.height * 5 / 6; ++y)
        for (int x = a.width / 5; x < a.width * 4 / 5; ++x) {
            Rgb p = At(a, x, y), q = At(b, x, y);
            if (p.r + p.g + p.b + 45 < q.r + q.g + q.b) ++n;
        }
    return n;
}

}  // namespace

// Looked at from above the stretch driven, with the world held still: the road with the marks
// against the same road with them wiped.
TEST(RenderSkidMarks, AHandbrakeTurnLeavesDarkTrailsOnTheRoadAndAStraightRunDoesNot) {
    REQUIRE_DISPLAY(h);
    if (!World().SceneExists("Freeroam")) GTEST_SKIP() << "there is no Freeroam scene yet";
    struct Case {
        const char* name;
        float steer, handbrake;
        int darker = 0;
    } cases[] = {{"straight", 0, 0}, {"handbrake_turn", -1, 1}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive drive;
        std::string why;
        ASSERT_TRUE(drive.Open(*h, &why)) << why;
        LogCapture log;
        drive.Run(2.5f, 0, 0);  // up to speed; a launch may spin the tyres
        SkidMarks& marks = SkidMarks::Of(drive.world);
        marks.Clear();
        drive.path.clear();
        drive.Run(1.2f, c.steer, c.handbrake);
        drive.Run(0.6f, 0, 0);
        ASSERT_GT(Distance(drive.path.front(), drive.path.back()), 10) << "the car did not move";

        // Above the first part of the manoeuvre, clear of where the car ended.
        Vec3 over = (drive.path.front() + drive.path[drive.path.size() / 3]) * 0.5f;
        Object* eye = drive.world.CreateObject("TestEye");
        eye->SetPositionAndRotation(over + Vec3{0, 14, 0}, Quat::Euler(90, 0, 0));
        auto* cam = eye->AddComponent<Camera>();
        cam->depth = 50;
        cam->fieldOfView = 60;
        for (VehicleWheel* w : drive.car->GetObject().GetComponentsInChildren<VehicleWheel>())
            if (ParticleSystem* p = w->skidSmoke.Get()) p->Clear();
        Time::SetTimeScale(0);
        auto marked = h->Frame(drive.world);
        marks.Clear();
        auto wiped = h->Frame(drive.world);
        Time::SetTimeScale(1);
        Keep(*marked, std::string("skid_marks_") + c.name);
        c.darker = DarkerPixels(*marked, *wiped);
        std::printf("%s: %d pixels darker with the marks\n", c.name, c.darker);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    EXPECT_EQ(cases[0].darker, 0) << "a straight run at speed marked the road";
    EXPECT_GT(cases[1].darker, 400) << "the handbrake turn left no trail to be seen";
}
