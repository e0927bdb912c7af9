#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/math/Quat.h"
#include "engine/store/SettingsStore.h"

namespace eng {
class World;
class UISystem;
}  // namespace eng

namespace carshop {

// A recorded run: the start (build, scene, seed, language, the save as it was, the script) and
// every frame's device input, with the car's pose and a digest of the world once a second so a
// playback can tell where it parted from the recording. Headless runs repeat bit for bit, so a
// playback that differs means the game's behaviour changed.
struct Replay {
    static constexpr int kFormat = 1;
    static constexpr int kPoseEvery = 60;  // frames
    // A day of play: more is damage, and would play for ever.
    static constexpr long long kMaxFrames = 24LL * 60 * 60 * 60;
    static constexpr float kMaxFrameLength = 1.0f;  // s; the player caps a frame far below this
    static constexpr float kMaxWorld = 1e6f;        // m, any coordinate of a recorded pose

    std::string build;  // the game that recorded it
    std::string scene;
    uint64_t seed = 0;
    std::string language;
    bool headless = true;
    std::vector<eng::StoreEntry> save;
    std::string script;  // the script's text; empty when none ran
    std::string scriptLabel;
    long long frames = 0;
    std::vector<float> dts;  // one a frame; empty: every frame lasted 1/60 s

    struct InputChange {
        long long frame = 0;
        eng::Input::Snapshot state;
    };
    std::vector<InputChange> inputs;  // the device state before the frame's step, where it changed

    // Pointer events and controls worked by key bindings, in the order the devices sent them.
    struct UiEvent {
        long long frame = 0;
        enum class Kind { Down, Move, Up, Screen, Press, Release, Click } kind = Kind::Down;
        int pointer = 0;
        eng::Vec2 at;
        std::string path;  // Press, Release, Click: the control
    };
    std::vector<UiEvent> ui;

    struct Pose {
        long long frame = 0;  // after this frame's step
        bool hasCar = false;
        eng::Vec3 position;
        eng::Quat rotation;
        uint64_t world = 0;  // digest of every active object's name and world position
    };
    std::vector<Pose> poses;

    std::string ToJson() const;
    // False with `error` saying plainly what is wrong (not a replay, cut short, damaged).
    bool FromJson(const std::string& text, const std::string& label, std::string* error);
};

// The pose record taken after a frame: the player's car (if the scene has one) and the world digest.
Replay::Pose TakePose(eng::World& world, long long frame);

// Records a run into a Replay while the player or the headless runner drives it.
class ReplayRecorder {
   public:
    // Takes the save's state and the run's start before the first scene opens.
    ReplayRecorder(const Options& options, uint64_t seed, std::vector<eng::StoreEntry> save);
    ~ReplayRecorder();

    // The UI target the device backend should talk to: records, then passes on to `inner`.
    eng::UITarget* Wrap(eng::UITarget* inner);
    // Call just before the frame's world step, after the devices were read.
    void BeforeStep(float dt);
    void AfterStep(eng::World& world);
    bool Write(const std::string& file, std::string* error) const;

    Replay& Record() { return replay; }
    long long Frames() const { return replay.frames; }

   private:
    class Tap;
    Replay replay;
    std::unique_ptr<Tap> tap;
    eng::Input::Snapshot last;
    bool anyInput = false;
    long long frame = 0;
};

// Plays a Replay back into a running session: the same device state and UI events before each
// frame, and with `check` a comparison of each recorded pose.
class ReplayPlayer {
   public:
    explicit ReplayPlayer(const Replay& replay, bool check) : replay(replay), check(check) {}
    // Applies frame `frame`'s input and returns its length.
    float BeforeStep(eng::World& world, eng::UISystem& ui);
    // False once the run parted from the recording (only when checking); `Failure()` says where.
    bool AfterStep(eng::World& world);
    bool Finished() const { return frame >= replay.frames; }
    const std::string& Failure() const { return failure; }
    long long Frame() const { return frame; }
    size_t PosesChecked() const { return checked; }

   private:
    const Replay& replay;
    bool check;
    long long frame = 0;
    size_t nextInput = 0, nextUi = 0, nextPose = 0, checked = 0;
    std::string failure;
};

// What a run takes from a playback instead of the command line.
struct RunHooks {
    ReplayPlayer* player = nullptr;
    std::string scriptText;  // run this script (the recorded one) instead of --script
    std::string scriptLabel;
    bool confineWrites = false;  // the script comes from a replay: its screenshot steps write nothing
};

class ScenarioScript;
class GameSession;

// The run's script: the recorded one when playing back, else --script. Keeps its text and label
// for a recording. False with `error` when it cannot be read (a bad script: exit status 2).
bool LoadRunScript(const Options& options, const RunHooks* hooks, std::unique_ptr<ScenarioScript>& script,
                   std::string& text, std::string& label, std::string* error);
// Starts a recording of `session`: fixes a seed if none was given (so the playback can draw the
// same numbers) and takes the save's state once it is open.
void PrepareRecording(Options& options, GameSession& session, std::unique_ptr<ReplayRecorder>& recorder,
                      const std::string& scriptText, const std::string& scriptLabel);
// Writes the recording; false after telling the player why.
bool WriteRecording(const ReplayRecorder& recorder, const std::string& file);

// This build's name, as a replay records it.
std::string BuildName();

// `carshop --replay FILE [--check]`: plays a recording from a copy of its save (the player's own
// save is never opened). Exit status 0 played (and matched), 1 parted from the recording, 2 the
// file cannot be played.
int RunReplay(const Options& options);

}  // namespace carshop
