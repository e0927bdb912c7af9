#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Label;
}
class RaceGarageCar;
class UiManager;

// The player's lap and race times, and the best of each kept per circuit and car class in the
// save ("RaceBestLap" and "RaceBestRace" + circuit + class, in seconds): shown on the grid and
// on the final menu, written at the line in the frame of the prize.
class RaceRecords : public eng::Component {
   public:
    std::string circuit = "Ring";
    eng::Ref<UiManager> race;
    eng::Ref<RaceGarageCar> garageCar;

    eng::Ref<eng::Label> gridBestLap, gridBestRace;     // on the grid
    eng::Ref<eng::Label> finalRaceTime, finalBestRace;  // on the final menu
    eng::Ref<eng::Label> finalLap, finalBestLap;
    eng::Ref<eng::Object> newRecord;  // shown when this race set one

    float raceTime = 0;    // since the green light
    float lapTime = 0;     // of the lap under way
    float fastestLap = 0;  // of this race, 0 before a lap is done
    int lapsDone = 0;
    bool recorded = false;

    // "1:23.45"; "-:--.--" for no time.
    static std::string FormatTime(float seconds);
    std::string CarClass() const;
    std::string LapKey() const;
    std::string RaceKey() const;

    void Start() override;
    void Update() override;
    // At the line: the last lap counted, the bests kept, the final menu filled. Once per race.
    void Finish();

   private:
    void CountLaps(int lap);
};
