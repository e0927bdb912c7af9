// A replay is someone else's file: any text either reads into a replay whose every value lies in
// its range, or is refused with a message that names the file. A replay that reads writes back
// into a replay that reads the same.
#include "FuzzSupport.h"
#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    carshop::Replay replay;
    std::string error;
    bool ok = replay.FromJson(FuzzText(data, size), "fuzz.replay", &error);
    FUZZ_CHECK(ok == error.empty(), "a replay or an error");
    if (!ok) {
        FUZZ_CHECK(error.rfind("fuzz.replay", 0) == 0, error.c_str());
        return 0;
    }
    FUZZ_CHECK(replay.frames >= 0 && replay.frames <= carshop::Replay::kMaxFrames, "frames in range");
    FUZZ_CHECK(replay.dts.empty() || static_cast<long long>(replay.dts.size()) == replay.frames, "a length a frame");
    for (auto& c : replay.inputs) FUZZ_CHECK(c.frame >= 0 && c.frame < replay.frames, "input frame in range");
    for (auto& e : replay.ui) FUZZ_CHECK(e.frame >= 0 && e.frame < replay.frames, "UI frame in range");
    carshop::Replay again;
    std::string text = replay.ToJson();
    FUZZ_CHECK(again.FromJson(text, "again.replay", &error), error.c_str());
    FUZZ_CHECK(again.ToJson() == text, "the replay writes back as it reads");
    return 0;
}
