#pragma once
#include <cstdint>
#include <string>

namespace carshop {

// Everything the command line decides, for the desktop player, the headless runner and the save tools.
struct Options {
    enum class Mode { Play, Help, SaveExport, SaveImport };
    Mode mode = Mode::Play;

    bool headless = false;
    long long frames = -1;  // -1: not limited by a frame count
    double seconds = -1;    // -1: not limited by time
    std::string scene = "MainGarage";
    std::string savePath;  // always set after parsing: --save or the user's data directory
    bool seeded = false;
    uint64_t seed = 0;
    std::string language;  // "en", "zh" or "" (not chosen)
    std::string scriptPath;
    std::string screenshotPath;
    bool stats = false;
    int windowWidth = 1280, windowHeight = 720;  // --window WxH
    std::string importPath;                      // save import FILE
    std::string recordPath;                      // --record FILE
    std::string replayPath;                      // --replay FILE
    bool check = false;                          // --check: a replay fails where it parts from the recording
};

}  // namespace carshop
