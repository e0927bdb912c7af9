// Zone switching on the real map: which zones and connecting roads show after each switch, the
// view distance and the head light's reach.
#include "FreeroamFixture.h"
#include "engine/render/Renderers.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"
#include "game/core/TheManager.h"

namespace {

// Shown states, in this order: city, port, airport, off-road, and the connections
// city-airport, city-off-road, airport-off-road, port-city. '-' is an off-road zone not made yet.
struct Step {
    const char* call;
    const char* shown;  // e.g. "C..-|CAOP" upper case shown, '.' hidden
    float farFactor;    // far clip over the one at start
    bool longLight;     // head light at 150
};

std::string States(GamePlayManager& g) {
    auto s = [](const eng::Ref<eng::Object>& o, char c) { return !o ? '-' : o->ActiveInHierarchy() ? c : '.'; };
    std::string out;
    out += s(g.cityParent, 'C');
    out += s(g.portParent, 'P');
    out += s(g.airportParent, 'A');
    out += s(g.offroadParent, 'O');
    out += '|';
    out += s(g.cityAirportConnection, 'A');
    out += s(g.cityOffroadConnection, 'O');
    out += s(g.airportOffroadConnection, 'F');
    out += s(g.portCityConnection, 'P');
    return out;
}

}  // namespace

TEST_F(FreeroamFixture, ZoneSwitchesShowAndHideZonesAndConnections) {
    SavedGame();
    MenuController& mc = Open();
    GamePlayManager& g = Gpm();
    const float far0 = mc.defaultCameraFar;
    const float range0 = mc.defaultRange;
    ASSERT_GT(far0, 0);
    EXPECT_EQ(States(g), "C..-|AOFP");

    const std::vector<Step> steps = {
        // Port and airport are hidden: their disables do nothing.
        {"DisablePort", "C..-|AOFP", 1, false},
        {"DisableAirport", "C..-|AOFP", 1, false},
        {"DisableOffroad", "C..-|AOFP", 1, false},
        // City to airport.
        {"EnableAirport", "C.A-|A.F.", 1, false},
        {"DisableCity", "..A-|A.F.", 3, true},
        // Airport to off-road: the hills are made on first entry.
        {"EnableOffroad", "..AO|.OF.", 3, true},
        {"DisableAirport", "...O|.OF.", 3, true},
        // Off-road back to the city.
        {"EnableCity", "C..O|.OF.", 1, false},
        {"DisableOffroad", "C...|AO.P", 1, false},
        // City to port and back.
        {"EnablePort", "CP..|AO.P", 1, false},
        {"DisableCity", ".P..|...P", 1, false},
        {"EnableCity", "CP..|...P", 1, false},
        {"DisablePort", "C...|AO.P", 1, false},
        // City to off-road.
        {"EnableOffroad", "C..O|.OF.", 1, false},
        {"DisableCity", "...O|.OF.", 2.2f, true},
    };
    eng::Object* hills = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        ASSERT_TRUE(mc.CallMethod(s.call));
        EXPECT_EQ(States(g), s.shown);
        EXPECT_FLOAT_EQ(TheManager::rig.mainGamePlayCam->farClip, far0 * s.farFactor);
        EXPECT_FLOAT_EQ(TheManager::rig.headLight->range, s.longLight ? 150.0f : range0);
        EXPECT_EQ(g.cityDetailsParent->ActiveSelf(), s.shown[0] == 'C');
        if (g.offroadParent) {
            if (!hills) hills = g.offroadParent.Get();
            // Made once, then only shown and hidden.
            EXPECT_EQ(g.offroadParent.Get(), hills);
        }
    }
    int made = 0;
    for (auto& root : world->Roots())
        if (root->name == "OffroadParent") ++made;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(FreeroamFixture, TrafficModePutsTheSpawnerUnderTheCarAndOtherwiseRemovesTheTraffic) {
    for (bool traffic : {true, false}) {
        SCOPED_TRACE(traffic ? "traffic" : "free");
        TearDown();
        SetUp();
        SavedGame();
        TheManager::player.trafficMode = traffic;
        MenuController& mc = Open();
        GamePlayManager& g = Gpm();
        Seconds(6);
        auto* manager = world->FindComponent<eng::TrafficManager>();
        if (!traffic) {
            EXPECT_EQ(manager, nullptr);
            EXPECT_FALSE(g.trafficSpawnerObject);
            EXPECT_EQ(world->FindComponent<eng::TrafficSpawner>(), nullptr);
            continue;
        }
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(g.trafficSpawnerObject);
        EXPECT_EQ(g.trafficSpawnerObject->Parent(), TheManager::rig.carObject.Get());
        const eng::Vec3 local = g.trafficSpawnerObject->LocalPosition();
        EXPECT_FLOAT_EQ(local.x * local.x + local.y * local.y + local.z * local.z, 0.0f);
        EXPECT_GT(manager->CarCount(), 0);
        // The traffic lives in the city: it hides and shows with it.
        mc.DisableCity();
        EXPECT_FALSE(g.trafficCarsParent->ActiveSelf());
        mc.EnableCity();
        EXPECT_TRUE(g.trafficCarsParent->ActiveSelf());
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}
