// Save import: whatever is accepted exports and imports back to the same entries, bit for bit.
#include <cstring>

#include "FuzzSupport.h"
#include "app/SaveTool.h"
#include "engine/store/SettingsStore.h"

namespace {
// Compares only the value that the type selects, so whatever the other value fields hold cannot
// cause a mismatch.
bool Same(const eng::StoreEntry& a, const eng::StoreEntry& b) {
    if (a.key != b.key || a.type != b.type) return false;
    switch (a.type) {
        case eng::StoreValueType::Int:
            return a.intValue == b.intValue;
        case eng::StoreValueType::Float:
            // Comparing bytes tells 0 from -0, which == would not. NaN differs from itself, so two
            // NaNs count as the same whatever their bits.
            return std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0 ||
                   (a.floatValue != a.floatValue && b.floatValue != b.floatValue);
        case eng::StoreValueType::String:
            return a.stringValue == b.stringValue;
    }
    return false;
}
}  // namespace

// Text is imported, put in a fresh memory store, exported and imported again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    std::vector<eng::StoreEntry> entries;
    std::string error;
    if (!carshop::SaveFromJson(FuzzText(data, size), "import.json", entries, &error)) {
        // A refusal must start with the name passed in, so the user can tell which file failed.
        FUZZ_CHECK(error.rfind("import.json", 0) == 0, error.c_str());
        return 0;
    }
    auto store = eng::SettingsStore::OpenMemory();
    for (auto& e : entries) {
        if (e.type == eng::StoreValueType::Int) store->SetInt(e.key, e.intValue);
        if (e.type == eng::StoreValueType::Float) store->SetFloat(e.key, e.floatValue);
        if (e.type == eng::StoreValueType::String) store->SetString(e.key, e.stringValue);
    }
    std::string exported = carshop::SaveToJson(store->Entries());
    std::vector<eng::StoreEntry> back;
    FUZZ_CHECK(carshop::SaveFromJson(exported, "export.json", back, &error), error.c_str());
    FUZZ_CHECK(back.size() == entries.size(), "as many entries back");
    // Entries are paired by position, so the trip must keep their order as well as their contents;
    // the count check above keeps the index within both lists.
    for (size_t i = 0; i < back.size(); ++i) FUZZ_CHECK(Same(back[i], entries[i]), entries[i].key.c_str());
    return 0;
}
