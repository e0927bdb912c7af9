/*
 * Checks what a race costs and pays, first through the prize table alone, then in the loaded Race
 * scene. The scene tests put a balance and a difficulty in the store, load the race, let the clock
 * run up to the lights, and move the cars' progress by hand to choose a finishing place. The
 * result is read back from the store and from the labels under UIRoot. The order matters: the fee
 * goes when the lights begin, and a prize is paid just for a race whose fee was taken.
 */
#include <string>

#include "RaceFixture.h"
#include "engine/ui/Label.h"
#include "game/race/AiControl.h"
#include "game/race/CarEngine.h"
#include "game/race/RacePurse.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"

using namespace eng;

namespace {

class RacePurseTest : public RaceFixture {
   protected:
    // The balance and difficulty go into the store before the scene loads, so the first frame
    // already shows the purse for them. The returned reference belongs to the scene just loaded;
    // after another load, fetch the UiManager again.
    UiManager& Open(int cash, int difficulty = 1) {
        store->SetInt("Cash", cash);
        store->SetInt(AiControl::kDifficultyKey, difficulty);
        EXPECT_TRUE(world.LoadSceneNow("Race"));
        Frames(1);
        return *world.FindComponent<UiManager>();
    }
    Object* At(const std::string& path) {
        // The search starts at 1 to pass the leading slash: "/UIRoot/CannotPay/Need" gives the
        // root "UIRoot" and the child path "CannotPay/Need". A path must name something below its
        // root.
        size_t slash = path.find('/', 1);
        std::string root = path.substr(1, slash - 1);
        for (auto& r : world.Roots())
            if (r->name == root) return r->FindChild(path.substr(slash + 1));
        return nullptr;
    }
    bool Shown(const std::string& path) {
        Object* o = At(path);
        // An object under an inactive parent counts as hidden, and so does a path that finds
        // nothing.
        return o && o->ActiveInHierarchy();
    }
    std::string Text(const std::string& path) {
        Object* o = At(path);
        Label* l = o ? o->GetComponent<Label>() : nullptr;
        return l ? l->text : "<no label>";
    }
    void RunFor(double seconds) {
        // The end is fixed once from the clock, and the 1e-6 in the loop absorbs rounding, so a
        // sum just short of the end does not cost an extra step.
        const double end = world.Clock().time + seconds;
        while (world.Clock().time + 1e-6 < end) world.Step(1 / 60.f);
    }
    // Puts the player over the line of the last lap at `place`.
    void Finish(UiManager& race, int place) {
        const float lap = race.carControl[0]->lapLength;
        const float line = race.totalLaps * lap + 1;
        // Rivals numbered below the place go ahead and the rest behind. For place 2, car 1 stands
        // at line + 50 and cars 2 and 3 at line - 50, so one car is ahead of the player.
        for (int k = 1; k < 4; ++k) race.carControl[k]->_progressDistance = k < place ? line + 50 : line - 50;
        race.carControl[0]->_progressDistance = line;
        Frames(1);
    }
    int Cash() { return store->GetInt("Cash"); }
};

TEST(RacePurseTable, PrizesByPlaceGrowWithTheDifficultyAndStopAfterThirdPlace) {
    const std::vector<int> prizes{3000, 1500, 600};
    const std::vector<float> scale{0.6f, 1.0f, 1.6f};
    // The prize is the place's amount times the difficulty's scale: easy third is 600 * 0.6 = 360,
    // hard first 3000 * 1.6 = 4800. Place 0 and fourth place pay nothing, and a difficulty outside
    // the table, such as 7, pays the unscaled 3000.
    struct Case {
        int difficulty, place, prize;
    } cases[] = {
        {1, 1, 3000}, {1, 2, 1500}, {1, 3, 600}, {1, 4, 0}, {0, 1, 1800}, {0, 3, 360},
        {2, 1, 4800}, {2, 2, 2400}, {2, 4, 0},   {1, 0, 0}, {7, 1, 3000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RacePurse::Prize(prizes, scale, c.difficulty, c.place), c.prize)
            << "difficulty " << c.difficulty << ", place " << c.place;
}

TEST_F(RacePurseTest, TheFeeIsTakenOnceAtTheCountdownAndThePrizePaidOnceAtTheLine) {
    UiManager& race = Open(10000);
    RacePurse& purse = *race.purse;
    // On the grid before the start: the fee and this difficulty's prizes, nothing taken yet.
    EXPECT_TRUE(Shown("/UIRoot/DifficultyButton/Purse"));
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Purse/Entry"), "500");
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Purse/Prize1"), "3,000");
    race.NextDifficulty();  // hard
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Purse/Prize1"), "4,800");
    race.NextDifficulty();  // easy
    race.NextDifficulty();  // normal again
    // Going round the difficulties changes the offer on show but leaves the balance alone.
    EXPECT_EQ(Cash(), 10000);
    RunFor(8);  // the fly-over reaches the grid, the lights begin
    EXPECT_EQ(race.lightSequences, 1);
    EXPECT_EQ(Cash(), 9500);
    EXPECT_EQ(store->GetInt(RacePurse::kEntriesKey), 1);
    // The grid's arrival again (a second dolly, a call from a script): no second fee.
    race.IniciaStartGird();
    // Asking again for a fee already taken still answers true, while the balance checked below
    // stays at 9500.
    EXPECT_TRUE(purse.TakeFee());
    RunFor(8);
    ASSERT_TRUE(race.running);
    EXPECT_FALSE(Shown("/UIRoot/DifficultyButton/Purse")) << "the purse goes with the green light";
    EXPECT_EQ(Cash(), 9500);

    Finish(race, 2);
    ASSERT_TRUE(race.finished);
    EXPECT_EQ(Cash(), 9500 + 1500);
    // The settled count catches up with the entries count, which marks this entry as paid out.
    EXPECT_EQ(store->GetInt(RacePurse::kSettledKey), 1);
    EXPECT_EQ(Text("/UIRoot/FinalMenu/Prize"), "1,500");
    // Crossing again, or the finish asked for twice, pays nothing more.
    Finish(race, 1);
    purse.PayPrize(1);
    Frames(10);
    EXPECT_EQ(Cash(), 11000);

    // A new race from the final menu is a new entry.
    race.SceneLoad();
    Frames(2);
    // The load replaced the race, so the old references must not be used from here on.
    UiManager& again = *world.FindComponent<UiManager>();
    RunFor(14);
    ASSERT_TRUE(again.running);
    // 11000 less the second fee of 500.
    EXPECT_EQ(Cash(), 10500);
    EXPECT_EQ(store->GetInt(RacePurse::kEntriesKey), 2);
    Finish(again, 4);
    EXPECT_EQ(Cash(), 10500) << "fourth place wins nothing";
    EXPECT_EQ(Text("/UIRoot/FinalMenu/Prize"), "0");
    // A race without a prize is settled too, or its entry would stay open.
    EXPECT_EQ(store->GetInt(RacePurse::kSettledKey), 2);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(RacePurseTest, APlayerShortOfTheFeeIsToldStaysOnTheGridAndCanLeave) {
    // An empty balance and one a single unit short of the 500 fee.
    for (int cash : {0, 499}) {
        SCOPED_TRACE(cash);
        UiManager& race = Open(cash);
        // Long enough for a paid race to have had its green light, so a start that came late would
        // show here.
        RunFor(20);
        EXPECT_FALSE(race.running) << "no countdown without the fee";
        EXPECT_EQ(race.lightSequences, 0);
        for (auto& c : race.car) EXPECT_FALSE(c->_start);
        EXPECT_TRUE(Shown("/UIRoot/CannotPay"));
        EXPECT_EQ(Text("/UIRoot/CannotPay/Need"), "500");
        EXPECT_TRUE(Shown("/UIRoot/CannotPay/GarageButton"));
        EXPECT_EQ(Cash(), cash) << "the balance is never taken below the fee";
        EXPECT_EQ(store->GetInt(RacePurse::kEntriesKey), 0);
        // No race, so no prize, whatever the progress reads.
        Finish(race, 1);
        race.purse->PayPrize(1);
        EXPECT_EQ(Cash(), cash);
    }
    // Exactly the fee is enough, and leaves nothing.
    UiManager& race = Open(500);
    RunFor(8);
    EXPECT_FALSE(Shown("/UIRoot/CannotPay"));
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(race.lightSequences, 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
