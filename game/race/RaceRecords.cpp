/*
 * Times the player's race and laps and keeps the best of each under keys made from circuit and car
 * class. Update runs the clocks while the race is on and passes the lap count to CountLaps, which
 * closes laps. Finish closes the last lap, compares the results with the stored bests and fills
 * the final menu; after that, recorded stops both methods from doing more.
 */
#include "game/race/RaceRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/core/Prefs.h"
#include "game/race/RaceGarageCar.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"

using namespace eng;

CARSHOP_COMPONENT(RaceRecords) {
    t.Field("circuit", &RaceRecords::circuit)
        .Field("race", &RaceRecords::race)
        .Field("garageCar", &RaceRecords::garageCar)
        .Field("gridBestLap", &RaceRecords::gridBestLap)
        .Field("gridBestRace", &RaceRecords::gridBestRace)
        .Field("finalRaceTime", &RaceRecords::finalRaceTime)
        .Field("finalBestRace", &RaceRecords::finalBestRace)
        .Field("finalLap", &RaceRecords::finalLap)
        .Field("finalBestLap", &RaceRecords::finalBestLap)
        .Field("newRecord", &RaceRecords::newRecord)
        .Field("raceTime", &RaceRecords::raceTime)
        .Field("lapTime", &RaceRecords::lapTime)
        .Field("fastestLap", &RaceRecords::fastestLap)
        .Field("lapsDone", &RaceRecords::lapsDone)
        .Field("recorded", &RaceRecords::recorded);
}

namespace {
void SetText(const Ref<Label>& l, const std::string& text) {
    if (Label* p = l.Get()) p->SetText(text);
}
// A kept time: a missing, zero or broken entry is no record.
float Kept(const std::string& key) {
    const float v = Prefs::GetFloat(key);
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}
}  // namespace

// Rounds to whole hundredths before splitting, so 59.996 becomes 6000 and reads "1:00.00", not
// "0:60.00". The negated test also catches NaN, which fails every comparison.
std::string RaceRecords::FormatTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return "-:--.--";
    const long long hundredths = std::llround(static_cast<double>(seconds) * 100.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return buf;
}

// Without a garage car the class is "Racer", the same as RaceGarageCar's default, so both share
// one set of records. RaceGhost names its file by this class too.
std::string RaceRecords::CarClass() const {
    const RaceGarageCar* g = garageCar.Get();
    return g ? g->carClass : std::string("Racer");
}
std::string RaceRecords::LapKey() const { return "RaceBestLap" + circuit + CarClass(); }
std::string RaceRecords::RaceKey() const { return "RaceBestRace" + circuit + CarClass(); }

void RaceRecords::Start() {
    SetText(gridBestLap, FormatTime(Kept(LapKey())));
    SetText(gridBestRace, FormatTime(Kept(RaceKey())));
    if (Object* o = newRecord.Get()) o->SetActive(false);
}

// With no laps done, a count of 2 closes one lap. A count of 4 closes three, but only the first
// takes the elapsed time; the others find lapTime at 0 and are skipped for the fastest lap.
void RaceRecords::CountLaps(int lap) {
    // A lap is done each time the lap count passes on; the first includes the run to the line.
    // A car put forward more than a lap at once (a script, a test) has driven none of the laps
    // between: they take no time and set no fastest lap.
    while (lapsDone + 1 < lap) {
        ++lapsDone;
        if (lapTime > 0 && (fastestLap <= 0 || lapTime < fastestLap)) fastestLap = lapTime;
        lapTime = 0;
    }
}

void RaceRecords::Update() {
    UiManager* r = race.Get();
    if (!r || !r->running || r->finished || recorded) return;
    // Scaled time: the pause menu stops the watch with the race.
    const float dt = Time::DeltaTime();
    // Added before the laps are counted, so the frame that crosses the line belongs to the lap it
    // ends.
    raceTime += dt;
    lapTime += dt;
    if (TrackManager* t = r->carControl.empty() ? nullptr : r->carControl[0].Get()) CountLaps(t->CurrentLap());
}

void RaceRecords::Finish() {
    UiManager* r = race.Get();
    if (recorded || !r) return;
    recorded = true;
    // Update may not have seen the final crossing yet. The cap of one past totalLaps closes the
    // last lap of the race and none after it; laps already counted are not counted twice.
    if (TrackManager* t = r->carControl.empty() ? nullptr : r->carControl[0].Get())
        CountLaps(std::min(t->CurrentLap(), r->totalLaps + 1));
    float bestLap = Kept(LapKey()), bestRace = Kept(RaceKey());
    bool record = false;
    // Zero stands for no stored best, so a first valid time always counts, while equalling the old
    // best does not. Lap and race are judged separately, and either one shows the new record sign.
    if (fastestLap > 0 && (bestLap <= 0 || fastestLap < bestLap)) {
        bestLap = fastestLap;
        Prefs::SetFloat(LapKey(), bestLap);
        record = true;
    }
    if (raceTime > 0 && (bestRace <= 0 || raceTime < bestRace)) {
        bestRace = raceTime;
        Prefs::SetFloat(RaceKey(), bestRace);
        record = true;
    }
    SetText(finalRaceTime, FormatTime(raceTime));
    SetText(finalBestRace, FormatTime(bestRace));
    SetText(finalLap, FormatTime(fastestLap));
    SetText(finalBestLap, FormatTime(bestLap));
    if (Object* o = newRecord.Get()) o->SetActive(record);
}
