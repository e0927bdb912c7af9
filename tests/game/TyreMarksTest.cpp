// The player's car marks the road and smokes where its tyres slide, and only there.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DriveFixture.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/SdlInput.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/TyreMarks.h"

using namespace eng;

namespace {

// Drives the car with simulated key presses and compares the marks and smoke of a straight run
// with those of a handbrake turn. Hold plays the keys frame by frame, recording the car's
// positions and the highest smoke count, and the drive test then sets these against the marks laid
// in the world. A separate content test needs no drive: it loads the car templates and checks the
// wheels directly.
class TyreMarksTest : public DriveFixture {
   protected:
    void TearDown() override {
        // Key state is static in Input and not part of the world, so a key still down here would
        // carry over into the next test.
        for (const char* k : {"up", "left", "space"}) Input::SetKey(k, false);
        DriveFixture::TearDown();
    }
    // Holds `keys` for `seconds`, read through the game's key bindings as the desktop player
    // reads them, noting where the car went.
    void Hold(std::vector<const char*> keys, float seconds) {
        // The bindings load on the first Hold after a reset, since their path comes from the
        // current world. A failed assertion here leaves Hold but not the test that called it.
        if (!bindings) {
            bindings = std::make_unique<KeyBindings>();
            ASSERT_TRUE(bindings->Load(world->dataDirectory + "/Input/Bindings.json"));
        }
        UIBridge<> bridge(Ui());
        for (const char* k : keys) Input::SetKey(k, true);
        // Sixty frames to the second, with any fraction dropped: 2.5 s gives 150 frames and 1.2 s
        // gives 72.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            bindings->Update(*world, bridge);
            Input::EndFrame();
            Frames(1);
            path.push_back(car->Position());
            // The peak is kept, not the last count, because particles may be gone again by the end
            // of the run.
            for (ParticleSystem* p : Smoke()) smoke = std::max(smoke, static_cast<int>(p->Particles().size()));
        }
        for (const char* k : keys) Input::SetKey(k, false);
    }
    std::vector<ParticleSystem*> Smoke() const {
        std::vector<ParticleSystem*> out;
        for (VehicleWheel* w : car->GetComponentsInChildren<VehicleWheel>())
            if (ParticleSystem* p = w->skidSmoke.Get()) out.push_back(p);
        return out;
    }
    // Height is left out, so a mark on the road is measured against the car's track in plan. With
    // no path recorded the result stays at 1e9, which fails any sensible limit.
    float FromPath(Vec3 p) const {
        float best = 1e9f;
        for (Vec3 q : path) best = std::min(best, Distance(Vec3{p.x, 0, p.z}, Vec3{q.x, 0, q.z}));
        return best;
    }
    std::unique_ptr<KeyBindings> bindings;
    std::vector<Vec3> path;
    int smoke = 0;
};

}  // namespace

TEST(TyreMarksContent, EveryWheelOfEveryCarForSaleCarriesMarksOfItsTyresWidth) {
    World world;
    auto templates = world.GetResources().LoadAll<Template>("CarPrefabs");
    // Without this an empty list would skip the loop and pass.
    ASSERT_GE(templates.size(), 8u);
    for (auto& t : templates) {
        SCOPED_TRACE(t->path);
        auto wheels = t->Root()->GetComponentsInChildren<VehicleWheel>(true);
        ASSERT_EQ(wheels.size(), 4u);
        for (VehicleWheel* w : wheels) {
            auto* marks = w->GetObject().GetComponent<TyreMarks>();
            ASSERT_NE(marks, nullptr) << w->GetObject().Path();
            EXPECT_GT(marks->width, 0.15f);
            EXPECT_LT(marks->width, 0.45f);
        }
    }
}

TEST_F(TyreMarksTest, AHandbrakeTurnMarksTheRoadAndSmokesWhereAStraightRunDoesNot) {
    struct Case {
        const char* what;
        bool turn;
    } cases[] = {{"straight on the throttle", false}, {"a handbrake turn", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        path.clear();
        smoke = 0;
        // Dropping the bindings makes the next Hold load them again for the world of this case.
        bindings.reset();
        StartDrive();
        SkidMarks& marks = SkidMarks::Of(*world);
        ASSERT_EQ(marks.Count(), 0);
        // Up to speed first: a launch at full throttle spins the tyres and may mark the road.
        Hold({"up"}, 2.5f);
        // Smoke, marks, path and peak from the run-up all go together. Anything left of the launch
        // would fail the straight case or be credited to the turn.
        for (ParticleSystem* p : Smoke()) p->Clear();
        marks.Clear();
        path.clear();
        smoke = 0;
        if (c.turn)
            Hold({"up", "left", "space"}, 1.2f);
        else
            Hold({"up"}, 1.2f);
        // A second with no keys held still adds to the path and the smoke peak, so what the car
        // leaves while it coasts is counted too.
        Hold({}, 1.0f);
        ASSERT_GT(Distance(path.front(), path.back()), 10) << "the car should have been moving";
        if (!c.turn) {
            EXPECT_EQ(marks.Count(), 0);
            EXPECT_EQ(smoke, 0);
            continue;
        }
        EXPECT_GE(marks.Count(), 10) << "a slide of a few metres on each rear tyre at least";
        EXPECT_GT(smoke, 5);
        for (int i = 0; i < marks.Count(); ++i)
            ASSERT_LT(FromPath(marks.At(i).corners[2]), 2.5f) << "segment " << i << " lies off the car's path";
    }
}
