// The one JSON reader against the library's parser: whatever we accept, it accepts and reads
// to the same value; and every refusal carries a place.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/data/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    std::string text = FuzzText(data, size);
    nlohmann::json ours;
    nlohmann::ordered_json ordered;
    std::string error, orderedError;
    bool ok = eng::ParseJson(text, "f", ours, &error);
    bool orderedOk = eng::ParseJson(text, "f", ordered, &orderedError);
    FUZZ_CHECK(ok == orderedOk, "both forms agree");
    FUZZ_CHECK(error == orderedError, "both forms give one message");
    if (!ok) {
        FUZZ_CHECK(error.rfind("f: line ", 0) == 0, error.c_str());
        return 0;
    }
    nlohmann::json theirs;
    try {
        theirs = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, e.what());
    }
    FUZZ_CHECK(ours == theirs, "the same value");
    FUZZ_CHECK(nlohmann::json::parse(ordered.dump()) == theirs, "the ordered form holds the same value");
    (void)eng::JsonSnippet(ours);
    return 0;
}
