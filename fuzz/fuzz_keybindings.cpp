// The key-bindings table: any text loads, or is refused with lines naming the file.
#include "FuzzSupport.h"
#include "engine/input/KeyBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    eng::KeyBindings bindings;
    eng::LogCapture log;
    bool ok = bindings.LoadText(FuzzText(data, size), "Input/Bindings.json");
    for (auto& line : log.Errors()) FUZZ_CHECK(line.find("Input/Bindings.json") != std::string::npos, line.c_str());
    FUZZ_CHECK(ok || !log.Errors().empty(), "a refusal says why");
    return 0;
}
