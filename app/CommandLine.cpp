/*
 * Turns the program's arguments into an Options record and starts the run they ask for.
 * RunCommandLine hands the arguments to ParseCommandLine, which takes one option per pass from an
 * ArgReader and leaves the rest of the line to ParseSaveCommand when the first word is "save".
 * Failures travel upwards as false with a message in the error string, and RunCommandLine alone
 * prints them. Rules that involve several options are checked after the loop, so the order in
 * which options are given does not matter to them.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/DesktopPlayer.h"
#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "app/SaveTool.h"

namespace carshop {

namespace {

// The same 2 that UsageText promises for a bad command line; scripts that call the program may
// test for it, so change both together.
constexpr int kUsageError = 2;

// Accepts decimal digits with an optional minus and leaves `out` alone on failure. The empty text
// is refused first because strtoll would stop at once on the closing zero and pass it as 0. "12x"
// fails because the conversion stops at the x.
bool ParseWhole(const std::string& text, long long& out) {
    if (text.empty() || text[0] == '+' || text[0] == ' ') return false;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // The first character must be a digit because strtoull accepts a minus sign and wraps: "-1"
    // would come out as 18446744073709551615.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Takes what strtod takes, such as "1.5" or "2e3", as long as the whole text is used up.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty() || text[0] == ' ') return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan". A NaN has to stop here, since the caller's test for a
    // value below 0 is false for it.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Walks the arguments; "--name value" and "--name=value" both work.
class ArgReader {
   public:
    explicit ArgReader(const std::vector<std::string>& a) : args(a) {}
    bool Done() const { return index >= args.size(); }
    // The next argument split into its option name and an inline "=value" if any.
    std::string Next() {
        // There is no bounds check, so Done() must be false before each call.
        std::string a = args[index++];
        inlineValue.reset();
        // Other arguments stay whole, so a file named a=b.json is not cut. The first "=" is the
        // divider: "--save=a=b" gives "--save" and "a=b".
        if (a.rfind("--", 0) == 0) {
            if (auto eq = a.find('='); eq != std::string::npos) {
                inlineValue = a.substr(eq + 1);
                a = a.substr(0, eq);
            }
        }
        return a;
    }
    // Fetches the value for the option Next() has just returned. An inline value wins, even an
    // empty one, so "--save=" succeeds with "" and callers that need text must check. A following
    // argument is taken unless it starts with "--": "--save --stats" is a missing value, while
    // "--frames -5" delivers "-5" for the caller's range check to refuse.
    bool Value(const std::string& option, const char* what, std::string& out, std::string* error) {
        if (inlineValue) {
            out = *inlineValue;
            // Marks the value as used; ParseCommandLine treats one that is still there after an
            // option was handled as an error.
            inlineValue.reset();
        } else if (index < args.size() && args[index].rfind("--", 0) != 0) {
            out = args[index++];
        } else {
            *error = option + " needs a value (" + what + ")";
            return false;
        }
        return true;
    }
    bool HasInlineValue() const { return inlineValue.has_value(); }

   private:
    // A reference, so the vector must outlive the reader and keep its contents while it is read.
    const std::vector<std::string>& args;
    size_t index = 0;
    // Optional rather than a plain string, to tell "--save=" with an empty value from "--save"
    // with no "=" at all.
    std::optional<std::string> inlineValue;
};

// Reads everything after the word "save", to the end of the line. The mode is set before the loop
// because the loop uses it to decide whether a bare word may be the import file.
bool ParseSaveCommand(ArgReader& r, Options& o, std::string* error) {
    if (r.Done()) {
        *error = "save needs a command: \"save export\" or \"save import FILE\"";
        return false;
    }
    std::string command = r.Next();
    if (command == "export") {
        o.mode = Options::Mode::SaveExport;
    } else if (command == "import") {
        o.mode = Options::Mode::SaveImport;
    } else {
        *error = "unknown save command \"" + command + "\" (use \"save export\" or \"save import FILE\")";
        return false;
    }
    while (!r.Done()) {
        std::string a = r.Next();
        if (a == "--save") {
            if (!r.Value(a, "a file", o.savePath, error)) return false;
        } else if (a == "--help") {
            // Returns before the check for a missing file, so "save import --help" shows the help.
            o.mode = Options::Mode::Help;
            // Bare words are refused for export, and for import once a file is held: "save import
            // a b" fails at b.
            return true;
        } else if (a.rfind("--", 0) == 0 || o.mode != Options::Mode::SaveImport || !o.importPath.empty()) {
            *error = "save " + command + " does not take \"" + a + "\"";
            return false;
        } else {
            o.importPath = a;
        }
    }
    // Waits for the end of the line because the file may follow the option, as in "save import
    // --save my.db list.json".
    if (o.mode == Options::Mode::SaveImport && o.importPath.empty()) {
        *error = "save import needs the file to import: carshop save import FILE";
        return false;
    }
    return true;
}

}  // namespace

std::string DefaultSavePath(std::string* error) {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/carshop/save.db";
    // An empty HOME counts as unset; it would otherwise put the save under /.local at the root of
    // the file system.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/carshop/save.db";
    *error = "neither XDG_DATA_HOME nor HOME is set: give the save file with --save FILE";
    return "";
}

// Writes into `o` as it goes, so after false the record may be half filled and must not be used.
// An option given twice keeps its last value: "--frames 5 --frames 9" runs 9.
bool ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string* error) {
    ArgReader r(args);
    bool first = true;
    // These record that an option was given, whatever its number, so "--frames 0 --seconds 0" is
    // still a conflict.
    bool frameLimit = false, timeLimit = false;
    while (!r.Done()) {
        std::string a = r.Next();
        std::string v;
        // Only the first argument can be the save command; "--stats save" ends as an unexpected
        // argument. The break leads to the shared checks below, where export and import get their
        // default save path.
        if (first && a == "save") {
            if (!ParseSaveCommand(r, o, error)) return false;
            break;
        }
        first = false;
        if (a == "--help" || a == "-h") {
            // Stops reading here, so faults further along the line go unreported: "--help --bogus"
            // shows the help, but "--bogus --help" fails.
            o.mode = Options::Mode::Help;
            return true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--window") {
            if (!r.Value(a, "a size such as 1920x1080", v, error)) return false;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            // The order of the tests matters: without an "x", x + 1 would wrap round to 0, and the
            // sizes mean something only once both halves are parsed. "1920x" fails on its empty
            // second half.
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h) ||
                w < 320 || h < 240 || w > 7680 || h > 4320) {
                *error = "--window needs a size from 320x240 to 7680x4320, such as 1920x1080, not \"" + v + "\"";
                return false;
            }
            // The limits checked above make both casts to int lossless.
            o.windowWidth = static_cast<int>(w), o.windowHeight = static_cast<int>(h);
        } else if (a == "--frames") {
            if (!r.Value(a, "a whole number of frames", v, error)) return false;
            // A negative count must not get through, because RunDesktop reads one as no limit.
            if (!ParseWhole(v, o.frames) || o.frames < 0) {
                *error = "--frames needs a whole number of frames (0 or more), not \"" + v + "\"";
                return false;
            }
            frameLimit = true;
        } else if (a == "--seconds") {
            if (!r.Value(a, "a number of seconds", v, error)) return false;
            if (!ParseSeconds(v, o.seconds) || o.seconds < 0) {
                *error = "--seconds needs a number of seconds (0 or more), not \"" + v + "\"";
                return false;
            }
            timeLimit = true;
        } else if (a == "--scene") {
            if (!r.Value(a, "a scene name", o.scene, error)) return false;
            if (o.scene.empty()) {
                *error = "--scene needs a scene name";
                return false;
            }
        } else if (a == "--save") {
            if (!r.Value(a, "a file", o.savePath, error)) return false;
            // An empty path left in place would be replaced by the default save further down, so
            // the player's own save would be used without a word.
            if (o.savePath.empty()) {
                *error = "--save needs a file";
                return false;
            }
        } else if (a == "--seed") {
            if (!r.Value(a, "a whole number", v, error)) return false;
            if (!ParseUnsigned(v, o.seed)) {
                *error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
                return false;
            }
            // A flag of its own because 0 is a valid seed; GameSession::Start seeds the random
            // numbers only when this is set.
            o.seeded = true;
        } else if (a == "--lang") {
            if (!r.Value(a, "en or zh", o.language, error)) return false;
            if (o.language != "en" && o.language != "zh") {
                *error = "--lang takes en or zh, not \"" + o.language + "\"";
                return false;
            }
        } else if (a == "--script") {
            if (!r.Value(a, "a script file", o.scriptPath, error)) return false;
        } else if (a == "--screenshot") {
            if (!r.Value(a, "a PNG file", o.screenshotPath, error)) return false;
        } else if (a == "--record") {
            if (!r.Value(a, "a replay file to write", o.recordPath, error)) return false;
        } else if (a == "--replay") {
            if (!r.Value(a, "a replay file", o.replayPath, error)) return false;
        } else if (a == "--check") {
            o.check = true;
        } else if (a.rfind("-", 0) == 0) {
            *error = "unknown option \"" + a + "\"";
            return false;
        } else {
            *error = "unexpected argument \"" + a + "\"";
            return false;
        }
        // Options that take a value have used it up by now, so one still held belongs to a plain
        // flag: "--stats=1" is refused here. A new flag needs no check of its own.
        if (r.HasInlineValue()) {
            *error = a + " takes no value";
            return false;
        }
    }
    if (frameLimit && timeLimit) {
        *error = "give --frames or --seconds, not both";
        return false;
    }
    if (!o.replayPath.empty() && (!o.recordPath.empty() || !o.scriptPath.empty())) {
        *error = "--replay plays a recording as it was: it takes no --record or --script";
        return false;
    }
    if (o.check && o.replayPath.empty()) {
        *error = "--check goes with --replay FILE";
        return false;
    }
    // A replay keeps the Play mode too, so --replay with --headless and --screenshot is also
    // refused.
    if (o.mode == Options::Mode::Play && o.headless && !o.screenshotPath.empty()) {
        *error = "--screenshot needs a window: run without --headless (under xvfb-run where there is no screen)";
        return false;
    }
    // "save export --help" gets this far through the break above; skipping Help lets it work even
    // where no default path can be found.
    if (o.savePath.empty() && o.mode != Options::Mode::Help) {
        o.savePath = DefaultSavePath(error);
        if (o.savePath.empty()) return false;
    }
    return true;
}

// Nothing ties this text to the parser: an option, limit or default changed in the code has to be
// changed here by hand. The literal ends at the first closing parenthesis followed directly by a
// double quote, so the text must not contain that pair.
std::string UsageText() {
    return R"(Usage:
  carshop [options]                        play, in a window
  carshop --headless [options]             run without a window, at a fixed frame of 1/60 s
  carshop save export [--save FILE]        print the save as a JSON list of {"key", "type", "value"}
  carshop save import FILE [--save FILE]   write the entries of such a list into the save

Options:
  --headless          no window, no drawing; every frame is 1/60 s so that runs repeat exactly
  --frames N          stop after N frames
  --seconds S         stop after S seconds of frames
  --scene NAME        first scene (default MainGarage), a file data/Scenes/NAME.json
  --save FILE         the save (default $XDG_DATA_HOME/carshop/save.db, else ~/.local/share/carshop/save.db)
  --seed N            fix the random draws
  --lang en|zh        display language
  --script FILE       run a scenario script; stop with status 1 at the first expectation that fails
  --screenshot FILE   write the last frame as PNG (needs a window; under xvfb-run without a screen)
  --stats             frame statistics
  --window WxH        the window's size in pixels (default 1280x720)
  --record FILE       write a replay of the run: seed, scene, the save at the start, every frame's
                      input and the script, with the car's pose once a second
  --replay FILE       play a replay back (headless with --headless) from a copy of its save; the
                      player's own save is never touched
  --check             with --replay: status 1 at the first second where the car or the world
                      differs from the recording
  --help              this text

In the game, F9 saves a screenshot as screenshot<N>.png (the next free N) in the pictures folder's
carshop folder: $XDG_PICTURES_DIR from ~/.config/user-dirs.dirs, else ~/Pictures, so ~/Pictures/carshop.

A headless run without --frames, --seconds or --script lasts until the game quits.
With --script, --frames or --seconds run after the script's last step.

A script is a JSON list of steps, run in order; messages number them from 1:
  {"wait": 1.5}   {"frames": 10}
  {"click": "/UIRoot/Garage/DriveButton"}   {"press": PATH}   {"release": PATH}
  {"key": "up", "hold": 2.0}   {"axis": "Horizontal", "value": 0.5, "hold": 1.0}
  {"call": "Type.Operation"}   {"call": "Type.Operation", "arg": 10.0}   {"call": "/Car:Type.Operation"}
  {"load": "Freeroam"}
  {"set": {"store": "Cash", "int": 50000}}   (or "float", "string")
  {"set": {"field": "Type.field", "int": -1}}   (or "float", "string", "bool", "value")
  {"expect": {"store": "Cash", "equals": 0}}   {"expect": {"store": "Cash", "exists": true}}
  {"expect": {"field": "Type.field", "equals": "Garage"}}
  {"expect": {"text": "Type.labelField", "equals": "50,000"}}   (or a PATH; "contains" instead of "equals")
  {"expect": {"active": PATH, "equals": true}}
  {"expect": {"scene": "Freeroam"}}
  {"expect": {"position": PATH, "near": [0, 0, 0], "within": 1.0}}
  {"expect": {"errors": 0}}
  {"screenshot": "garage.png"}   (skipped without a window)
A target is "Type.member" (the component of that type in the scene, or a class-wide record such
as TheManager) or "/Object/Path:Type.member"; a PATH is "/Root/Child" and names an object.
click, press and release are the player's pointer: aimed at the centre of the object on screen
(or "at": [x, y], pixels of the 1280 x 720 screen from its top-left corner) and hit-tested, so
a covered, hidden, inactive or disabled target fails the step, naming what the pointer reached.
"call" sends an operation without a pointer.
Arguments and values: true, 1, 1.5, "text", [x, y, z], [r, g, b, a], "@/Object/Path".

Environment:
  CARSHOP_DATA=DIR          the game's data folder (scenes, resources, fonts) instead of the built-in one
  CARSHOP_RENDER_SCALE=S    draw the 3D picture at this fraction of the window (0.5 to 1), not adapted
  CARSHOP_GL_CHECK=1        report drawing errors once a frame (slow)
  CARSHOP_GL_PROFILE=1      print where each frame's drawing time goes
  CARSHOP_MONKEY_LOG=1      print each action of a random soak run
  XDG_DATA_HOME, HOME       where the default save lives
  XDG_CONFIG_HOME, HOME     where in-game screenshots go (the user's pictures folder)

Exit status: 0 done; 1 failed (an expectation, the save, the scene); 2 bad command line or script.
)";
}

int RunCommandLine(int argc, char** argv) {
    // Skips the program's name, which needs argc to be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!ParseCommandLine(args, options, &error)) {
        std::fprintf(stderr, "carshop: %s\nTry \"carshop --help\".\n", error.c_str());
        return kUsageError;
    }
    switch (options.mode) {
        case Options::Mode::Help:
            // Help that was asked for goes to stdout, where it can be piped, and counts as
            // success; errors go to stderr.
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case Options::Mode::SaveExport:
            return ExportSave(options.savePath);
        case Options::Mode::SaveImport:
            return ImportSave(options.importPath, options.savePath);
        case Options::Mode::Play:
            break;
    }
    // Tested before `headless`, so a replay without a window also goes to RunReplay, which finds
    // the flag in the options.
    if (!options.replayPath.empty()) return RunReplay(options);
    // RunDesktop is called without hooks, so it has no recording to play and takes its input from
    // the devices.
    return options.headless ? RunHeadless(options) : RunDesktop(options);
}

}  // namespace carshop
