// Scenario scripts are checked whole before anything runs: any text either parses into steps
// or is refused with a message that names the script.
#include "FuzzSupport.h"
#include "app/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    carshop::ScenarioScript script;
    std::string error;
    bool ok = script.Parse(FuzzText(data, size), "fuzz.json", &error);
    FUZZ_CHECK(ok == error.empty(), "steps or an error");
    if (!ok) FUZZ_CHECK(error.rfind("script fuzz.json", 0) == 0, error.c_str());
    return 0;
}
