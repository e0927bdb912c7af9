/*
 * Captures a run as its starting save, seed, input and UI events, and plays such a capture back on
 * a copy of that save. While recording, the recorder stamps what it sees with its frame counter
 * and takes a pose of the world at intervals; Write stores it all as JSON. For playback, RunReplay
 * checks the file, builds a temporary save and starts the headless or desktop runner with hooks.
 * The player then feeds each frame's events in before the step and compares poses after it. Both
 * sides need BeforeStep and AfterStep called in turn, once per frame, because the counter advances
 * in AfterStep.
 */
#include "app/Replay.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/DesktopPlayer.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/JsonText.h"
#include "app/SaveTool.h"
#include "app/ScenarioScript.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"

#ifndef CARSHOP_BUILD
// Builds that are given no name all call themselves "unknown", so a replay passed between two of
// them counts as coming from the same build when AfterStep words a failure.
#define CARSHOP_BUILD "unknown"
#endif

namespace carshop {

std::string BuildName() { return CARSHOP_BUILD; }

namespace {

// Xors each byte in and then multiplies, so the order of the bytes matters. The product wraps
// modulo 2^64, which is defined for unsigned integers. Passing one call's result as the next
// call's `h` chains several pieces of data into one hash.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Walks the tree parent first. An inactive object drops out with its whole subtree, so switching
// an object on or off changes the hash, as does a different order of siblings. Rotation does not
// enter it.
void Digest(const eng::Object& o, uint64_t& h) {
    if (!o.ActiveSelf()) return;
    h = Mix(h, o.name.data(), o.name.size());
    eng::Vec3 p = o.Position();
    // The raw bytes are hashed, without a tolerance: the smallest change of a coordinate gives
    // another hash, while the car in AfterStep may be off by a small margin.
    h = Mix(h, &p, sizeof p);
    for (auto& c : o.Children()) Digest(*c, h);
}

// Gives the time at the end of the frame, counted at 60 frames a second whatever the recorded
// frame times were: frame 59 reads "frame 59 (1.00 s)".
std::string Where(long long frame) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "frame %lld (%.2f s)", frame, static_cast<double>(frame + 1) / 60.0);
    return buf;
}

}  // namespace

// Recorder and player both take their poses here, so the two hashes are built the same way.
// Without a car, `hasCar` stays as the new pose has it and the position and rotation are not
// filled in.
Replay::Pose TakePose(eng::World& world, long long frame) {
    Replay::Pose pose;
    pose.frame = frame;
    if (eng::Object* car = TheManager::rig.carObject.Get()) {
        pose.hasCar = true;
        pose.position = car->Position();
        pose.rotation = car->Rotation();
    }
    // The hash's starting value and the walk in Digest are in effect part of the replay format:
    // change either and the poses in existing recordings no longer match.
    uint64_t h = 1469598103934665603ull;
    for (auto& root : world.Roots()) Digest(*root, h);
    pose.world = h;
    return pose;
}

// ---------------------------------------------------------------- recording

// Records what the device backend tells the UI, then passes it on.
class ReplayRecorder::Tap final : public eng::UITarget {
   public:
    // Neither the recorder nor the inner target is owned here; both must outlive the tap.
    Tap(ReplayRecorder& r, eng::UITarget* inner) : rec(r), inner(inner) {}
    // The comma operator runs its left side first, so an event is stored before the UI reacts to
    // it.
    void PointerDown(int p, eng::Vec2 s) override { Add(Replay::UiEvent::Kind::Down, p, s), inner->PointerDown(p, s); }
    void PointerMove(int p, eng::Vec2 s) override { Add(Replay::UiEvent::Kind::Move, p, s), inner->PointerMove(p, s); }
    void PointerUp(int p, eng::Vec2 s) override { Add(Replay::UiEvent::Kind::Up, p, s), inner->PointerUp(p, s); }
    void ScreenResized(eng::Vec2 s) override { Add(Replay::UiEvent::Kind::Screen, 0, s), inner->ScreenResized(s); }
    // Only controls that took the key are recorded: the playback then needs no hit test.
    bool Press(eng::Object& c) override { return Took(Replay::UiEvent::Kind::Press, c, inner->Press(c)); }
    bool Release(eng::Object& c) override { return Took(Replay::UiEvent::Kind::Release, c, inner->Release(c)); }
    bool Click(eng::Object& c) override { return Took(Replay::UiEvent::Kind::Click, c, inner->Click(c)); }

   private:
    // A screen event travels in the same fields, with the new size in `at` and pointer 0;
    // BeforeStep of the player reads it back from there.
    void Add(Replay::UiEvent::Kind k, int pointer, eng::Vec2 at) {
        Replay::UiEvent e;
        e.frame = rec.frame;
        e.kind = k;
        e.pointer = pointer;
        e.at = at;
        rec.replay.ui.push_back(e);
    }
    // The inner call is an argument, so the control has already handled the key on entry here. The
    // control is stored by its path, since a pointer would mean nothing in another run.
    bool Took(Replay::UiEvent::Kind k, eng::Object& c, bool took) {
        if (took) {
            Replay::UiEvent e;
            e.frame = rec.frame;
            e.kind = k;
            e.path = c.Path();
            rec.replay.ui.push_back(e);
        }
        return took;
    }
    ReplayRecorder& rec;
    eng::UITarget* inner;
};

ReplayRecorder::ReplayRecorder(const Options& options, uint64_t seed, std::vector<eng::StoreEntry> save) {
    replay.build = BuildName();
    replay.scene = options.scene;
    replay.seed = seed;
    replay.language = options.language;
    replay.headless = options.headless;
    replay.save = std::move(save);
    // A baseline for comparison; the first BeforeStep stores its snapshot even if it equals this
    // one, because `anyInput` is still unset.
    last = eng::Input::Capture();
}

// Defined here because destroying the owned tap needs the complete Tap class, which the code above
// provides.
ReplayRecorder::~ReplayRecorder() = default;

// The recorder keeps ownership: the returned pointer is good until the recorder dies or Wrap is
// called again.
eng::UITarget* ReplayRecorder::Wrap(eng::UITarget* inner) {
    tap = std::make_unique<Tap>(*this, inner);
    return tap.get();
}

// Stores input when it differs from the last stored snapshot, so a key held for 100 frames costs
// one entry, not 100. Frame times are kept for desktop runs; a headless run has a fixed step, and
// the player falls back to 1/60 s when the list is empty.
void ReplayRecorder::BeforeStep(float dt) {
    eng::Input::Snapshot now = eng::Input::Capture();
    if (!anyInput || !(now == last)) {
        replay.inputs.push_back({frame, now});
        last = std::move(now);
        anyInput = true;
    }
    if (!replay.headless) replay.dts.push_back(dt);
}

// The pose is taken before the counter moves on, so it carries the number of the frame just
// stepped. The first one belongs to frame kPoseEvery - 1.
void ReplayRecorder::AfterStep(eng::World& world) {
    if ((frame + 1) % Replay::kPoseEvery == 0) replay.poses.push_back(TakePose(world, frame));
    ++frame;
    replay.frames = frame;
}

bool ReplayRecorder::Write(const std::string& file, std::string* error) const {
    std::string text = replay.ToJson();
    // Writing goes to a side file that is renamed at the end, so a failed write leaves an earlier
    // recording under the final name as it was.
    std::string tmp = file + ".part";
    {
        // The inner block closes the stream before the rename. The flush comes before the test
        // because a full disk may show up only when the buffered text is written out.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            *error = "cannot write the replay " + file + ": " + std::strerror(errno);
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        *error = "cannot write the replay " + file + ": " + ec.message();
        // Reuses `ec`, so the message has to be built from it first.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- playback

float ReplayPlayer::BeforeStep(eng::World& world, eng::UISystem& ui) {
    // Entries exist only where the input changed; a frame without one restores nothing. Comparing
    // with <= also applies an entry stamped earlier than the current frame.
    while (nextInput < replay.inputs.size() && replay.inputs[nextInput].frame <= frame)
        eng::Input::Restore(replay.inputs[nextInput++].state);
    using K = Replay::UiEvent::Kind;
    // Events run in the order they were recorded, after the frame's input state is in place.
    while (nextUi < replay.ui.size() && replay.ui[nextUi].frame <= frame) {
        const auto& e = replay.ui[nextUi++];
        switch (e.kind) {
            case K::Down:
                ui.PointerDown(e.at, e.pointer);
                break;
            case K::Move:
                ui.PointerMove(e.at, e.pointer);
                break;
            case K::Up:
                ui.PointerUp(e.at, e.pointer);
                break;
            case K::Screen:
                ui.SetScreenSize(static_cast<int>(e.at.x), static_cast<int>(e.at.y));
                break;
            case K::Press:
            case K::Release:
            case K::Click: {
                eng::Object* o = world.Find(e.path);
                if (!o) break;  // the check below reports the difference
                if (e.kind == K::Press)
                    ui.Press(o);
                else if (e.kind == K::Release)
                    ui.Release(o);
                else
                    ui.Click(o);
                break;
            }
        }
    }
    // A desktop recording holds one time per frame, so the caller must not ask for a step past the
    // last recorded frame.
    return replay.dts.empty() ? 1.0f / 60.0f : replay.dts[static_cast<size_t>(frame)];
}

// Returns false once the run has parted from the recording. The first difference is kept and later
// calls leave it alone, though the frame count still advances.
bool ReplayPlayer::AfterStep(eng::World& world) {
    long long done = frame++;
    if (!failure.empty()) return false;
    while (nextPose < replay.poses.size() && replay.poses[nextPose].frame < done) ++nextPose;
    // Most calls can end here: without `check` nothing is compared, and with it only frames that
    // have a recorded pose are.
    if (!check || nextPose >= replay.poses.size() || replay.poses[nextPose].frame != done) return true;
    const Replay::Pose& want = replay.poses[nextPose++];
    Replay::Pose got = TakePose(world, done);
    ++checked;
    std::ostringstream why;
    if (want.hasCar != got.hasCar) {
        why << Where(done) << ": the car "
            << (want.hasCar ? "was there in the recording and is gone now"
                            : "was not there in the recording and is now");
    } else if (want.hasCar) {
        eng::Vec3 d = got.position - want.position;
        float apart = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A quaternion and its negative are the same rotation, hence the absolute value. For unit
        // quaternions this is the cosine of half the angle between them, so the limit of 1 - 1e-6
        // allows about 0.16 degrees.
        float dot = std::abs(want.rotation.x * got.rotation.x + want.rotation.y * got.rotation.y +
                             want.rotation.z * got.rotation.z + want.rotation.w * got.rotation.w);
        // A car that is merely turned also fails here, and its message may then read "0.000 m
        // apart".
        if (apart > 1e-4f || dot < 1 - 1e-6f) {
            char buf[200];
            std::snprintf(
                buf, sizeof buf,
                ": the car is at (%.3f, %.3f, %.3f) but the recording has it at (%.3f, %.3f, %.3f), %.3f m apart",
                got.position.x, got.position.y, got.position.z, want.position.x, want.position.y, want.position.z,
                apart);
            why << Where(done) << buf;
        }
    }
    // Looked at only when the car raised no difference, as a moved car usually changes the hash
    // too and its own message says more.
    if (why.str().empty() && want.world != got.world)
        why << Where(done) << ": the world differs from the recording (the car matches)";
    if (why.str().empty()) return true;
    failure = why.str();
    // A different build does not stop a replay from running; it is mentioned only to explain a
    // difference already found.
    if (replay.build != BuildName())
        failure += "; the replay was recorded by build " + replay.build + " and this is build " + BuildName() +
                   ": the game has changed since, so the drive no longer plays the same";
    return false;
}

bool LoadRunScript(const Options& options, const RunHooks* hooks, std::unique_ptr<ScenarioScript>& script,
                   std::string& text, std::string& label, std::string* error) {
    // During a playback the script comes from the replay alone. True with `script` left empty
    // means there is none to run.
    if (hooks && hooks->player) {
        if (hooks->scriptText.empty()) return true;
        script = std::make_unique<ScenarioScript>();
        text = hooks->scriptText;
        label = hooks->scriptLabel;
        // Someone else's script: it may drive the game, not write files on this machine.
        if (hooks->confineWrites) script->RefuseWrites();
        return script->Parse(text, label, error);
    }
    if (options.scriptPath.empty()) return true;
    script = std::make_unique<ScenarioScript>();
    if (!script->Load(options.scriptPath, error)) return false;
    label = options.scriptPath;
    // The source text is needed only to be stored in a recording; otherwise `text` is left
    // untouched.
    if (!options.recordPath.empty() && !eng::ReadTextFile(options.scriptPath, "script " + label, text, error))
        return false;
    return true;
}

// Must run before the session starts, since Start uses the seed and calls the hook. `recorder`
// stays empty if the save is never opened.
void PrepareRecording(Options& options, GameSession& session, std::unique_ptr<ReplayRecorder>& recorder,
                      const std::string& scriptText, const std::string& scriptLabel) {
    if (!options.seeded) {
        std::random_device device;
        options.seeded = true;
        // Two 32-bit draws fill the halves of the seed: 1 and 2 would give 0x0000000100000002.
        options.seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    // `recorder` and `options` are captured by reference and must live until the save opens; the
    // script's text and label are copied.
    session.onSaveOpened = [&recorder, &options, scriptText, scriptLabel](eng::SettingsStore& store) {
        recorder = std::make_unique<ReplayRecorder>(options, options.seed, store.Entries());
        recorder->Record().script = scriptText;
        recorder->Record().scriptLabel = scriptLabel;
    };
}

bool WriteRecording(const ReplayRecorder& recorder, const std::string& file) {
    std::string error;
    if (!recorder.Write(file, &error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return false;
    }
    std::printf("recorded %lld frames into %s\n", recorder.Frames(), file.c_str());
    return true;
}

namespace {

// The replay's own folder: made fresh by mkdtemp, so nothing planted under a guessable name is
// used, and removed on every way out. The names are fixed before the run, so the signal handler
// only unlinks them (async-signal-safe) and then dies of the signal as it would have.
class ReplayFolder {
   public:
    // Covers the early returns of RunReplay; after an explicit Remove it does nothing, as `dir` is
    // then empty.
    ~ReplayFolder() { Remove(); }

    bool Make(std::string* error) {
        std::error_code ec;
        std::string base = std::filesystem::temp_directory_path(ec).string();
        if (ec) base = "/tmp";
        std::string pattern = base + "/carshop-replay-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null
        // character.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) {
            *error = "cannot make a folder for the replay's save in " + base + ": " + std::strerror(errno);
            return false;
        }
        dir = buf.data();
        // Every file the run may leave in it, the save's side files and the screenshot key's pictures.
        files.clear();
        for (const char* name : {"save.db", "save.db-wal", "save.db-shm", "save.db-journal", "user-dirs.dirs"})
            files.push_back(dir + "/" + name);
        // Set once the names are complete and before the handlers go in, so a signal finds a
        // finished list. There is one slot, hence one folder at a time.
        Current() = this;
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
        return true;
    }

    const std::string& Dir() const { return dir; }

    void Remove() {
        if (dir.empty()) return;
        // The handlers go first, before the folder's strings change. The signals return to their
        // default action, not to a handler that was set before Make.
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, SIG_DFL);
        Current() = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);  // ours alone: mkdtemp made it
        dir.clear();
    }

   private:
    std::string dir;
    std::vector<std::string> files;

    static ReplayFolder*& Current() {
        static ReplayFolder* current = nullptr;
        return current;
    }

    static void OnSignal(int sig) {
        if (ReplayFolder* f = Current()) {
            for (auto& file : f->files) ::unlink(file.c_str());
            std::string pictures = f->dir + "/pictures/carshop";
            // Screenshots taken by the key: a few at most, named screenshot<N>.png.
            for (int n = 0; n < 100; ++n) {
                char name[64];
                std::snprintf(name, sizeof name, "/screenshot%d.png", n);
                ::unlink((pictures + name).c_str());
            }
            ::rmdir(pictures.c_str());
            ::rmdir((f->dir + "/pictures").c_str());
            ::rmdir(f->dir.c_str());
        }
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    }
};

}  // namespace

// Returns 2 when the replay file cannot be used, 1 when its folder or save cannot be made or the
// run parts from the recording or stops short, and otherwise the runner's status.
int RunReplay(const Options& options) {
    std::string text, error;
    if (!eng::ReadTextFile(options.replayPath, options.replayPath, text, &error)) {
        std::fprintf(stderr, "carshop: the replay %s\n", error.c_str());
        return 2;
    }
    Replay replay;
    if (!replay.FromJson(text, options.replayPath, &error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return 2;
    }
    // Lets go of the file's text, which is already parsed, before the run.
    text = std::string();
    bool sceneThere = false;
    {
        // The block ends the probe world before the run creates its own. Checking here, ahead of
        // the folder, means a bad scene leaves nothing on disk.
        eng::World probe;
        sceneThere = probe.SceneExists(replay.scene);
    }
    if (!sceneThere) {
        std::fprintf(stderr, "carshop: %s: the replay starts in the scene \"%s\", which this game does not have\n",
                     options.replayPath.c_str(), replay.scene.c_str());
        return 2;
    }

    // A copy of the recorded save in a folder of its own: the player's save is never opened.
    ReplayFolder folder;
    if (!folder.Make(&error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path dir = folder.Dir();
    std::string savePath = (dir / "save.db").string();
    {
        // The screenshot key writes into the pictures folder: during a playback, into ours.
        std::ofstream dirs(dir / "user-dirs.dirs");
        dirs << "XDG_PICTURES_DIR=\"" << (dir / "pictures").string() << "\"\n";
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    {
        std::string notice;
        // The store lives in this block so that it is closed before the session opens the same
        // file.
        auto store = eng::SettingsStore::OpenFile(savePath, &notice, &error);
        if (!store) {
            std::fprintf(stderr, "carshop: the replay's save cannot be made: %s\n", error.c_str());
            return 1;
        }
        for (auto& e : replay.save) {
            if (e.type == eng::StoreValueType::Int)
                store->SetInt(e.key, e.intValue);
            else if (e.type == eng::StoreValueType::Float)
                store->SetFloat(e.key, e.floatValue);
            else
                store->SetString(e.key, e.stringValue);
        }
        store->Flush();
    }

    // The recording decides scene, seed and language, and the limits are lifted so that it plays
    // to its end. `headless` still comes from the command line, so a desktop recording can be
    // played without a window, at its recorded frame times.
    Options run = options;
    run.scene = replay.scene;
    run.seeded = true;
    run.seed = replay.seed;
    run.language = replay.language;
    run.savePath = savePath;
    run.scriptPath.clear();
    run.frames = -1;
    run.seconds = -1;
    ReplayPlayer player(replay, options.check);
    RunHooks hooks;
    hooks.player = &player;
    hooks.scriptText = replay.script;
    hooks.scriptLabel = options.replayPath + " (its script)";
    hooks.confineWrites = true;
    int status = run.headless ? RunHeadless(run, &hooks) : RunDesktop(run, &hooks);
    folder.Remove();
    // A difference is reported ahead of the runner's status, because it tells more than a number
    // does.
    if (!player.Failure().empty()) {
        std::fprintf(stderr, "carshop: %s: %s\n", options.replayPath.c_str(), player.Failure().c_str());
        return 1;
    }
    if (status != 0) return status;
    // Even without `check`, a game that quits early with status 0 counts as a failed replay.
    if (!player.Finished()) {
        std::fprintf(stderr, "carshop: %s: the run ended at frame %lld of %lld\n", options.replayPath.c_str(),
                     player.Frame(), replay.frames);
        return 1;
    }
    if (options.check)
        std::printf("replay %s: %lld frames, %zu poses matched\n", options.replayPath.c_str(), replay.frames,
                    player.PosesChecked());
    return 0;
}

}  // namespace carshop
