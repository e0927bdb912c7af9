/*
 * Turns a Replay into JSON text and back. ToJson gathers the run's fields, input changes, UI
 * events, poses and save into one document and prints it in short lines. FromJson parses the text,
 * then reads it through a Fields object that checks presence, type and range and puts the place of
 * a fault into the caller's error. The order of reading matters: format and version come first,
 * and the frame count is read before the lists whose frame numbers are held against it. The first
 * fault ends the reading.
 */
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/JsonText.h"
#include "app/Replay.h"
#include "app/SaveTool.h"
#include "engine/data/Json.h"

// A replay's file: written by the recorder, read back with every field checked. Apart from the
// rest of the replay code so the reader can be fuzzed without the game around it.

namespace carshop {

namespace {

// Must stay in the order of Replay::UiEvent::Kind: ToJson indexes this table with the enumerator
// and FromJson casts the index it found back. "press" at index 4 is Kind::Press. A new kind also
// needs the count 7 in FromJson's search raised.
const char* const kUiKinds[] = {"down", "move", "up", "screen", "press", "release", "click"};

Json Vec2Json(eng::Vec2 v) { return Json::array({v.x, v.y}); }
Json Vec3Json(eng::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Leaves out empty lists and a false accelerometer flag to keep the entries short;
// SnapshotFromJson gives those their empty defaults. Tilt, mouse and buttons are written even when
// zero, because the reader refuses a state without them.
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
    // The phase is stored as the enumerator's number, and the reader accepts 0 to 3. Renumbering
    // the enumerators would change what existing recordings mean.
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
    // Keeps references to the text and the label, so both must outlive this object, and `error`
    // must point to a string because Fail writes through it unchecked.
    Fields(const std::string& text, const std::string& label, std::string* error)
        : text(text), label(label), error(error) {}

    // `at` is a path into the document such as "/inputs/3/frame", with list positions counted from
    // 0, and "" for the document itself. It returns false so that a check can end with `return
    // f.Fail(...)`.
    bool Fail(const std::string& at, const std::string& what) {
        *error = eng::JsonWhere(text, label, at) + ": " + what;
        return false;
    }

    // The pointer leads into the document and lasts as long as the document does. A member whose
    // value is null still counts as present, so it goes on to the caller's type check and fails
    // there, even when the member is optional.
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
        // A value above INT64_MAX would turn negative when read as long long: 18446744073709551615
        // would become -1 and pass as a UI pointer, whose range starts at -1.
        if (whole && v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) whole = false;
        if (!whole || v->get<long long>() < lo || v->get<long long>() > hi)
            return Fail(here, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                                  " to " + std::to_string(hi) + ", not " + ShortJson(*v));
        out = v->get<long long>();
        return true;
    }
    bool Int(const Json& object, const std::string& at, const char* key, int lo, int hi, int& out,
             bool optional = false) {
        // Starts from the caller's value, so an optional member that is absent leaves `out` as it
        // was.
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

    // An absent member is no fault and keeps the caller's default: true for "headless", false for
    // "accelerometer", which the writer puts down just when it is set.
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
        // from_chars takes no leading space or sign for an unsigned number and reports overflow
        // through `ec`. The end pointer catches what follows the digits: "12x" parses as 12 but
        // stops at the x, so it is refused.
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
        // The limit test is written as !(x <= limit) because a comparison with NaN is false, so a
        // NaN fails too. On a fault the numbers before it have already been written to `out`.
        for (size_t i = 0; i < n; ++i)
            if (!JsonToFloat((*v)[i], out[i]) || !(std::fabs(out[i]) <= limit))
                return Fail(here + "/" + std::to_string(i), "a number from " + ShortJson(-limit) + " to " +
                                                                ShortJson(limit) + " is expected, not " +
                                                                ShortJson((*v)[i]));
        return true;
    }

    // An absent list means no names, matching SnapshotJson, which skips empty ones. Names are
    // appended to `out`, so it has to start empty.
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
// Upper bound, 1048576, for touch ids and UI pointer numbers. Touch ids start at 0, UI pointers at
// -1.
constexpr int kMaxPointer = 1 << 20;

// `s` must be freshly made, because names, axes and touches are appended to it. `at` is the path
// of this state in the document, extended for each part so that a fault points at the exact value.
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
    // The tests run from left to right: the list and its length are settled before the three
    // elements are indexed, since indexing a constant JSON list past its end is undefined.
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
            // The cast relies on the range check above, which let through nothing but 0 to 3.
            touch.phase = static_cast<eng::Touch::Phase>(phase);
            s.touches.push_back(touch);
        }
    }
    return true;
}

}  // namespace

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
    // The script and its label are written together or not at all. The reader takes both as
    // optional and an absent script as none having run.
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
        // Control events carry the path of the control, pointer events the pointer number and the
        // point. FromJson splits the kinds by the same test, so the two must change together.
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
        // There is no separate flag for the car: the reader sets hasCar when it finds "position".
        // The rotation goes out as x, y, z, w, the order in which FromJson hands it to the
        // quaternion.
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
    // SaveToJson returns text, so it is parsed again to sit in the document as a list and not as
    // one long quoted string.
    ParseJsonText(SaveToJson(save), "save", saveJson, &err);
    j["save"] = saveJson;
    // One line per key, and per entry of the long lists: small, and still readable in a diff.
    std::string out = "{\n";
    bool first = true;
    for (auto& [key, value] : j.items()) {
        out += first ? "" : ",\n";
        first = false;
        out += Json(key).dump() + ": ";
        // A list of objects is spread over several lines. A list of numbers such as "dts" and an
        // empty list go out on one line through the branch below. The line breaks fall between
        // JSON tokens, so the text still parses as the same document.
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

// Call it on a fresh Replay: the lists are appended to and not cleared, and absent optional
// members keep their old values. After a false return the fields read up to the fault stay filled
// in, so the object is not to be used.
bool Replay::FromJson(const std::string& text, const std::string& label, std::string* error) {
    Json j;
    if (!ParseJsonText(text, label, j, error)) {
        *error += " (the replay is damaged or cut short)";
        return false;
    }
    Fields f(text, label, error);
    // Tested before the other members, so that some other JSON file is called "not a replay"
    // instead of being blamed for a missing field.
    if (!j.is_object() || !Fields::Member(j, "format") || !j["format"].is_string() ||
        j["format"].get<std::string>() != "carshop replay")
        return f.Fail("", "this is not a replay");
    int version = 0;
    if (!f.Int(j, "", "version", 0, INT32_MAX, version)) return false;
    // Comes before the remaining fields, which another format may hold in other shapes.
    if (version != kFormat)
        return f.Fail("/version",
                      "a replay of another format (this game reads format " + std::to_string(kFormat) + ")");
    // These must be read before what follows: the length of "dts" and the frame numbers in the
    // three lists are checked against `frames`.
    if (!f.Text(j, "", "build", build) || !f.Text(j, "", "scene", scene) || !f.Digits(j, "", "seed", seed) ||
        !f.Text(j, "", "language", language) || !f.Bool(j, "", "headless", headless) ||
        !f.Whole(j, "", "frames", 0, kMaxFrames, frames) || !f.Text(j, "", "script", script, true) ||
        !f.Text(j, "", "scriptLabel", scriptLabel, true))
        return false;
    if (const Json* d = Fields::Member(j, "dts")) {
        if (!f.List(*d, "/dts", "\"dts\"")) return false;
        // One length for each frame, or no "dts" at all: 600 frames with 599 lengths are refused.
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
        // With 600 frames the numbers 0 to 599 are allowed. With no frames the bound is held at 0
        // so that the range in the message makes sense, and the next test then refuses the entry
        // anyway.
        long long hi = frames > 0 ? frames - 1 : 0;
        if (!f.Whole(x, at, "frame", 0, hi, out)) return false;
        // Equal frames pass, since several UI events can fall in one frame and keep their order in
        // the list.
        if (frames == 0 || out < last)
            return f.Fail(at + "/frame", "frame " + std::to_string(out) +
                                             " comes before the frame of the entry above it"
                                             " or after the run's last frame");
        return true;
    };
    auto list = [&](const char* key, const Json*& out) {
        // An absent list gives a null pointer and passes; the loops below test the pointer and
        // then run zero times.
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
    // Each list starts from frame 0 again, as the order is kept within a list and not between
    // them.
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
        // The search stops at 7 when no name matched, so `k` is a valid enumerator after this
        // line.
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
        // Once "position" is there "rotation" is required, so a pose with half a car is refused.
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
    // SaveFromJson reads text, hence the dump. Its own message counts entries within the save, so
    // it is wrapped in a fault that points at "/save" in the replay.
    if (!SaveFromJson(saveJson->dump(), "its save", save, &saveError))
        return f.Fail("/save", "the save's state at the start is damaged: " + saveError);
    return true;
}

}  // namespace carshop
