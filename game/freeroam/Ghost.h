#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

// The ghosts that could not be written in this run, for the report at exit.
struct GhostWritesLost {
    int writes = 0;
    std::string reason, folder;
};

// The best run of one time-trial course at one level: the car's poses twenty times a second and
// the time at each checkpoint, counted from "GO!". Kept as a file beside the save (a ghost is a
// recording, not a setting), one file per course and level.
struct GhostRun {
    struct Pose {
        float t = 0;
        eng::Vec3 position;
        eng::Quat rotation;
    };
    float time = 0;  // to the finish, or to where an unfinished run ended
    std::vector<float> checkpointTimes;
    // The course's checkpoints it was driven through: a ghost shows on any level with the same route.
    std::vector<eng::Vec3> route;

    // The better of two runs of a course: the one that got further, then the faster.
    bool BetterThan(const GhostRun& other) const;
    bool SameRoute(const std::vector<eng::Vec3>& other) const;
    std::vector<Pose> poses;

    std::string ToJson() const;
    // False with `error` when the text is not a whole ghost.
    bool FromJson(const std::string& text, const std::string& label, std::string* error);
    // Where the recorded car was at `t` (between its two nearest poses).
    Pose At(float t) const;

    // The folder ghosts live in: "ghosts" beside the save file; empty for a save without a file.
    static std::string Folder();
    static inline std::string folderForTests;
    // A map's ghosts carry its name first; the city's files keep their old names.
    static std::string FileFor(const std::string& eventNo, int level, const std::string& map = "");
    // The stored ghost of a course, if there is a readable one; a damaged file is skipped with one line.
    static bool Load(const std::string& file, GhostRun& out);
    // Keeps `run` when no better one is stored; true when it was written.
    // A write that fails names its reason, is counted in `lost` and, the first time, is shown to
    // the player.
    static bool SaveIfBetter(const std::string& file, const GhostRun& run);
    // Removes the "*.ghost.part" files a killed run left in the folder.
    static void ClearLeftovers();

    static inline GhostWritesLost lost;
};

// Takes the player car's pose while a time trial runs.
class GhostRecorder : public eng::Component {
   public:
    GhostRun run;
    float clock = 0;
    void Update() override;
    void Mark() { run.checkpointTimes.push_back(clock); }
};

// A see-through copy of the car that drives the stored best run.
class GhostCar : public eng::Component {
   public:
    GhostRun run;
    float clock = 0;
    void Update() override;
    // Builds the copy from the shapes of `car` and starts it at the run's first pose.
    static GhostCar* Create(eng::World& world, eng::Object& car, GhostRun run);
};
