/*
 * Records the player's flying laps as timed poses and replays the best one as a ghost car. Update
 * watches the lap count: a step of one closes the lap being recorded and, unless the race is
 * finished, starts the next and sends the ghost off again. The best run is loaded in Start and
 * replaced whenever a lap beats it.
 */
#include "game/race/RaceGhost.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/race/CarEngine.h"
#include "game/race/RaceRecords.h"
#include "game/race/TrackManager.h"
#include "game/race/UiManager.h"

using namespace eng;

CARSHOP_COMPONENT(RaceGhost) {
    t.Field("race", &RaceGhost::race)
        .Field("records", &RaceGhost::records)
        .Field("hasBest", &RaceGhost::hasBest)
        .Field("lapsKept", &RaceGhost::lapsKept);
}

namespace {
constexpr float kPoseStep = 0.05f;  // seconds between recorded poses, as the time trial's
}  // namespace

// Empty when there are no records or no folder to name the file from. Circuit "Ring" with class
// "Racer" gives "RaceRingRacer.ghost".
std::string RaceGhost::File() const {
    const RaceRecords* r = records.Get();
    const std::string folder = GhostRun::Folder();
    if (!r || folder.empty()) return "";
    return folder + "/Race" + r->circuit + r->CarClass() + ".ghost";
}

void RaceGhost::Start() { hasBest = GhostRun::Load(File(), best); }

// Called after LapDone, so a lap just kept as the best is already the one that sets off.
void RaceGhost::ShowFromTheLine() {
    if (!hasBest) return;
    GhostCar* g = ghost.Get();
    if (!g) {
        UiManager* r = race.Get();
        if (!r || r->car.empty() || !r->car[0]) return;
        g = GhostCar::Create(GetWorld(), r->car[0]->GetObject(), best);
        ghost = g;
    } else {
        g->run = best;
        g->GetObject().SetActive(true);
    }
    g->clock = 0;
}

void RaceGhost::LapDone() {
    lap.time = lapClock;
    lap.checkpointTimes = {lap.time};
    if (!hasBest || lap.BetterThan(best)) {
        GhostRun::SaveIfBetter(File(), lap);
        best = lap;
        hasBest = true;
        ++lapsKept;
    }
}

void RaceGhost::Update() {
    UiManager* r = race.Get();
    // A finished race is let through so that its last lap can still be closed.
    if (!r || !(r->running || r->finished) || r->carControl.empty() || !r->carControl[0]) return;
    TrackManager& player = *r->carControl[0];
    const int now = player.CurrentLap();
    // Zero means no count seen yet; the first one is adopted without recording, which leaves out
    // the lap from the grid.
    if (lastLap == 0) lastLap = now;
    if (GhostCar* g = ghost.Get(); g && g->clock > g->run.time) g->GetObject().SetActive(false);
    if (now != lastLap) {
        // One lap on: a flying lap ends here and the next begins. A car put forward more than a
        // lap at once drove none of them.
        if (recording && now == lastLap + 1) LapDone();
        recording = now == lastLap + 1 && !r->finished;
        lastLap = now;
        lap = GhostRun{};
        lapClock = 0;
        if (recording) ShowFromTheLine();
    }
    if (!recording) return;
    if (!lap.poses.empty()) lapClock += Time::DeltaTime();
    Object& car = player.GetObject();
    // The small tolerance keeps rounding from delaying a pose by a frame when three 1/60 s steps
    // land just under 0.05.
    if (lap.poses.empty() || lapClock - lap.poses.back().t >= kPoseStep - 1e-4f)
        lap.poses.push_back({lapClock, car.Position(), car.Rotation()});
}
