#include <cstdio>

#include "RaceFixture.h"
#include "game/core/ResetGameState.h"
#include "game/race/AiControl.h"
#include "game/race/CarControl.h"
#include "game/race/CarEngine.h"
#include "game/race/RacePurse.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"

using namespace eng;

namespace {

class RaceContestTest : public RaceGameFixture {
   protected:
    struct Result {
        int place = 0;
        double raceTime = 0;
        int prize = 0;
        bool finished = false;
    };
    // A full race from last on the grid, the player's car driven by the project's best scripted
    // line: the computer driver at its hardest pace, with the full lock.
    Result RaceFromTheBack(const char* scene, RaceDifficulty rivals, const char* car = "") {
        store->SetString("CurrentCarID", car);
        if (*car) store->SetInt(car, 1);
        store->SetInt(AiControl::kDifficultyKey, static_cast<int>(rivals));
        for (auto& r : world.Roots()) world.Destroy(r.get());
        Frames(1);
        EXPECT_TRUE(world.LoadSceneNow(scene));
        Frames(1);
        UiManager& race = *world.FindComponent<UiManager>();
        Object& player = race.car[0]->GetObject();
        for (size_t k = 1; k < race.carControl.size(); ++k)
            EXPECT_GT(race.carControl[k]->_progressDistance, race.carControl[0]->_progressDistance)
                << "the player starts last";
        player.GetComponent<CarControl>()->SetEnabled(false);
        auto* line = player.AddComponent<AiControl>();
        line->difficulty = static_cast<int>(RaceDifficulty::Hard);
        // The room the circuit gives its computer drivers.
        line->_trackHalfWidth = race.car[1]->GetObject().GetComponent<AiControl>()->_trackHalfWidth;
        race.car[0]->_isPlayer = false;
        const double loaded = world.Clock().time;
        double green = 0;
        while (!race.finished && world.Clock().time < loaded + 900) {
            world.Step(1 / 60.f);
            if (race.running && green == 0) green = world.Clock().time;
        }
        Result r;
        r.finished = race.finished;
        r.place = race.carControl[0]->_startPosition;
        r.raceTime = world.Clock().time - green;
        r.prize = race.purse->prizeWon;
        return r;
    }
};

TEST_F(RaceContestTest, TheBestScriptedLineFromLastWinsOnEasyAndIsBeatenOnHard) {
    const struct {
        RaceDifficulty rivals;
        const char* name;
        const char* car;
        bool wins;
    } cases[] = {{RaceDifficulty::Easy, "easy", "", true},
                 {RaceDifficulty::Hard, "hard", "", false},
                 {RaceDifficulty::Easy, "easy", "090", true},
                 {RaceDifficulty::Hard, "hard", "090", false}};
    for (const char* scene : {"Race", "StreetRace"})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << scene << ", " << c.name << " with car \"" << c.car << "\"");
            Result r = RaceFromTheBack(scene, c.rivals, c.car);
            ASSERT_TRUE(r.finished);
            std::printf(
                "%-10s rivals %-4s, car %-5s: the scripted player from last finished %d, race %.2f s, prize %d\n",
                scene, c.name, *c.car ? c.car : "stand-in", r.place, r.raceTime, r.prize);
            if (c.wins)
                EXPECT_EQ(r.place, 1);
            else
                EXPECT_GT(r.place, 1);
            EXPECT_EQ(r.prize > 0, r.place <= 3);
        }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
