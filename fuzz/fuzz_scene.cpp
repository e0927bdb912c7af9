// Scene and template text through the reader, with the engine's components registered and the
// real resources behind it, so templates, references and bindings resolve as in the game.
#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/data/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuietLogs();
    static eng::World* world = new eng::World();  // the template cache lives across inputs
    std::string text = FuzzText(data, size);
    std::string error;
    auto roots = eng::ReadObjectsFromText(*world, text, "Scenes/Fuzz.json", &error);
    FUZZ_CHECK(error.empty() || roots.empty(), "nothing is built from broken data");
    error.clear();
    auto tree = eng::ReadTemplateText(*world, text, "Fuzz/Template", &error);
    FUZZ_CHECK(!tree != error.empty(), "a tree or an error");
    // Copies of what was read go through the same paths as a template's instances.
    if (tree) auto copy = world->CloneTree(*tree);
    return 0;
}
