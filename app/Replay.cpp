#include "app/Replay.h"

#include <unistd.h>

#include <cmath>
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
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"

#ifndef CARSHOP_BUILD
#define CARSHOP_BUILD "unknown"
#endif

namespace carshop {

std::string BuildName() { return CARSHOP_BUILD; }

namespace {

const char* const kUiKinds[] = {"down", "move", "up", "screen", "press", "release", "click"};

Json Vec2Json(eng::Vec2 v) { return Json::array({v.x, v.y}); }
Json Vec3Json(eng::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

bool FloatAt(const Json& a, size_t i, float& out) { return a.is_array() && i < a.size() && JsonToFloat(a[i], out); }

Json SnapshotJson(const eng::Input::Snapshot& s) {
    Json j = Json::object();
    if (!s.held.empty()) j["held"] = s.held;
    if (!s.down.empty()) j["down"] = s.down;
    if (!s.up.empty()) j["up"] = s.up;
    if (!s.axes.empty()) {
        Json axes = Json::object();
        for (auto& [name, v] : s.axes) axes[name] = v;
        j["axes"] = axes;
    }
    j["tilt"] = Vec3Json(s.acceleration);
    if (s.hasAccelerometer) j["accelerometer"] = true;
    j["mouse"] = Vec2Json(s.mouse);
    j["buttons"] = Json::array({s.mouseButtons[0], s.mouseButtons[1], s.mouseButtons[2]});
    if (!s.touches.empty()) {
        Json touches = Json::array();
        for (auto& t : s.touches)
            touches.push_back({{"id", t.id}, {"at", Vec2Json(t.position)}, {"phase", static_cast<int>(t.phase)}});
        j["touches"] = touches;
    }
    return j;
}

bool SnapshotFromJson(const Json& j, eng::Input::Snapshot& s) {
    if (!j.is_object()) return false;
    auto names = [&](const char* key, std::vector<std::string>& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_array()) return false;
        for (auto& n : j[key]) {
            if (!n.is_string()) return false;
            out.push_back(n.get<std::string>());
        }
        return true;
    };
    if (!names("held", s.held) || !names("down", s.down) || !names("up", s.up)) return false;
    if (j.contains("axes")) {
        if (!j["axes"].is_object()) return false;
        for (auto& [name, v] : j["axes"].items()) {
            float f = 0;
            if (!JsonToFloat(v, f)) return false;
            s.axes.emplace_back(name, f);
        }
    }
    if (!j.contains("tilt") || !FloatAt(j["tilt"], 0, s.acceleration.x) || !FloatAt(j["tilt"], 1, s.acceleration.y) ||
        !FloatAt(j["tilt"], 2, s.acceleration.z))
        return false;
    s.hasAccelerometer = j.value("accelerometer", false);
    if (!j.contains("mouse") || !FloatAt(j["mouse"], 0, s.mouse.x) || !FloatAt(j["mouse"], 1, s.mouse.y)) return false;
    const Json& b = j.value("buttons", Json());
    if (!b.is_array() || b.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!b[i].is_boolean()) return false;
        s.mouseButtons[i] = b[i].get<bool>();
    }
    if (j.contains("touches")) {
        if (!j["touches"].is_array()) return false;
        for (auto& t : j["touches"]) {
            eng::Touch touch;
            if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer() || !t.contains("at") ||
                !FloatAt(t["at"], 0, touch.position.x) || !FloatAt(t["at"], 1, touch.position.y) ||
                !t.contains("phase") || !t["phase"].is_number_integer())
                return false;
            int phase = t["phase"].get<int>();
            if (phase < 0 || phase > 3) return false;
            touch.id = t["id"].get<int>();
            touch.phase = static_cast<eng::Touch::Phase>(phase);
            s.touches.push_back(touch);
        }
    }
    return true;
}

uint64_t Mix(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

void Digest(const eng::Object& o, uint64_t& h) {
    if (!o.ActiveSelf()) return;
    h = Mix(h, o.name.data(), o.name.size());
    eng::Vec3 p = o.Position();
    h = Mix(h, &p, sizeof p);
    for (auto& c : o.Children()) Digest(*c, h);
}

std::string Where(long long frame) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "frame %lld (%.2f s)", frame, static_cast<double>(frame + 1) / 60.0);
    return buf;
}

}  // namespace

Replay::Pose TakePose(eng::World& world, long long frame) {
    Replay::Pose pose;
    pose.frame = frame;
    if (eng::Object* car = TheManager::rig.carObject.Get()) {
        pose.hasCar = true;
        pose.position = car->Position();
        pose.rotation = car->Rotation();
    }
    uint64_t h = 1469598103934665603ull;
    for (auto& root : world.Roots()) Digest(*root, h);
    pose.world = h;
    return pose;
}

// ---------------------------------------------------------------- the file

std::string Replay::ToJson() const {
    Json j = Json::object();
    j["format"] = "carshop replay";
    j["version"] = kFormat;
    j["build"] = build;
    j["scene"] = scene;
    j["seed"] = std::to_string(seed);  // as text: JSON readers lose bits above 2^53
    j["language"] = language;
    j["headless"] = headless;
    j["frames"] = frames;
    if (!script.empty()) {
        j["script"] = script;
        j["scriptLabel"] = scriptLabel;
    }
    if (!dts.empty()) j["dts"] = dts;
    Json in = Json::array();
    for (auto& c : inputs) in.push_back({{"frame", c.frame}, {"state", SnapshotJson(c.state)}});
    j["inputs"] = in;
    Json ui_ = Json::array();
    for (auto& e : ui) {
        Json x = {{"frame", e.frame}, {"kind", kUiKinds[static_cast<int>(e.kind)]}};
        if (e.kind == UiEvent::Kind::Press || e.kind == UiEvent::Kind::Release || e.kind == UiEvent::Kind::Click) {
            x["path"] = e.path;
        } else {
            x["pointer"] = e.pointer;
            x["at"] = Vec2Json(e.at);
        }
        ui_.push_back(x);
    }
    j["ui"] = ui_;
    Json poses_ = Json::array();
    for (auto& p : poses) {
        Json x = {{"frame", p.frame}, {"world", std::to_string(p.world)}};
        if (p.hasCar) {
            x["position"] = Vec3Json(p.position);
            x["rotation"] = Json::array({p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w});
        }
        poses_.push_back(x);
    }
    j["poses"] = poses_;
    // The save last, as `save export` writes it, so the file reads top down.
    Json saveJson;
    std::string err;
    ParseJsonText(SaveToJson(save), "save", saveJson, &err);
    j["save"] = saveJson;
    // One line per key, and per entry of the long lists: small, and still readable in a diff.
    std::string out = "{\n";
    bool first = true;
    for (auto& [key, value] : j.items()) {
        out += first ? "" : ",\n";
        first = false;
        out += Json(key).dump() + ": ";
        if (value.is_array() && !value.empty() && value.front().is_object()) {
            out += "[\n";
            for (size_t i = 0; i < value.size(); ++i)
                out += "  " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
            out += "]";
        } else {
            out += value.dump();
        }
    }
    return out + "\n}\n";
}

bool Replay::FromJson(const std::string& text, const std::string& label, std::string* error) {
    Json j;
    if (!ParseJsonText(text, label, j, error)) {
        *error += " (the replay is damaged or cut short)";
        return false;
    }
    auto bad = [&](const std::string& what) {
        *error = label + ": " + what;
        return false;
    };
    if (!j.is_object() || j.value("format", std::string()) != "carshop replay") return bad("this is not a replay");
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"].get<int>() != kFormat)
        return bad("a replay of another format (this game reads format " + std::to_string(kFormat) + ")");
    auto str = [&](const char* key, std::string& out) {
        if (!j.contains(key) || !j[key].is_string()) return false;
        out = j[key].get<std::string>();
        return true;
    };
    std::string seedText;
    if (!str("build", build) || !str("scene", scene) || !str("seed", seedText) || !str("language", language))
        return bad("the start of the run is incomplete (build, scene, seed, language)");
    char* end = nullptr;
    seed = std::strtoull(seedText.c_str(), &end, 10);
    if (seedText.empty() || *end != '\0') return bad("the seed \"" + seedText + "\" is not a number");
    headless = j.value("headless", true);
    if (!j.contains("frames") || !j["frames"].is_number_integer() || j["frames"].get<long long>() < 0)
        return bad("the frame count is missing");
    frames = j["frames"].get<long long>();
    if (j.contains("script")) {
        if (!str("script", script)) return bad("the script is not text");
        str("scriptLabel", scriptLabel);
    }
    if (j.contains("dts")) {
        if (!j["dts"].is_array() || static_cast<long long>(j["dts"].size()) != frames)
            return bad("the frame lengths do not match the frame count");
        for (auto& d : j["dts"]) {
            float f = 0;
            if (!JsonToFloat(d, f) || f < 0) return bad("a frame length is not a number");
            dts.push_back(f);
        }
    }
    auto frameOf = [&](const Json& x, long long last, long long& out) {
        if (!x.is_object() || !x.contains("frame") || !x["frame"].is_number_integer()) return false;
        out = x["frame"].get<long long>();
        return out >= last && out < frames;
    };
    long long last = 0;
    for (auto& x : j.value("inputs", Json::array())) {
        InputChange c;
        if (!frameOf(x, last, c.frame) || !x.contains("state") || !SnapshotFromJson(x["state"], c.state))
            return bad("input " + std::to_string(inputs.size() + 1) + " is damaged");
        last = c.frame;
        inputs.push_back(std::move(c));
    }
    last = 0;
    for (auto& x : j.value("ui", Json::array())) {
        UiEvent e;
        std::string kind = x.is_object() ? x.value("kind", std::string()) : "";
        int k = 0;
        while (k < 7 && kind != kUiKinds[k]) ++k;
        if (!frameOf(x, last, e.frame) || k == 7)
            return bad("UI event " + std::to_string(ui.size() + 1) + " is damaged");
        e.kind = static_cast<UiEvent::Kind>(k);
        if (e.kind == UiEvent::Kind::Press || e.kind == UiEvent::Kind::Release || e.kind == UiEvent::Kind::Click) {
            if (!x.contains("path") || !x["path"].is_string()) return bad("a UI event names no control");
            e.path = x["path"].get<std::string>();
        } else {
            if (!x.contains("pointer") || !x["pointer"].is_number_integer() || !x.contains("at") ||
                !FloatAt(x["at"], 0, e.at.x) || !FloatAt(x["at"], 1, e.at.y))
                return bad("UI event " + std::to_string(ui.size() + 1) + " is damaged");
            e.pointer = x["pointer"].get<int>();
        }
        last = e.frame;
        ui.push_back(std::move(e));
    }
    last = 0;
    for (auto& x : j.value("poses", Json::array())) {
        Pose p;
        std::string w = x.is_object() ? x.value("world", std::string()) : "";
        if (!frameOf(x, last, p.frame) || w.empty())
            return bad("pose " + std::to_string(poses.size() + 1) + " is damaged");
        p.world = std::strtoull(w.c_str(), nullptr, 10);
        if (x.contains("position")) {
            const Json& r = x.value("rotation", Json());
            if (!FloatAt(x["position"], 0, p.position.x) || !FloatAt(x["position"], 1, p.position.y) ||
                !FloatAt(x["position"], 2, p.position.z) || !FloatAt(r, 0, p.rotation.x) ||
                !FloatAt(r, 1, p.rotation.y) || !FloatAt(r, 2, p.rotation.z) || !FloatAt(r, 3, p.rotation.w))
                return bad("pose " + std::to_string(poses.size() + 1) + " is damaged");
            p.hasCar = true;
        }
        last = p.frame;
        poses.push_back(p);
    }
    if (!j.contains("save")) return bad("the save's state at the start is missing");
    if (!SaveFromJson(j["save"].dump(), label + " (its save)", save, error)) return false;
    return true;
}

// ---------------------------------------------------------------- recording

// Records what the device backend tells the UI, then passes it on.
class ReplayRecorder::Tap final : public eng::UITarget {
   public:
    Tap(ReplayRecorder& r, eng::UITarget* inner) : rec(r), inner(inner) {}
    void PointerDown(int p, eng::Vec2 s) override { Add(Replay::UiEvent::Kind::Down, p, s), inner->PointerDown(p, s); }
    void PointerMove(int p, eng::Vec2 s) override { Add(Replay::UiEvent::Kind::Move, p, s), inner->PointerMove(p, s); }
    void PointerUp(int p, eng::Vec2 s) override { Add(Replay::UiEvent::Kind::Up, p, s), inner->PointerUp(p, s); }
    void ScreenResized(eng::Vec2 s) override { Add(Replay::UiEvent::Kind::Screen, 0, s), inner->ScreenResized(s); }
    // Only controls that took the key are recorded: the playback then needs no hit test.
    bool Press(eng::Object& c) override { return Took(Replay::UiEvent::Kind::Press, c, inner->Press(c)); }
    bool Release(eng::Object& c) override { return Took(Replay::UiEvent::Kind::Release, c, inner->Release(c)); }
    bool Click(eng::Object& c) override { return Took(Replay::UiEvent::Kind::Click, c, inner->Click(c)); }

   private:
    void Add(Replay::UiEvent::Kind k, int pointer, eng::Vec2 at) {
        Replay::UiEvent e;
        e.frame = rec.frame;
        e.kind = k;
        e.pointer = pointer;
        e.at = at;
        rec.replay.ui.push_back(e);
    }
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
    last = eng::Input::Capture();
}

ReplayRecorder::~ReplayRecorder() = default;

eng::UITarget* ReplayRecorder::Wrap(eng::UITarget* inner) {
    tap = std::make_unique<Tap>(*this, inner);
    return tap.get();
}

void ReplayRecorder::BeforeStep(float dt) {
    eng::Input::Snapshot now = eng::Input::Capture();
    if (!anyInput || !(now == last)) {
        replay.inputs.push_back({frame, now});
        last = std::move(now);
        anyInput = true;
    }
    if (!replay.headless) replay.dts.push_back(dt);
}

void ReplayRecorder::AfterStep(eng::World& world) {
    if ((frame + 1) % Replay::kPoseEvery == 0) replay.poses.push_back(TakePose(world, frame));
    ++frame;
    replay.frames = frame;
}

bool ReplayRecorder::Write(const std::string& file, std::string* error) const {
    std::string text = replay.ToJson();
    std::string tmp = file + ".part";
    {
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
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- playback

float ReplayPlayer::BeforeStep(eng::World& world, eng::UISystem& ui) {
    while (nextInput < replay.inputs.size() && replay.inputs[nextInput].frame <= frame)
        eng::Input::Restore(replay.inputs[nextInput++].state);
    using K = Replay::UiEvent::Kind;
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
    return replay.dts.empty() ? 1.0f / 60.0f : replay.dts[static_cast<size_t>(frame)];
}

bool ReplayPlayer::AfterStep(eng::World& world) {
    long long done = frame++;
    if (!failure.empty()) return false;
    while (nextPose < replay.poses.size() && replay.poses[nextPose].frame < done) ++nextPose;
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
        float dot = std::abs(want.rotation.x * got.rotation.x + want.rotation.y * got.rotation.y +
                             want.rotation.z * got.rotation.z + want.rotation.w * got.rotation.w);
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
    if (why.str().empty() && want.world != got.world)
        why << Where(done) << ": the world differs from the recording (the car matches)";
    if (why.str().empty()) return true;
    failure = why.str();
    if (replay.build != BuildName())
        failure += "; the replay was recorded by build " + replay.build + " and this is build " + BuildName() +
                   ": the game has changed since, so the drive no longer plays the same";
    return false;
}

bool LoadRunScript(const Options& options, const RunHooks* hooks, std::unique_ptr<ScenarioScript>& script,
                   std::string& text, std::string& label, std::string* error) {
    if (hooks && hooks->player) {
        if (hooks->scriptText.empty()) return true;
        script = std::make_unique<ScenarioScript>();
        text = hooks->scriptText;
        label = hooks->scriptLabel;
        return script->Parse(text, label, error);
    }
    if (options.scriptPath.empty()) return true;
    script = std::make_unique<ScenarioScript>();
    if (!script->Load(options.scriptPath, error)) return false;
    label = options.scriptPath;
    if (!options.recordPath.empty()) {
        std::ifstream in(options.scriptPath, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    return true;
}

void PrepareRecording(Options& options, GameSession& session, std::unique_ptr<ReplayRecorder>& recorder,
                      const std::string& scriptText, const std::string& scriptLabel) {
    if (!options.seeded) {
        std::random_device device;
        options.seeded = true;
        options.seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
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

int RunReplay(const Options& options) {
    std::ifstream in(options.replayPath, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(options.replayPath, ec)) {
        std::fprintf(stderr, "carshop: cannot read the replay %s\n", options.replayPath.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    Replay replay;
    std::string error;
    if (!replay.FromJson(text.str(), options.replayPath, &error)) {
        std::fprintf(stderr, "carshop: %s\n", error.c_str());
        return 2;
    }
    bool sceneThere = false;
    {
        eng::World probe;
        sceneThere = probe.SceneExists(replay.scene);
    }
    if (!sceneThere) {
        std::fprintf(stderr, "carshop: %s: the replay starts in the scene \"%s\", which this game does not have\n",
                     options.replayPath.c_str(), replay.scene.c_str());
        return 2;
    }

    // A copy of the recorded save in a folder of its own: the player's save is never opened.
    auto dir = std::filesystem::temp_directory_path(ec) / ("carshop-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "carshop: cannot make a folder for the replay's save: %s\n", ec.message().c_str());
        return 1;
    }
    std::string savePath = (dir / "save.db").string();
    {
        std::string notice;
        auto store = eng::SettingsStore::OpenFile(savePath, &notice, &error);
        if (!store) {
            std::fprintf(stderr, "carshop: the replay's save cannot be made: %s\n", error.c_str());
            std::filesystem::remove_all(dir, ec);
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
    hooks.scriptLabel = replay.scriptLabel.empty() ? options.replayPath : replay.scriptLabel;
    int status = run.headless ? RunHeadless(run, &hooks) : RunDesktop(run, &hooks);
    std::filesystem::remove_all(dir, ec);
    if (!player.Failure().empty()) {
        std::fprintf(stderr, "carshop: %s: %s\n", options.replayPath.c_str(), player.Failure().c_str());
        return 1;
    }
    if (status != 0) return status;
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
