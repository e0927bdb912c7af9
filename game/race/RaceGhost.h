#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/freeroam/Ghost.h"

class RaceRecords;
class UiManager;

// The player's best flying lap of a circuit in its car class, kept as a ghost file beside the
// save ("Race" + circuit + class), and shown as a see-through car that sets off from the line
// each time the player crosses it. The lap from the grid is not a flying lap and is not kept.
class RaceGhost : public eng::Component {
   public:
    eng::Ref<UiManager> race;
    eng::Ref<RaceRecords> records;

    // The best lap shown (the stored one, or a better one driven in this race).
    GhostRun best;
    bool hasBest = false;
    eng::Ref<GhostCar> ghost;
    // How many laps were kept as the best in this race, for tests.
    int lapsKept = 0;

    std::string File() const;
    void Start() override;
    void Update() override;

   private:
    GhostRun lap;
    float lapClock = 0;
    bool recording = false;
    int lastLap = 0;
    void LapDone();
    void ShowFromTheLine();
};
