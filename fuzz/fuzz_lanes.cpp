// Lane files come from generators and hands: any text either builds a lane graph whose walks end,
// or is refused with a message that names the file. Nothing hangs (the fuzzer's timeout) or
// overruns.
#include "FuzzSupport.h"
#include "engine/traffic/LaneGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    std::string error;
    auto graph = eng::LaneGraph::Parse(FuzzText(data, size), "fuzz.lanes.json", &error);
    FUZZ_CHECK((graph != nullptr) == error.empty(), "a graph or an error");
    if (!graph) {
        FUZZ_CHECK(error.rfind("fuzz.lanes.json", 0) == 0, error.c_str());
        return 0;
    }
    // Every way through every junction, as traffic asks for them.
    for (size_t i = 0; i < graph->lanes.size(); ++i) {
        const auto& l = graph->lanes[i];
        FUZZ_CHECK(l.stopDistance >= 0 && l.stopDistance <= l.length, "stop line on the lane");
        FUZZ_CHECK(l.exitDistance >= 0 && l.exitDistance <= l.length, "exit on the lane");
        for (int next : l.next) {
            auto path = graph->MovementPath(static_cast<int>(i), next);
            FUZZ_CHECK(!path.empty(), "a way through the junction");
        }
    }
    return 0;
}
