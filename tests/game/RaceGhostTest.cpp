#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "RaceFixture.h"
#include "engine/physics/Collider.h"
#include "game/race/AiControl.h"
#include "game/race/CarControl.h"
#include "game/race/CarEngine.h"
#include "game/race/RaceGhost.h"
#include "game/race/RaceRecords.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"

using namespace eng;

namespace {

class RaceGhostTest : public RaceGameFixture {
   protected:
    void SetUp() override {
        RaceGameFixture::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("race_ghosts_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        GhostRun::folderForTests = folder.string();
    }
    void TearDown() override {
        GhostRun::folderForTests.clear();
        std::filesystem::remove_all(folder);
        RaceGameFixture::TearDown();
    }
    struct Run {
        UiManager* race = nullptr;
        RaceGhost* ghost = nullptr;
        bool hadGhostAtStart = false;
        float widestGap = 0;  // between the player and the ghost over the laps it was shown
        int framesShown = 0;
    };
    // The player alone on the circuit, driven by the scripted line, for the whole race.
    Run Race(const char* scene) {
        for (auto& r : world.Roots()) world.Destroy(r.get());
        Frames(1);
        EXPECT_TRUE(world.LoadSceneNow(scene));
        Frames(1);
        Run run;
        run.race = world.FindComponent<UiManager>();
        run.ghost = world.FindComponent<RaceGhost>();
        UiManager& race = *run.race;
        run.hadGhostAtStart = run.ghost->hasBest;
        for (size_t k = 1; k < race.car.size(); ++k) race.car[k]->GetObject().SetActive(false);
        Object& player = race.car[0]->GetObject();
        player.GetComponent<CarControl>()->SetEnabled(false);
        auto* line = player.AddComponent<AiControl>();
        line->difficulty = static_cast<int>(RaceDifficulty::Hard);
        line->_trackHalfWidth = race.car[1]->GetObject().GetComponent<AiControl>()->_trackHalfWidth;
        race.car[0]->_isPlayer = false;
        const double until = world.Clock().time + 600;
        while (!race.finished && world.Clock().time < until) {
            world.Step(1 / 60.f);
            if (GhostCar* g = run.ghost->ghost.Get(); g && g->GetObject().ActiveInHierarchy()) {
                ++run.framesShown;
                run.widestGap = std::max(run.widestGap, Distance(g->GetObject().Position(), player.Position()));
            }
        }
        EXPECT_TRUE(race.finished);
        return run;
    }
    std::filesystem::path folder;
};

TEST_F(RaceGhostTest, TheBestFlyingLapIsKeptPerCircuitAndDrivenFromTheLineNextTime) {
    for (const char* scene : {"Race", "StreetRace"}) {
        SCOPED_TRACE(scene);
        // The first race on a circuit: nothing to show, and its best lap kept.
        Run first = Race(scene);
        EXPECT_FALSE(first.hadGhostAtStart) << "another circuit's ghost is not this one's";
        ASSERT_TRUE(std::filesystem::exists(first.ghost->File())) << first.ghost->File();
        GhostRun stored;
        ASSERT_TRUE(GhostRun::Load(first.ghost->File(), stored));
        const float fastest = first.race->records->fastestLap;
        std::printf("%-10s first race: fastest lap %.2f s, ghost kept %.2f s (%zu poses)\n", scene, fastest,
                    stored.time, stored.poses.size());
        EXPECT_NEAR(stored.time, fastest, 0.05f);
        // Set off at the line: the first pose is where a lap begins, the last where it ends.
        EXPECT_LT(Distance(stored.poses.front().position, stored.poses.back().position), 6.0f);

        // The next race shows it: a see-through car without a collider, setting off from the line
        // with the player each lap and, the line being the same, never far from the player.
        Run second = Race(scene);
        EXPECT_TRUE(second.hadGhostAtStart);
        ASSERT_NE(second.ghost->ghost.Get(), nullptr);
        Object& ghostCar = second.ghost->ghost->GetObject();
        EXPECT_TRUE(ghostCar.GetComponentsInChildren<Collider>(true).empty());
        std::printf("%-10s second race: ghost shown %.1f s, at most %.1f m from the player\n", scene,
                    second.framesShown / 60.0, second.widestGap);
        EXPECT_GT(second.framesShown / 60.0, stored.time * 1.5) << "shown on the laps after the first";
        EXPECT_LT(second.widestGap, 15.0f);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
