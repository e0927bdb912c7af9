// The colour and string-array forms of saved values: any stored text decodes or reads as the
// empty value, and what is encoded decodes to itself.
#include <cstring>

#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    static auto* store = eng::SettingsStore::OpenMemory().release();
    static eng::World* world = [] {
        auto* w = new eng::World();
        w->SetStore(store);
        return w;
    }();
    (void)world;
    std::string text = FuzzText(data, size);
    store->SetString("Stored", text);
    eng::Color c = Prefs::GetColor("Stored");
    std::vector<std::string> list = Prefs::GetStringArray("Stored");

    // Encoding what was decoded gives the same values back.
    Prefs::SetColor("Colour", c);
    eng::Color again = Prefs::GetColor("Colour");
    FUZZ_CHECK(std::memcmp(&again, &c, sizeof c) == 0 || c.r != c.r || c.g != c.g || c.b != c.b || c.a != c.a,
               "a colour survives its encoding");
    // The input itself, cut at its zero bytes, as an array of short elements.
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : text) {
        if (ch == '\0') {
            parts.push_back(cur.substr(0, 255));
            cur.clear();
        } else {
            cur += ch;
        }
    }
    parts.push_back(cur.substr(0, 255));
    if (parts.size() <= 255 && Prefs::SetStringArray("Array", parts))
        FUZZ_CHECK(Prefs::GetStringArray("Array") == parts, "a string array survives its encoding");
    if (Prefs::SetStringArray("Array", list))
        FUZZ_CHECK(Prefs::GetStringArray("Array") == list, "decoded list round trip");
    return 0;
}
