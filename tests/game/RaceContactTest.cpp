#include <algorithm>
#include <cmath>
#include <cstdio>

#include "RaceFixture.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/AiControl.h"
#include "game/race/CarEngine.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"
#include "game/race/WaypointManager.h"

using namespace eng;

namespace {

// Counts the touches of another car, so a case that meant a contact is known to have made one.
class CarTouches : public eng::Component {
   public:
    int count = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (Object* o = c.object.Get(); o && o->GetComponentInParent<CarEngine>()) ++count;
    }
};

// A computer car touched by another in the middle of its last lap, on each circuit: it drives on
// without the stranded driver's reset, back on the road within seconds, and takes the flag.
class RaceContactTest : public RaceFixture, public ::testing::WithParamInterface<RaceCircuit> {
   protected:
    UiManager& Race() {
        EXPECT_TRUE(world.LoadSceneNow(GetParam().scene));
        auto* m = world.FindComponent<UiManager>();
        if (!m) throw std::runtime_error("the race scene has no UiManager");
        const double loaded = world.Clock().time;
        while (!m->running && world.Clock().time < loaded + 60) world.Step(1 / 60.f);
        EXPECT_TRUE(m->running);
        return *m;
    }
    WaypointManager& Circuit() { return *world.FindComponent<WaypointManager>(); }
    // Puts a car on the circuit at `distance`, facing along it, at `mps`, `lateral` metres right.
    void Place(CarEngine& car, float distance, float mps, float lateral = 0) {
        RoutePoint p = Circuit().GetRoutePoint(distance);
        Vec3 right = Cross(Vec3::Up(), p.direction).Normalized();
        Vec3 at = p.position + right * lateral;
        at.y = 0.05f;
        car.GetObject().SetPositionAndRotation(at, Quat::LookRotation(p.direction));
        car.Body()->SetVelocity(p.direction * mps);
        car.Body()->SetAngularVelocity({});
    }
    float OffCentre(Vec3 p, float near) {
        float best = 1e9f;
        for (float d = near - 40; d < near + 40; d += 1) {
            Vec3 q = Circuit().GetRoutePosition(d);
            best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
        }
        return best;
    }
};

TEST_P(RaceContactTest, AComputerCarTouchedAtSpeedRecoversAndFinishes) {
    // Where on the lap (a share of it), how fast both go, where the other car starts relative to
    // ours (metres right, metres ahead) and the push it gets towards us (m/s right, m/s ahead).
    struct Case {
        const char* what;
        float share;
        float mps;
        float lateral, ahead;
        float pushRight, pushAhead;
    } cases[] = {
        {"side by side, swerved into on a straight", 0.02f, 25, -3.2f, 0, 6, 0},
        {"bumped on the rear corner at 90 km/h", 0.3f, 25, -1.2f, -5.5f, 1.5f, 6},
        {"alongside on the outside into a bend", 0.6f, 25, 3.2f, 0, -6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << GetParam().scene << ": " << c.what);
        for (auto& r : world.Roots()) world.Destroy(r.get());
        Frames(1);
        UiManager& race = Race();
        race.car[0]->GetObject().SetActive(false);
        race.car[3]->GetObject().SetActive(false);
        CarEngine& ours = *race.car[1];
        CarEngine& other = *race.car[2];
        TrackManager& tracker = *race.carControl[1];
        const float loop = tracker.lapLength;
        // On the last lap: the touch comes with a lap still to finish.
        const float at = loop * (race.totalLaps - 1 + c.share);
        Place(ours, at, c.mps);
        Place(other, at + c.ahead, c.mps, c.lateral);
        tracker._progressDistance = at;
        race.carControl[2]->_progressDistance = at + c.ahead;
        other.Body()->SetVelocity(other.Body()->Velocity() + other.GetObject().Right() * c.pushRight +
                                  other.GetObject().Forward() * c.pushAhead);
        AiControl& ai = *ours.GetObject().GetComponent<AiControl>();
        CarTouches& touches = *ours.GetObject().AddComponent<CarTouches>();
        const double touched = world.Clock().time;
        float worstLater = 0, lowest = 1;
        int frame = 0;
        while (tracker.CurrentLap() <= race.totalLaps && world.Clock().time < touched + 150) {
            world.Step(1 / 60.f);
            lowest = std::min(lowest, ours.GetObject().Up().y);
            // Five seconds to gather it up; after that it is on the road for good.
            if (++frame % 10 == 0 && world.Clock().time > touched + 5)
                worstLater = std::max(worstLater, OffCentre(ours.GetObject().Position(), tracker._progressDistance));
        }
        std::printf(
            "%-10s %-42s touches %d, finished %s after %.1f s, widest later %.1f m, leaned to %.2f, "
            "recoveries %d\n",
            GetParam().scene, c.what, touches.count, tracker.CurrentLap() > race.totalLaps ? "yes" : "no",
            world.Clock().time - touched, worstLater, lowest, ai.recoveries);
        EXPECT_GT(touches.count, 0) << "the other car touched ours";
        EXPECT_GT(tracker.CurrentLap(), race.totalLaps) << "the car took the flag";
        EXPECT_EQ(ai.recoveries, 0) << "it drove on rather than being put back";
        EXPECT_LT(worstLater, GetParam().widest);
        EXPECT_GT(lowest, 0.7f) << "it stayed on its wheels";
    }
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Circuits, RaceContactTest, ::testing::ValuesIn(kRaceCircuits), RaceCircuitName);

}  // namespace
