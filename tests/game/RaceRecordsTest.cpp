/*
 * Checks how race times are written and how the best lap and best race are kept. Each scene test
 * opens a circuit, waits for the green light, and moves the player's progress over the line at
 * chosen clock times, so the lap times are known without any driving. The records live in the
 * store under keys made of the circuit and the car's class, and outlast the scenes that wrote
 * them. The steps of the long test therefore build on one another: each compares with what the
 * races before it left.
 */
#include <cmath>
#include <limits>
#include <string>

#include "RaceFixture.h"
#include "engine/ui/Label.h"
#include "game/core/ResetGameState.h"
#include "game/race/RaceRecords.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"

using namespace eng;

namespace {

TEST(RaceRecordsFormat, TimesReadAsMinutesSecondsAndHundredths) {
    // Hundredths are rounded before the minutes are split off: 59.999 becomes 60.00 and so reads
    // 1:00.00, not 0:60.00. Zero, negative and not-a-number values stand for "no time" and read as
    // dashes.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {83.456f, "1:23.46"},
        {5.5f, "0:05.50"},
        {59.999f, "1:00.00"},
        {600, "10:00.00"},
        {0, "-:--.--"},
        {-3, "-:--.--"},
        {std::numeric_limits<float>::quiet_NaN(), "-:--.--"},
    };
    for (const auto& c : cases) EXPECT_EQ(RaceRecords::FormatTime(c.seconds), c.text) << c.seconds;
}

class RaceRecordsTest : public RaceGameFixture {
   protected:
    UiManager& Open(const char* scene = "Race") {
        // The old scene is destroyed and given a frame to go, so that the search below finds the
        // new race's UiManager. The store is left as it is, which is what carries the records from
        // one race to the next.
        for (auto& r : world.Roots()) world.Destroy(r.get());
        Frames(1);
        EXPECT_TRUE(world.LoadSceneNow(scene));
        Frames(1);
        return *world.FindComponent<UiManager>();
    }
    std::string Text(const std::string& path) {
        size_t slash = path.find('/', 1);
        for (auto& r : world.Roots())
            if (r->name == path.substr(1, slash - 1))
                if (Object* o = r->FindChild(path.substr(slash + 1)))
                    if (auto* l = o->GetComponent<Label>()) return l->text;
        return "<no label>";
    }
    // Takes a time on the world's clock, not a duration; a time already past returns at once
    // without a step.
    void RunTo(double t) {
        while (world.Clock().time + 1e-6 < t) world.Step(1 / 60.f);
    }
    // Races the player's three laps in the given times from the green light (the car itself
    // stays put: only its progress moves on).
    void Race(UiManager& race, float lap1, float lap2, float lap3) {
        // The limit keeps a race that is not released from hanging the test; the check after the
        // loop then reports it.
        const double deadline = world.Clock().time + 60;
        while (!race.running && world.Clock().time < deadline) world.Step(1 / 60.f);
        ASSERT_TRUE(race.running);
        // Laps are timed from the green light, so the wait on the grid does not count.
        const double green = world.Clock().time;
        TrackManager& player = *race.carControl[0];
        // The rivals leave the race, so just the player's progress can decide it.
        for (int k = 1; k < 4; ++k) race.carControl[k]->GetObject().SetActive(false);
        const float lap = player.lapLength;
        // Lap times become moments after the green: 30, 20 and 25 give 30, 50 and 75.
        const float ends[] = {lap1, lap1 + lap2, lap1 + lap2 + lap3};
        for (int k = 0; k < 3; ++k) {
            // At the end of lap k the progress is set one unit past that lap's line; between these
            // moments no lap is completed.
            RunTo(green + ends[k]);
            player._progressDistance = (k + 1) * lap + 1;
        }
        Frames(2);
        ASSERT_TRUE(race.finished);
    }
};

TEST_F(RaceRecordsTest, BestLapAndRaceAreKeptPerCircuitAndCarClassAndShownOnGridAndFinalMenu) {
    UiManager& first = Open();
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Records/BestLap"), "-:--.--");
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Records/BestRace"), "-:--.--");
    Race(first, 30, 20, 25);
    RaceRecords& records = *first.records;
    // The crossing is noticed on a frame, so a time may be late by a step or so; 0.05 s allows
    // three steps of 1/60 s.
    EXPECT_NEAR(records.fastestLap, 20, 0.05f);
    EXPECT_NEAR(records.raceTime, 75, 0.05f);
    EXPECT_EQ(records.lapsDone, 3);
    // The key is the prefix, then the circuit "Ring", then the car class "Racer".
    EXPECT_NEAR(store->GetFloat("RaceBestLapRingRacer"), 20, 0.05f);
    EXPECT_NEAR(store->GetFloat("RaceBestRaceRingRacer"), 75, 0.05f);
    EXPECT_EQ(Text("/UIRoot/FinalMenu/Lap"), RaceRecords::FormatTime(records.fastestLap));
    EXPECT_EQ(Text("/UIRoot/FinalMenu/BestRace"), RaceRecords::FormatTime(records.raceTime));
    EXPECT_TRUE(records.newRecord->ActiveSelf());
    // Kept exactly as stored, so the checks after later races can ask for equality: a record that
    // was not beaten must not be rewritten.
    const float bestLap = store->GetFloat("RaceBestLapRingRacer");
    const float bestRace = store->GetFloat("RaceBestRaceRingRacer");

    // A slower race keeps the records, and the grid shows them before the start.
    UiManager& second = Open();
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Records/BestLap"), RaceRecords::FormatTime(bestLap));
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Records/BestRace"), RaceRecords::FormatTime(bestRace));
    // A race of 120 s with laps of 40 s beats neither the 75 s nor the 20 s.
    Race(second, 40, 40, 40);
    EXPECT_EQ(store->GetFloat("RaceBestLapRingRacer"), bestLap);
    EXPECT_EQ(store->GetFloat("RaceBestRaceRingRacer"), bestRace);
    EXPECT_EQ(Text("/UIRoot/FinalMenu/RaceTime"), RaceRecords::FormatTime(second.records->raceTime));
    EXPECT_EQ(Text("/UIRoot/FinalMenu/BestLap"), RaceRecords::FormatTime(bestLap));
    EXPECT_FALSE(second.records->newRecord->ActiveSelf());

    // A faster lap alone is a record of its own; the race record stays.
    UiManager& third = Open();
    // The 15 s lap beats the record of 20 s, but the race takes 95 s against 75 s.
    Race(third, 40, 15, 40);
    EXPECT_NEAR(store->GetFloat("RaceBestLapRingRacer"), 15, 0.05f);
    EXPECT_EQ(store->GetFloat("RaceBestRaceRingRacer"), bestRace);

    // Another class of car has records of its own.
    store->SetString("CurrentCarID", "090");
    store->SetInt("090", 1);
    UiManager& other = Open();
    EXPECT_EQ(other.records->CarClass(), "Hatchback");
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Records/BestLap"), "-:--.--");
    Race(other, 50, 50, 50);
    EXPECT_NEAR(store->GetFloat("RaceBestLapRingHatchback"), 50, 0.05f);
    EXPECT_NEAR(store->GetFloat("RaceBestLapRingRacer"), 15, 0.05f);

    // Put over all three lines at once, the car has driven one lap: the others take no time.
    UiManager& jumped = Open();
    // The three ends fall on the same moment, so progress goes from nothing to past the third line
    // without a step between. Three laps are counted, yet the fastest must read 45 s and not 0,
    // which would be a record nobody could beat.
    Race(jumped, 45, 0, 0);
    EXPECT_EQ(jumped.records->lapsDone, 3);
    EXPECT_NEAR(jumped.records->fastestLap, 45, 0.05f);
    EXPECT_NEAR(store->GetFloat("RaceBestLapRingHatchback"), 45, 0.05f);

    // The street circuit keeps its own: the ring's times are not its records, nor its the ring's.
    UiManager& streets = Open("StreetRace");
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Records/BestLap"), "-:--.--");
    // 60 + 55 + 58 makes the 173 s expected below, with the middle lap the best.
    Race(streets, 60, 55, 58);
    EXPECT_NEAR(store->GetFloat("RaceBestLapStreetsHatchback"), 55, 0.05f);
    EXPECT_NEAR(store->GetFloat("RaceBestRaceStreetsHatchback"), 173, 0.05f);
    // The same car class on the other circuit left this record untouched.
    EXPECT_NEAR(store->GetFloat("RaceBestLapRingHatchback"), 45, 0.05f);
    UiManager& ringAgain = Open();
    EXPECT_EQ(ringAgain.records->circuit, "Ring");
    EXPECT_EQ(Text("/UIRoot/DifficultyButton/Records/BestLap"), RaceRecords::FormatTime(45));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
