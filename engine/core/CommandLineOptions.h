#pragma once
#include <cstdint>
#include <string>

namespace eng {

// What the player chose when starting the game, for code that runs long after the command line
// was read (the display language is picked once, at start). Filled by the executable before the
// first scene loads; header only, so it needs no library of its own.
struct CommandLineOptions {
    std::string language;   // "en", "zh", or "" when the command line did not choose one
    std::string scene;      // the first scene
    bool headless = false;  // no window: fixed frame, no drawing
    bool seeded = false;    // --seed was given
    uint64_t seed = 0;

    static CommandLineOptions& Current() {
        static CommandLineOptions options;
        return options;
    }
};

}  // namespace eng
