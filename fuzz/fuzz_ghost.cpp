// A ghost is a file beside the save that anything may have written: any text either reads into
// a run whose every value lies in its range, or is refused with a message that names the file.
// A run that reads writes back into a run that reads the same, and plays back without a fault.
#include <cmath>

#include "FuzzSupport.h"
#include "game/freeroam/Ghost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    GhostRun run;
    std::string error;
    bool ok = run.FromJson(FuzzText(data, size), "fuzz.ghost", &error);
    FUZZ_CHECK(ok == error.empty(), "a ghost or an error");
    if (!ok) {
        FUZZ_CHECK(error.rfind("fuzz.ghost: ", 0) == 0, error.c_str());
        FUZZ_CHECK(run.poses.empty(), "a refused ghost leaves the run as it was");
        return 0;
    }
    FUZZ_CHECK(run.time > 0 && std::isfinite(run.time), "a time to the finish");
    FUZZ_CHECK(!run.poses.empty(), "poses to play");
    for (size_t i = 1; i < run.poses.size(); ++i) FUZZ_CHECK(run.poses[i - 1].t <= run.poses[i].t, "poses in order");
    for (float t : {-1.0f, 0.0f, run.time * 0.5f, run.time, run.poses.back().t + 1}) {
        GhostRun::Pose p = run.At(t);
        FUZZ_CHECK(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z),
                   "a played pose is somewhere");
    }
    GhostRun again;
    std::string text = run.ToJson();
    FUZZ_CHECK(again.FromJson(text, "again.ghost", &error), error.c_str());
    FUZZ_CHECK(again.ToJson() == text, "the ghost writes back as it reads");
    return 0;
}
