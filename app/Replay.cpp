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
#define CARSHOP_BUILD "unknown"
#endif

namespace carshop {

std::string BuildName() { return CARSHOP_BUILD; }

namespace {

const char* const kUiKinds[] = {"down", "move", "up", "screen", "press", "release", "click"};

Json Vec2Json(eng::Vec2 v) { return Json::array({v.x, v.y}); }
Json Vec3Json(eng::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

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

// Reads the replay's fields with their types and ranges checked; a fault names the file, the line
// and the column of the value.
class Fields {
   public:
    Fields(const std::string& text, const std::string& label, std::string* error)
        : text(text), label(label), error(error) {}

    bool Fail(const std::string& at, const std::string& what) {
        *error = eng::JsonWhere(text, label, at) + ": " + what;
        return false;
    }

    static const Json* Member(const Json& object, const char* key) {
        if (!object.is_object()) return nullptr;
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    bool Object(const Json& v, const std::string& at, const std::string& what) {
        return v.is_object() || Fail(at, what + " must be an object {...}, not " + ShortJson(v));
    }
    bool List(const Json& v, const std::string& at, const std::string& what) {
        return v.is_array() || Fail(at, what + " must be a list [...], not " + ShortJson(v));
    }

    // A whole number in [lo, hi]; a missing member fails unless `optional`.
    bool Whole(const Json& object, const std::string& at, const char* key, long long lo, long long hi, long long& out,
               bool optional = false) {
        const Json* v = Member(object, key);
        if (!v) return optional || Fail(at, std::string("\"") + key + "\" is missing");
        std::string here = at + "/" + key;
        bool whole = v->is_number_integer();
        if (whole && v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) whole = false;
        if (!whole || v->get<long long>() < lo || v->get<long long>() > hi)
            return Fail(here, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                                  " to " + std::to_string(hi) + ", not " + ShortJson(*v));
        out = v->get<long long>();
        return true;
    }
    bool Int(const Json& object, const std::string& at, const char* key, int lo, int hi, int& out,
             bool optional = false) {
        long long wide = out;
        if (!Whole(object, at, key, lo, hi, wide, optional)) return false;
        out = static_cast<int>(wide);
        return true;
    }

    bool Text(const Json& object, const std::string& at, const char* key, std::string& out, bool optional = false) {
        const Json* v = Member(object, key);
        if (!v) return optional || Fail(at, std::string("\"") + key + "\" is missing");
        if (!v->is_string())
            return Fail(at + "/" + key, std::string("\"") + key + "\" must be text, not " + ShortJson(*v));
        out = v->get<std::string>();
        return true;
    }

    bool Bool(const Json& object, const std::string& at, const char* key, bool& out) {
        const Json* v = Member(object, key);
        if (!v) return true;
        if (!v->is_boolean())
            return Fail(at + "/" + key, std::string("\"") + key + "\" must be true or false, not " + ShortJson(*v));
        out = v->get<bool>();
        return true;
    }

    // A whole number written as text, as replays keep 64-bit values (JSON readers lose bits above 2^53).
    bool Digits(const Json& object, const std::string& at, const char* key, uint64_t& out) {
        std::string t;
        if (!Text(object, at, key, t)) return false;
        auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
            return Fail(at + "/" + key, std::string("\"") + key + "\" must be a whole number from 0 to " +
                                            std::to_string(UINT64_MAX) + " written as text, not " + ShortJson(t));
        return true;
    }

    // `n` numbers in a list, each finite as a float and within [-limit, limit].
    bool Floats(const Json& object, const std::string& at, const char* key, size_t n, float* out, float limit,
                bool optional = false) {
        const Json* v = Member(object, key);
        if (!v) return optional || Fail(at, std::string("\"") + key + "\" is missing");
        std::string here = at + "/" + key;
        if (!v->is_array() || v->size() != n)
            return Fail(here, std::string("\"") + key + "\" must be a list of " + std::to_string(n) + " numbers, not " +
                                  ShortJson(*v));
        for (size_t i = 0; i < n; ++i)
            if (!JsonToFloat((*v)[i], out[i]) || !(std::fabs(out[i]) <= limit))
                return Fail(here + "/" + std::to_string(i), "a number from " + ShortJson(-limit) + " to " +
                                                                ShortJson(limit) + " is expected, not " +
                                                                ShortJson((*v)[i]));
        return true;
    }

    bool Names(const Json& object, const std::string& at, const char* key, std::vector<std::string>& out) {
        const Json* v = Member(object, key);
        if (!v) return true;
        std::string here = at + "/" + key;
        if (!List(*v, here, std::string("\"") + key + "\"")) return false;
        for (size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_string())
                return Fail(here + "/" + std::to_string(i), "a key name is expected, not " + ShortJson((*v)[i]));
            out.push_back((*v)[i].get<std::string>());
        }
        return true;
    }

   private:
    const std::string& text;
    const std::string& label;
    std::string* error;
};

// Screen positions and tilt are small; anything far beyond is damage, not a device.
constexpr float kMaxScreen = 1e6f;
constexpr float kMaxTilt = 1e3f;
constexpr int kMaxPointer = 1 << 20;

bool SnapshotFromJson(Fields& f, const Json& j, const std::string& at, eng::Input::Snapshot& s) {
    if (!f.Object(j, at, "an input state")) return false;
    if (!f.Names(j, at, "held", s.held) || !f.Names(j, at, "down", s.down) || !f.Names(j, at, "up", s.up)) return false;
    if (const Json* axes = Fields::Member(j, "axes")) {
        if (!f.Object(*axes, at + "/axes", "\"axes\"")) return false;
        for (auto& [name, v] : axes->items()) {
            float x = 0;
            if (!JsonToFloat(v, x) || !(std::fabs(x) <= 1.0f))
                return f.Fail(at + "/axes/" + name,
                              "the axis \"" + name + "\" must be a number from -1 to 1, not " + ShortJson(v));
            s.axes.emplace_back(name, x);
        }
    }
    float tilt[3], mouse[2];
    if (!f.Floats(j, at, "tilt", 3, tilt, kMaxTilt) || !f.Floats(j, at, "mouse", 2, mouse, kMaxScreen)) return false;
    s.acceleration = {tilt[0], tilt[1], tilt[2]};
    s.mouse = {mouse[0], mouse[1]};
    if (!f.Bool(j, at, "accelerometer", s.hasAccelerometer)) return false;
    const Json* b = Fields::Member(j, "buttons");
    if (!b) return f.Fail(at, "\"buttons\" is missing");
    if (!b->is_array() || b->size() != 3 || !(*b)[0].is_boolean() || !(*b)[1].is_boolean() || !(*b)[2].is_boolean())
        return f.Fail(at + "/buttons", "\"buttons\" must be a list of three true or false, not " + ShortJson(*b));
    for (int i = 0; i < 3; ++i) s.mouseButtons[i] = (*b)[i].get<bool>();
    if (const Json* touches = Fields::Member(j, "touches")) {
        if (!f.List(*touches, at + "/touches", "\"touches\"")) return false;
        for (size_t i = 0; i < touches->size(); ++i) {
            const Json& t = (*touches)[i];
            std::string here = at + "/touches/" + std::to_string(i);
            eng::Touch touch;
            int phase = 0;
            float p[2];
            if (!f.Object(t, here, "a touch") || !f.Int(t, here, "id", 0, kMaxPointer, touch.id) ||
                !f.Floats(t, here, "at", 2, p, kMaxScreen) || !f.Int(t, here, "phase", 0, 3, phase))
                return false;
            touch.position = {p[0], p[1]};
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
    Fields f(text, label, error);
    if (!j.is_object() || !Fields::Member(j, "format") || !j["format"].is_string() ||
        j["format"].get<std::string>() != "carshop replay")
        return f.Fail("", "this is not a replay");
    int version = 0;
    if (!f.Int(j, "", "version", 0, INT32_MAX, version)) return false;
    if (version != kFormat)
        return f.Fail("/version",
                      "a replay of another format (this game reads format " + std::to_string(kFormat) + ")");
    if (!f.Text(j, "", "build", build) || !f.Text(j, "", "scene", scene) || !f.Digits(j, "", "seed", seed) ||
        !f.Text(j, "", "language", language) || !f.Bool(j, "", "headless", headless) ||
        !f.Whole(j, "", "frames", 0, kMaxFrames, frames) || !f.Text(j, "", "script", script, true) ||
        !f.Text(j, "", "scriptLabel", scriptLabel, true))
        return false;
    if (const Json* d = Fields::Member(j, "dts")) {
        if (!f.List(*d, "/dts", "\"dts\"")) return false;
        if (static_cast<long long>(d->size()) != frames)
            return f.Fail("/dts", "there are " + std::to_string(d->size()) + " frame lengths for " +
                                      std::to_string(frames) + " frames");
        for (size_t i = 0; i < d->size(); ++i) {
            float x = 0;
            if (!JsonToFloat((*d)[i], x) || !(x >= 0 && x <= kMaxFrameLength))
                return f.Fail("/dts/" + std::to_string(i), "a frame length from 0 to " + ShortJson(kMaxFrameLength) +
                                                               " s is expected, not " + ShortJson((*d)[i]));
            dts.push_back(x);
        }
    }
    // Each list's frames rise and lie within the run.
    auto frameOf = [&](const Json& x, const std::string& at, long long last, long long& out) {
        if (!f.Object(x, at, "an entry")) return false;
        long long hi = frames > 0 ? frames - 1 : 0;
        if (!f.Whole(x, at, "frame", 0, hi, out)) return false;
        if (frames == 0 || out < last)
            return f.Fail(at + "/frame", "frame " + std::to_string(out) +
                                             " comes before the frame of the entry above it"
                                             " or after the run's last frame");
        return true;
    };
    auto list = [&](const char* key, const Json*& out) {
        out = Fields::Member(j, key);
        return !out || f.List(*out, std::string("/") + key, std::string("\"") + key + "\"");
    };
    const Json *in = nullptr, *uiList = nullptr, *poseList = nullptr;
    if (!list("inputs", in) || !list("ui", uiList) || !list("poses", poseList)) return false;
    long long last = 0;
    for (size_t i = 0; in && i < in->size(); ++i) {
        const Json& x = (*in)[i];
        std::string at = "/inputs/" + std::to_string(i);
        InputChange c;
        if (!frameOf(x, at, last, c.frame)) return false;
        const Json* state = Fields::Member(x, "state");
        if (!state) return f.Fail(at, "\"state\" is missing");
        if (!SnapshotFromJson(f, *state, at + "/state", c.state)) return false;
        last = c.frame;
        inputs.push_back(std::move(c));
    }
    last = 0;
    for (size_t i = 0; uiList && i < uiList->size(); ++i) {
        const Json& x = (*uiList)[i];
        std::string at = "/ui/" + std::to_string(i);
        UiEvent e;
        if (!frameOf(x, at, last, e.frame)) return false;
        std::string kind;
        if (!f.Text(x, at, "kind", kind)) return false;
        int k = 0;
        while (k < 7 && kind != kUiKinds[k]) ++k;
        if (k == 7) return f.Fail(at + "/kind", "an unknown UI event kind " + ShortJson(kind));
        e.kind = static_cast<UiEvent::Kind>(k);
        if (e.kind == UiEvent::Kind::Press || e.kind == UiEvent::Kind::Release || e.kind == UiEvent::Kind::Click) {
            if (!f.Text(x, at, "path", e.path)) return false;
        } else {
            float p[2];
            if (!f.Int(x, at, "pointer", -1, kMaxPointer, e.pointer) || !f.Floats(x, at, "at", 2, p, kMaxScreen))
                return false;
            e.at = {p[0], p[1]};
        }
        last = e.frame;
        ui.push_back(std::move(e));
    }
    last = 0;
    for (size_t i = 0; poseList && i < poseList->size(); ++i) {
        const Json& x = (*poseList)[i];
        std::string at = "/poses/" + std::to_string(i);
        Pose p;
        if (!frameOf(x, at, last, p.frame) || !f.Digits(x, at, "world", p.world)) return false;
        if (Fields::Member(x, "position")) {
            float pos[3], rot[4];
            if (!f.Floats(x, at, "position", 3, pos, kMaxWorld) || !f.Floats(x, at, "rotation", 4, rot, 2.0f))
                return false;
            p.position = {pos[0], pos[1], pos[2]};
            p.rotation = eng::Quat(rot[0], rot[1], rot[2], rot[3]);
            p.hasCar = true;
        }
        last = p.frame;
        poses.push_back(p);
    }
    const Json* saveJson = Fields::Member(j, "save");
    if (!saveJson) return f.Fail("", "the save's state at the start is missing");
    std::string saveError;
    if (!SaveFromJson(saveJson->dump(), "its save", save, &saveError))
        return f.Fail("/save", "the save's state at the start is damaged: " + saveError);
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
        // Someone else's script: it may drive the game, not write files on this machine.
        if (hooks->confineWrites) script->RefuseWrites();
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

namespace {

// The replay's own folder: made fresh by mkdtemp, so nothing planted under a guessable name is
// used, and removed on every way out. The names are fixed before the run, so the signal handler
// only unlinks them (async-signal-safe) and then dies of the signal as it would have.
class ReplayFolder {
   public:
    ~ReplayFolder() { Remove(); }

    bool Make(std::string* error) {
        std::error_code ec;
        std::string base = std::filesystem::temp_directory_path(ec).string();
        if (ec) base = "/tmp";
        std::string pattern = base + "/carshop-replay-XXXXXX";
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
    text = std::string();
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
