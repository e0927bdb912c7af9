// The city's street furniture as the scene makes it: the traffic lights the player sees are the
// ones the traffic obeys, and the lamps on the hills follow the hour like the city's.
#include <cmath>
#include <map>
#include <set>

#include "FreeroamFixture.h"
#include "engine/render/Renderers.h"
#include "engine/traffic/TrafficLight.h"
#include "engine/traffic/TrafficManager.h"
#include "game/props/NightLamps.h"

namespace {

using Aspect = eng::TrafficManager::Aspect;

}  // namespace

// Checks the heads the player sees against the signals the traffic obeys, first by where they
// stand and then over a full cycle. Traffic mode is set after the saved game is made and before
// the scene opens, since the scene decides on opening whether there is a traffic manager.
TEST_F(FreeroamFixture, EverySignalledCrossingHasAHeadForEachWayInAndTheyShowItsCycle) {
    SavedGame();
    TheManager::player.trafficMode = true;
    Open();
    auto* manager = world->FindComponent<eng::TrafficManager>();
    ASSERT_TRUE(manager);
    ASSERT_GE(manager->signals.size(), 4u);
    auto heads = world->FindComponents<eng::TrafficLight>();
    // Heads by the crossing they stand at and the way they face.
    std::map<size_t, std::set<std::pair<int, int>>> ways;
    // Assigns each head to its nearest crossing and notes its facing, so that missing or doubled
    // heads show up as a wrong number of directions.
    for (auto* h : heads) {
        ASSERT_TRUE(h->HasJunction()) << h->GetObject().Path();
        size_t nearest = 0;
        for (size_t k = 1; k < manager->signals.size(); ++k)
            if (eng::Distance(manager->signals[k], h->GetObject().Position()) <
                eng::Distance(manager->signals[nearest], h->GetObject().Position()))
                nearest = k;
        eng::Vec3 f = h->GetObject().Forward();
        // Rounding turns a slightly skewed direction such as (0.02, -0.99) into (0, -1), so heads
        // that face the same way count as one.
        ways[nearest].insert({static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.z))});
        // It stands off the road, at the kerb before the crossing.
        eng::Vec3 d = h->GetObject().Position() - manager->signals[nearest];
        EXPECT_GT(std::max(std::fabs(d.x), std::fabs(d.z)), 8.0f) << h->GetObject().Path();
        // The smaller offset decides whether the head stands clear of both roads. At (10, 12) from
        // the centre it is 10 and passes; at (2, 12) it is 2, which is on the carriageway.
        EXPECT_GT(std::min(std::fabs(d.x), std::fabs(d.z)), 8.0f) << h->GetObject().Path() << " stands on the road";
    }
    EXPECT_EQ(ways.size(), manager->signals.size());
    for (auto& [k, faces] : ways) EXPECT_EQ(faces.size(), 4u) << "crossing " << k;

    // Over a whole cycle each head lights what the traffic it faces is shown, and the two ways of
    // a crossing never both have green.
    const float cycle = 2 * (manager->signalGreen + manager->signalAmber + manager->signalClear);
    std::set<Aspect> shown;
    int wrong = 0, bothGreen = 0;
    // Each round runs two frames, so cycle x 30 rounds cover the cycle at 60 frames a second.
    for (int frame = 0; frame < static_cast<int>(cycle * 30); ++frame) {
        world->RunFrames(2);
        for (auto* h : heads) {
            Aspect want;
            // A driver who reads the head travels against the way it faces, so its forward
            // direction is reversed for the query.
            ASSERT_TRUE(manager->SignalAt(h->GetObject().Position(), h->GetObject().Forward() * -1.0f, &want));
            Aspect seen;
            ASSERT_TRUE(h->Shown(&seen));
            wrong += seen != want;
            shown.insert(seen);
            const char* lamp = want == Aspect::Red ? "Red" : want == Aspect::Amber ? "Amber" : "Green";
            // Looks at the lamp objects as well as the reported aspect: the wanted one must be
            // active and the other two inactive.
            for (const char* other : {"Red", "Amber", "Green"})
                wrong += h->GetObject().FindChild(other)->ActiveSelf() != (std::string(other) == lamp);
        }
        for (size_t k = 0; k < manager->signals.size(); ++k) {
            Aspect alongX, alongZ;
            ASSERT_TRUE(manager->SignalAt(manager->signals[k], {1, 0, 0}, &alongX));
            ASSERT_TRUE(manager->SignalAt(manager->signals[k], {0, 0, 1}, &alongZ));
            bothGreen += alongX == Aspect::Green && alongZ == Aspect::Green;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(bothGreen, 0);
    // All three aspects must have come up, otherwise signals that never changed could pass the
    // comparison.
    EXPECT_EQ(shown, (std::set<Aspect>{Aspect::Red, Aspect::Amber, Aspect::Green}));
}

// Day, night and day again, so the lamps are seen to go on and also to go out. The hour is set
// before the hills are enabled, which makes them start at that hour.
TEST_F(FreeroamFixture, TheHillsLampsAreLitByNightAndOutByDay) {
    SavedGame();
    MenuController& mc = Open();
    GamePlayManager& g = Gpm();
    eng::Sky* sky = g.sky.Get();
    ASSERT_TRUE(sky);
    // Walks everything below the hills with a stack of its own, counts the objects named Glow and
    // notes whether some are active and some are not.
    auto glows = [&](bool* anyLit, bool* anyOut) {
        int n = 0;
        *anyLit = *anyOut = false;
        std::vector<eng::Object*> stack{g.offroadParent.Get()};
        while (!stack.empty()) {
            eng::Object* o = stack.back();
            stack.pop_back();
            for (auto& c : o->Children()) {
                if (c->name == "Glow") {
                    ++n;
                    (c->ActiveSelf() ? *anyLit : *anyOut) = true;
                }
                stack.push_back(c.get());
            }
        }
        return n;
    };
    for (float hour : {12.0f, 22.0f, 11.0f}) {
        SCOPED_TRACE(hour);
        sky->SetHour(hour);
        mc.EnableOffroad();
        world->RunFrames(3);
        ASSERT_TRUE(g.offroadParent);
        bool lit = false, out = false;
        EXPECT_GT(glows(&lit, &out), 10) << "lamps along the hills' trails";
        // The two flags must be opposite. By day none may be lit and by night none may be out, so
        // a single lamp in the wrong state fails the test.
        EXPECT_EQ(lit, !sky->IsDay());
        EXPECT_EQ(out, sky->IsDay());
        mc.DisableOffroad();
        world->RunFrames(1);
    }
}

// Without a traffic manager there is no cycle to show, so the heads have no aspect to report and
// flash by themselves.
TEST_F(FreeroamFixture, WithoutTrafficTheLightsAreOffDutyAndFlashAmber) {
    SavedGame();
    TheManager::player.trafficMode = false;
    Open();
    EXPECT_EQ(world->FindComponent<eng::TrafficManager>(true), nullptr);
    auto heads = world->FindComponents<eng::TrafficLight>();
    ASSERT_FALSE(heads.empty());
    std::set<int> lit;
    for (int frame = 0; frame < 120; ++frame) {
        world->RunFrames(1);
        for (auto* h : heads) {
            EXPECT_FALSE(h->Shown(nullptr));
            // Collects the states of all heads over 120 frames, long enough to see both halves of
            // the flash. -1 is dark and 1 is amber.
            lit.insert(h->Lit());
        }
    }
    EXPECT_EQ(lit, (std::set<int>{-1, 1})) << "amber and dark in turn, never red or green";
}
