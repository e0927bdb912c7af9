// The worlds' content as a player meets it: flights through crates, the weightless corridors,
// the sea's restart places, the helping pickups and the shop beacons, in every world.
#include <algorithm>
#include <cmath>

#include "DriveFixture.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/TheManager.h"
#include "game/freeroam/PickupTrigger.h"

using eng::Vec3;

namespace {

// Puts the car into the game's worlds and checks what happens to it there: jumps through crates,
// zones without gravity, restarts by the sea, and pickups. The shop signs are checked by position
// alone. The fixture's helpers load a world, launch the car, follow a flight and list objects by
// name prefix, and the tests read the results from the car and its controllers. World tests begin
// with Freeroam because Visit does not load it but takes the world as it stands.
const char* const kWorlds[] = {"Freeroam", "Canyon", "Coast"};

class WorldContentTest : public DriveFixture {
   protected:
    void Visit(const std::string& scene) {
        // Freeroam is taken to be the scene already running, so visiting it after another world
        // would leave the car in that other world. The other scenes get 90 frames to settle before
        // the drive is taken over.
        if (scene != "Freeroam") {
            ASSERT_TRUE(world->LoadSceneNow(scene));
            world->RunFrames(90, kFrame);
        }
        TakeTheDrive();
    }
    // The car put at a place with a velocity, wheels free: the physics takes it from there.
    void Launch(Vec3 at, float heading, float speed) {
        car->SetPositionAndRotation(at, eng::Quat::Euler(0, heading, 0));
        // Heading 0 points along +z and 90 along +x, so a heading of 90 at 15 m/s gives a velocity
        // of about (15, 0, 0). The spin is zeroed so that nothing of an earlier flight carries
        // over.
        const float h = heading * 3.14159265f / 180;
        body->SetVelocity({std::sin(h) * speed, 0, std::cos(h) * speed});
        body->SetAngularVelocity({0, 0, 0});
    }
    // The longest running jump score of one flight, from take-off to four wheels down.
    float Flight(float seconds = 5) {
        // Returns the highest score seen, not the last, so a score cleared on landing is not lost.
        // The car must have been off the ground once before being grounded ends the loop, because
        // the caller starts it marked as grounded. A flight that never lands stops after
        // `seconds`, 300 frames by default.
        float best = 0;
        bool flew = false;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            if (!cc->grounded) flew = true;
            if (flew && mc->scoring->jumpActivated) best = std::max(best, mc->scoreToShow);
            if (flew && cc->grounded) break;
        }
        return best;
    }
    // Looks at direct children only and matches the start of the name. A missing parent gives an
    // empty list, not an error, so callers have to check that something was found.
    std::vector<eng::Object*> Named(const std::string& parentPath, const std::string& prefix) {
        std::vector<eng::Object*> out;
        if (eng::Object* parent = world->Find(parentPath))
            for (auto& c : parent->Children())
                if (c->name.rfind(prefix, 0) == 0) out.push_back(c.get());
        return out;
    }
};

TEST_F(WorldContentTest, ACrateSmashedInFlightDoesNotEndTheJump) {
    // Off the ground over the open runway, level at 15 m/s; something 5 m ahead at the car's height.
    struct Case {
        const char* what;
        bool scoresTheWholeFlight;
    };
    // Score of the flight with nothing in the way. That case has to run first, because the crate
    // is measured against it. The limits cannot overlap: a clear flight scores over 12, so the
    // crate must pass 10.8, while the wall must stay under 8.
    float clear = 0;
    for (Case c : {Case{"nothing", true}, Case{"Props/Crate", true}, Case{"wall", false}}) {
        SCOPED_TRACE(c.what);
        const Vec3 from{-400, 6, 950};
        eng::Object* thing = nullptr;
        if (std::string(c.what) == "wall") {
            thing = world->CreateObject("Wall");
            // The launch heads along +x, so this is straight ahead. The wall is 0.5 thick, which
            // puts its near face 5.75 m from the start.
            thing->SetPosition(from + Vec3{6, 0, 0});
            thing->AddComponent<eng::BoxCollider>()->size = {0.5f, 3, 6};
        } else if (std::string(c.what) != "nothing") {
            auto t = world->GetResources().Load<eng::Template>(c.what);
            ASSERT_NE(t, nullptr);
            thing = world->Instantiate(*t->Root(), from + Vec3{5, -1.2f, 0}, eng::Quat::Identity());
        }
        // Clears what the previous flight left: the car counts as grounded, so leaving the ground
        // is a new take-off, and no reset or restart is under way.
        cc->grounded = true;
        mc->resetingCar = mc->restartingCar = false;
        Launch(from, 90, 15);
        const float scored = Flight();
        if (std::string(c.what) == "nothing") clear = scored;
        EXPECT_GT(clear, 12.0f);
        if (c.scoresTheWholeFlight)
            EXPECT_GT(scored, clear * 0.9f) << "flew " << clear << " m without it";
        else
            EXPECT_LT(scored, 8.0f);
        if (thing && std::string(c.what) == "wall") world->Destroy(thing);
        Frames(30);
    }
}

TEST_F(WorldContentTest, WeightlessOnlyWhereTheFlightIs) {
    int zones = 0;
    for (const char* scene : kWorlds) {
        SCOPED_TRACE(scene);
        Visit(scene);
        for (eng::Object* zone : Named("/ContentProps/Zones", "ZeroGravity")) {
            SCOPED_TRACE(zone->name);
            ++zones;
            auto* box = zone->GetComponent<eng::BoxCollider>();
            ASSERT_NE(box, nullptr);
            const Vec3 mid = zone->Position();
            // Half the box's height below its centre. A centre at 10 with a height of 6 gives 7,
            // and the car is then placed at 9 for the weightless check.
            const float bottom = mid.y - box->size.y / 2;
            // Driving the street under the corridor: the car keeps its weight. Held still but
            // with its trigger handler on, as it drives.
            body->isKinematic = true;
            // Fractions of the box's length from its centre. The ends lie at 0.5, so 0.4 tests
            // near both ends while staying under the corridor.
            for (float along : {-0.4f, 0.0f, 0.4f}) {
                const Vec3 p = zone->TransformPoint({0, 0, along * box->size.z});
                MoveCar({p.x, 0.8f, p.z});
                Frames(2);
                EXPECT_TRUE(body->useGravity) << "on the road at " << along;
            }
            // Up where the car flies off the ramp: weightless.
            MoveCar({mid.x, bottom + 2, mid.z});
            Frames(2);
            EXPECT_FALSE(body->useGravity);
            // Back to the road, then the exit is called directly, so the next zone's road check
            // does not start with gravity still off.
            MoveCar({mid.x, 0.8f, mid.z});
            Frames(2);
            mc->pickups->ExitNoGravityZone();
            Frames(2);
        }
    }
    // Counts over all the worlds together. A world without zones passes its loop untouched, and
    // this total keeps the test from passing on nothing.
    EXPECT_GE(zones, 3);
}

TEST_F(WorldContentTest, SeaRestartPlacesLeadAwayFromTheWater) {
    for (const char* scene : {"Freeroam", "Coast"}) {
        SCOPED_TRACE(scene);
        Visit(scene);
        std::vector<eng::Object*> places = Named("/ContentProps/RestartZones/Places", "Place");
        ASSERT_FALSE(places.empty());
        for (eng::Object* place : places) {
            SCOPED_TRACE(place->name);
            mc->pickups->RestartZone(place);
            Frames(90);
            // Measured from after the restart has had its 90 frames, so the height before it does
            // not count.
            float lowest = car->Position().y;
            for (int i = 0; i < 14 * 60; ++i) {
                vc->gasInput = 1;  // the throttle held, whichever controls the player chose
                Frames(1);
                lowest = std::min(lowest, car->Position().y);
            }
            // Released before the next place is tried, so that restart does not begin under
            // throttle.
            vc->gasInput = 0;
            EXPECT_GT(lowest, -1.0f) << "the car went back into the sea";
            // Straight-line distance from the restart place. Over the 14 seconds, 60 m is an
            // average of about 4.3 m/s, so a car that circles or sticks fails.
            EXPECT_GT(eng::Distance(car->Position(), place->Position()), 60.0f) << "the car did not get going";
        }
    }
}

TEST_F(WorldContentTest, EveryWorldHasItsHelpingPickups) {
    for (const char* scene : kWorlds) {
        SCOPED_TRACE(scene);
        Visit(scene);
        HoldCar();
        for (const char* prefix : {"DoubleScore", "Repair", "Tire"}) {
            SCOPED_TRACE(prefix);
            std::vector<eng::Object*> found = Named("/ContentServices/Pickups", prefix);
            ASSERT_FALSE(found.empty());
            for (eng::Object* pickup : found) {
                ASSERT_NE(pickup->GetComponent<PickupTrigger>(), nullptr);
                // The score and both effects are set afresh for each pickup, so an earlier one
                // cannot satisfy the checks. Doubling takes 12 to 24.
                mc->scoreToShow = 12;
                mc->drivePause->repairedEffect->SetActive(false);
                mc->drivePause->tireCollectedEffect->SetActive(false);
                MoveCar(pickup->Position() + Vec3{0, -0.3f, 0});
                Frames(3);
                EXPECT_FALSE(pickup->ActiveSelf()) << "taken, it goes";
                const std::string kind = prefix;
                if (kind == "DoubleScore") {
                    EXPECT_FLOAT_EQ(mc->scoreToShow, 24);
                } else if (kind == "Repair") {
                    EXPECT_TRUE(mc->drivePause->repairedEffect->ActiveSelf());
                } else {
                    EXPECT_TRUE(mc->drivePause->tireCollectedEffect->ActiveSelf());
                }
                // Lifts the car 40 m clear, so it does not sit on this pickup's spot while the
                // next one is prepared.
                MoveCar(pickup->Position() + Vec3{0, 40, 0});
            }
        }
    }
}

TEST_F(WorldContentTest, BeaconsMarkTheShopsAboveTheRoofs) {
    for (const char* shop : {"CarShop", "TuningShop"}) {
        SCOPED_TRACE(shop);
        eng::Object* found = world->Find(std::string("/ContentServices/ShopIcons/") + shop + "Icon");
        ASSERT_NE(found, nullptr);
        eng::Object& spawner = *found;
        // The sign is looked for under the first child, so there must be exactly one.
        ASSERT_EQ(spawner.Children().size(), 1u);
        eng::Object* sign = spawner.Children()[0]->FindChild("Sign");
        ASSERT_NE(sign, nullptr);
        // Over the shop's own plot, well above its hall (12 m) and the low street rows.
        EXPECT_GT(sign->Position().y, 30.0f);
        eng::Object* trigger = world->Find(std::string("/City/") + shop + "Location/" + shop);
        ASSERT_NE(trigger, nullptr);
        // Distance on the ground plan only. The sign hangs more than 30 m up, and counting that
        // height would use up much of the limit.
        EXPECT_LT(std::hypot(sign->Position().x - trigger->Position().x, sign->Position().z - trigger->Position().z),
                  60.0f);
    }
}

}  // namespace
