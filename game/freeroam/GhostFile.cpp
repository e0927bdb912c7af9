// The ghost file's text, apart from the game so that the fuzzer reads it as the game does.
#include <algorithm>
#include <cstdint>

#include "engine/data/Json.h"
#include "game/freeroam/Ghost.h"

namespace {
// A run is written as one line of JSON, read back with its values checked, and sampled at a given
// moment for playback. FromJson passes the parsed document through GhostFields, whose Fail writes
// the error and returns false, so a failed check can be returned directly. The values gather in a
// local GhostRun that replaces the object only at the end, so a failed read leaves the old
// contents untouched. At relies on the time order that FromJson enforces. The number here is both
// written and demanded, so raising it makes stored files unreadable unless FromJson also accepts
// the old one.
constexpr int kFormat = 1;
}  // namespace

// A pose becomes a flat list of eight numbers: time, position x y z, rotation x y z w. FromJson
// reads them by index, so the order must change in both places or in neither.
std::string GhostRun::ToJson() const {
    nlohmann::json j;
    j["format"] = "carshop ghost";
    j["version"] = kFormat;
    j["time"] = time;
    j["checkpoints"] = checkpointTimes;
    // Created as an array, so a run without poses writes [] and not null.
    nlohmann::json poses_ = nlohmann::json::array();
    for (const Pose& p : poses)
        poses_.push_back(
            {p.t, p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w});
    j["poses"] = poses_;
    // JSON cannot hold NaN or infinity: the library writes null for them, and FromJson then
    // refuses the file because null is not a number.
    nlohmann::json route_ = nlohmann::json::array();
    for (const eng::Vec3& p : route) route_.push_back({p.x, p.y, p.z});
    j["route"] = route_;
    return j.dump() + "\n";
}

namespace {

// A run is a minute or two; anything beyond a day, or a car farther out than any world, is damage.
constexpr double kMaxSeconds = 86400;
constexpr double kMaxCoordinate = 1e5;
// Limits the route as well as the checkpoint times; the list of poses has no such limit.
constexpr size_t kMaxCheckpoints = 10000;

// Reads a ghost's fields with their types and ranges checked; a fault names the file, the line
// and the column of the value, so a damaged ghost is one clear line, never an exception.
class GhostFields {
   public:
    GhostFields(const std::string& text, const std::string& label, std::string* error)
        : text(text), label(label), error(error) {}

    // The place is a path into the document, such as "/poses/3/0"; an empty one stands for the
    // document as a whole. The error pointer is written without a test, so it must not be null.
    bool Fail(const std::string& at, const std::string& what) {
        *error = eng::JsonWhere(text, label, at) + ": " + what;
        return false;
    }
    // The result points into the parsed document and is valid only while that document lives
    // unchanged.
    static const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    // A number in [lo, hi], as a float.
    bool Number(const nlohmann::json& v, const std::string& at, const std::string& what, double lo, double hi,
                float& out) {
        // The range is tested on the double, before the value is narrowed: 1e300 is refused here
        // and never reaches the float cast. The negated form also refuses NaN, for which both
        // comparisons are false.
        if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
            return Fail(at, what + " must be a number from " + eng::JsonSnippet(nlohmann::json(lo)) + " to " +
                                eng::JsonSnippet(nlohmann::json(hi)) + ", not " + eng::JsonSnippet(v));
        out = static_cast<float>(v.get<double>());
        return true;
    }
    // A missing member has no position of its own, so the fault is reported against the whole
    // document.
    const nlohmann::json* Need(const nlohmann::json& object, const char* key) {
        const nlohmann::json* v = Member(object, key);
        if (!v) Fail("", std::string("\"") + key + "\" is missing");
        return v;
    }

   private:
    // References, not copies: the checker must not outlive the text and label given to FromJson.
    const std::string& text;
    const std::string& label;
    std::string* error;
};

}  // namespace

// The format is checked before the version and the version before the fields, so a foreign file is
// reported as foreign and not as a ghost with a missing time.
bool GhostRun::FromJson(const std::string& text, const std::string& label, std::string* error) {
    nlohmann::json j;
    if (!eng::ParseJson(text, label, j, error)) return false;
    GhostFields f(text, label, error);
    if (!j.is_object()) return f.Fail("", "a ghost must be an object {...}, not " + eng::JsonSnippet(j));
    const nlohmann::json* format = GhostFields::Member(j, "format");
    if (!format || !format->is_string() || format->get_ref<const std::string&>() != "carshop ghost")
        return f.Fail(format ? "/format" : "", "not a ghost of this game: \"format\" must be \"carshop ghost\"");
    const nlohmann::json* version = GhostFields::Member(j, "version");
    // The parser keeps non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type without wrapping. A version written as 1.0 is a float and is
    // refused.
    const bool one = version && version->is_number_integer() &&
                     (version->is_number_unsigned() ? version->get<uint64_t>() == uint64_t(kFormat)
                                                    : version->get<int64_t>() == kFormat);
    if (!one)
        return f.Fail(version ? "/version" : "", "\"version\" must be " + std::to_string(kFormat) +
                                                     (version ? ", not " + eng::JsonSnippet(*version) : ""));
    GhostRun r;
    const nlohmann::json* time = f.Need(j, "time");
    if (!time || !f.Number(*time, "/time", "\"time\"", 0, kMaxSeconds, r.time)) return false;
    // Number lets 0 through, and a tiny value such as 1e-60 passes its range check but becomes 0
    // as a float; both are caught here.
    if (!(r.time > 0)) return f.Fail("/time", "\"time\" must be more than 0");
    const nlohmann::json* checkpoints = f.Need(j, "checkpoints");
    if (!checkpoints) return false;
    if (!checkpoints->is_array() || checkpoints->size() > kMaxCheckpoints)
        return f.Fail("/checkpoints", "\"checkpoints\" must be a list of at most " + std::to_string(kMaxCheckpoints) +
                                          " times, not " + eng::JsonSnippet(*checkpoints));
    // An empty list is accepted: a run may end before its first checkpoint. The order of the times
    // is not checked.
    for (size_t i = 0; i < checkpoints->size(); ++i) {
        float t = 0;
        if (!f.Number((*checkpoints)[i], "/checkpoints/" + std::to_string(i), "a checkpoint time", 0, kMaxSeconds, t))
            return false;
        r.checkpointTimes.push_back(t);
    }
    const nlohmann::json* poses = f.Need(j, "poses");
    if (!poses) return false;
    // At least one pose is demanded, so a run that was read has a place to start from.
    if (!poses->is_array() || poses->empty())
        return f.Fail("/poses", "\"poses\" must be a list of poses, not " + eng::JsonSnippet(*poses));
    r.poses.reserve(poses->size());
    for (size_t i = 0; i < poses->size(); ++i) {
        const std::string at = "/poses/" + std::to_string(i);
        const nlohmann::json& p = (*poses)[i];
        if (!p.is_array() || p.size() != 8)
            return f.Fail(at,
                          "a pose must be a list of 8 numbers (time, position, rotation), not " + eng::JsonSnippet(p));
        float v[8];
        if (!f.Number(p[0], at + "/0", "a pose's time", 0, kMaxSeconds, v[0])) return false;
        for (int k = 1; k < 4; ++k)
            if (!f.Number(p[k], at + "/" + std::to_string(k), "a position", -kMaxCoordinate, kMaxCoordinate, v[k]))
                return false;
        for (int k = 4; k < 8; ++k)
            if (!f.Number(p[k], at + "/" + std::to_string(k), "a rotation", -1.5, 1.5, v[k])) return false;
        eng::Quat q{v[4], v[5], v[6], v[7]};
        // This is the squared length, near 1 for a real rotation. (0, 0, 0, 1) gives 1 and passes;
        // four zeros give 0 and (1, 1, 0, 0) gives 2, and both fail although each component is
        // within its own range.
        const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (!(norm > 0.5f && norm < 1.5f)) return f.Fail(at + "/4", "a pose's rotation is not a rotation");
        // Playback looks poses up by time: they must come in order.
        if (!r.poses.empty() && v[0] < r.poses.back().t) return f.Fail(at + "/0", "the poses are out of time order");
        r.poses.push_back({v[0], {v[1], v[2], v[3]}, q});
    }
    // Older ghosts carry no route: they show on their own level's course only.
    if (const nlohmann::json* route = GhostFields::Member(j, "route")) {
        if (!route->is_array() || route->size() > kMaxCheckpoints)
            return f.Fail("/route", "\"route\" must be a list of at most " + std::to_string(kMaxCheckpoints) +
                                        " points, not " + eng::JsonSnippet(*route));
        for (size_t i = 0; i < route->size(); ++i) {
            const std::string at = "/route/" + std::to_string(i);
            const nlohmann::json& p = (*route)[i];
            if (!p.is_array() || p.size() != 3)
                return f.Fail(at, "a route point must be a list of 3 numbers, not " + eng::JsonSnippet(p));
            float v[3];
            for (int k = 0; k < 3; ++k)
                if (!f.Number(p[k], at + "/" + std::to_string(k), "a route point", -kMaxCoordinate, kMaxCoordinate,
                              v[k]))
                    return false;
            r.route.push_back({v[0], v[1], v[2]});
        }
    }
    *this = std::move(r);
    return true;
}

// Times outside the recording are held at its first or last pose, so playback past the end leaves
// the car standing there. Between two poses the position is blended linearly and the rotation
// spherically.
GhostRun::Pose GhostRun::At(float t) const {
    if (poses.empty()) return {};
    if (t <= poses.front().t) return poses.front();
    if (t >= poses.back().t) return poses.back();
    // Finds the first pose later than t. The two returns above ensure that such a pose exists and
    // has one before it, so both next and next - 1 can be read.
    auto next = std::upper_bound(poses.begin(), poses.end(), t, [](float v, const Pose& p) { return v < p.t; });
    const Pose& b = *next;
    const Pose& a = *(next - 1);
    // With poses at 0.10 and 0.15 and t at 0.12, k is 0.02 / 0.05 = 0.4. Poses may share a time,
    // and the test keeps a zero step from being divided by.
    const float k = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
    return {t, eng::Lerp(a.position, b.position, k), eng::Quat::Slerp(a.rotation, b.rotation, k)};
}
