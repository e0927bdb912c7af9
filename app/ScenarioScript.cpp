/*
 * Reads a JSON list of steps and plays them against a running world. Parse turns each entry into a
 * closure and refuses the whole script at the first entry that does not fit, so wrong spellings
 * and types show before the game moves. What depends on the world, such as finding an object,
 * waits until the step runs. Run calls the closures in order, and steps that take time advance the
 * game through the host's frame function. A failing step leaves its reason in its RunContext, from
 * which Run builds the message. Error lines from the engine's log are gathered alongside for steps
 * to quote.
 */
#include "app/ScenarioScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/JsonText.h"
#include "app/ScriptTarget.h"
#include "app/ScriptValue.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"

namespace carshop {

using json = Json;

namespace {

// What a step leaves behind when it fails. Run prints the problem if there is one, then the
// expected and found pair if either of them is filled, so a step can give a plain reason, a
// comparison or both.
struct Failure {
    std::string problem;
    std::string expected;
    std::string found;
};

// Made anew by Run for each step, so a failure cannot carry over from an earlier one. The
// references belong to Run's caller and to the script.
struct RunContext {
    eng::World& world;
    const ScriptHost& host;
    // Grows while frames run, because the script's log sink appends to it. A step can compare the
    // size before and after an action to learn whether that action logged an error.
    const std::vector<std::string>& errorLines;
    size_t number;  // of the running step, from 1
    bool refuseWrites;
    Failure failure;

    // Returns false so that a step can end with `return c.Fail(...)`. It replaces whatever failure
    // was set before.
    bool Fail(std::string problem) {
        failure = {std::move(problem), "", ""};
        return false;
    }
    bool Mismatch(std::string expected, std::string found, std::string problem = "") {
        failure = {std::move(problem), std::move(expected), std::move(found)};
        return false;
    }
    // Ends early without a failure when the game quits; Run notices the quit after the step.
    void Frames(long long n) {
        for (long long i = 0; i < n && !world.quitRequested; ++i) host.frame();
    }
    void Seconds(double s) {
        // Real frame lengths add up in double, so 1.5 s at 1/60 s is exactly 90 frames.
        double elapsed = 0;
        while (elapsed + 1e-6 < s && !world.quitRequested) elapsed += host.frame();
    }
};

using StepFn = std::function<bool(RunContext&)>;

// ParseStep recognises a step by these names. A new verb needs an entry here and a branch in
// ParseStep, whose last line takes whatever is left for a screenshot.
const char* const kVerbs[] = {"wait", "frames", "click", "press",  "release",    "key",   "axis",
                              "call", "load",   "set",   "expect", "screenshot", "follow"};

std::string VerbList() {
    std::string s;
    for (const char* v : kVerbs) s += (s.empty() ? "" : ", ") + std::string(v);
    return s;
}

// The parsing counterpart of RunContext::Fail: stores the reason and returns false for the caller
// to pass on. `why` must not be null.
bool Bad(std::string* why, const std::string& msg) {
    *why = msg;
    return false;
}

// Every property of `j` is one of `keys` (a "comment" is always allowed).
bool OnlyKeys(const json& j, std::initializer_list<const char*> keys, const char* what, std::string* why) {
    // A misspelt property is refused instead of being silently ignored. A key that is absent
    // passes here, so its presence needs a check of its own.
    for (auto& [k, v] : j.items()) {
        if (k == "comment") continue;
        bool known = false;
        for (const char* key : keys) known = known || k == key;
        if (!known) {
            std::string list;
            for (const char* key : keys) list += (list.empty() ? "\"" : ", \"") + std::string(key) + "\"";
            return Bad(why, std::string(what) + " has no property \"" + k + "\" (it takes " + list + ")");
        }
    }
    return true;
}

// Exactly one of `keys` is present; its name goes to `which`.
bool OneOf(const json& j, std::initializer_list<const char*> keys, const char* what, std::string& which,
           std::string* why) {
    // Cleared first because the loop below uses a filled `which` as the sign that one key was
    // already found.
    which.clear();
    std::string list;
    for (const char* key : keys) list += (list.empty() ? "\"" : " or \"") + std::string(key) + "\"";
    for (const char* key : keys) {
        if (!j.contains(key)) continue;
        if (!which.empty())
            return Bad(
                why, std::string(what) + " takes one of " + list + ", not both \"" + which + "\" and \"" + key + "\"");
        which = key;
    }
    if (which.empty()) return Bad(why, std::string(what) + " needs " + list);
    return true;
}

// `out` is written on success alone, so callers can preset it with a default, or with -1 for "not
// given", a value this check cannot produce.
bool NonNegative(const json& j, const char* what, double& out, std::string* why) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0)
        return Bad(why, std::string(what) + " must be a number of 0 or more, not " + ShortJson(j));
    out = j.get<double>();
    return true;
}

bool Text(const json& j, const char* what, std::string& out, std::string* why) {
    if (!j.is_string() || j.get<std::string>().empty())
        return Bad(why, std::string(what) + " must be a text, not " + ShortJson(j));
    out = j.get<std::string>();
    return true;
}

// Takes whole numbers as JSON writes them, so 1.0 is refused. Unsigned values are compared as
// unsigned first: read as int64_t, 18446744073709551615 would turn into -1 and seem to fit.
bool IntValue(const json& j, const char* what, int& out, std::string* why) {
    if (!j.is_number_integer() ||
        (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) ||
        (!j.is_number_unsigned() &&
         (j.get<int64_t>() < std::numeric_limits<int>::min() || j.get<int64_t>() > std::numeric_limits<int>::max())))
        return Bad(why, std::string(what) + " must be a whole number that fits an int, not " + ShortJson(j));
    out = static_cast<int>(j.get<int64_t>());
    return true;
}

// Checks the wording of the target. Whether the object exists is asked when the step runs, since
// an earlier step may load the scene that holds it.
bool ParseTarget(const json& j, const char* verb, ScriptTarget& t, std::string* why) {
    std::string text;
    if (!Text(j, verb, text, why)) return false;
    return ScriptTarget::Parse(text, t, why);
}

// A target that names an object: a path, or a field that refers to an object or a component.
bool ParseObjectTarget(const json& j, const char* verb, ScriptTarget& t, std::string* why) {
    if (!ParseTarget(j, verb, t, why)) return false;
    if (!t.HasMember()) return true;
    const eng::FieldType* ft = nullptr;
    if (!t.CheckField(&ft, why)) return false;
    // CheckField can succeed and leave `ft` null. The field's kind is then not known while
    // parsing, and the target is let through.
    if (ft && ft->kind != eng::FieldKind::ObjectRef && ft->kind != eng::FieldKind::ComponentRef)
        return Bad(why, t.text + " does not refer to an object; name an object path or a field that refers to one");
    return true;
}

// ---- steps that drive the game ----

bool ParseWait(const json& j, StepFn& fn, std::string* why) {
    double s;
    if (!OnlyKeys(j, {"wait"}, "a wait step", why) || !NonNegative(j["wait"], "\"wait\" (seconds)", s, why))
        return false;
    // Steps capture by value because they run after the parsing function and its locals are gone.
    // The same holds for the closures below.
    fn = [s](RunContext& c) {
        c.Seconds(s);
        return true;
    };
    return true;
}

bool ParseFrames(const json& j, StepFn& fn, std::string* why) {
    if (!OnlyKeys(j, {"frames"}, "a frames step", why)) return false;
    const json& v = j["frames"];
    // The sign test also catches whole numbers too big for long long: 9223372036854775808 is read
    // as a negative value and refused.
    if (!v.is_number_integer() || v.get<long long>() < 0)
        return Bad(why, "\"frames\" must be a whole number of 0 or more, not " + ShortJson(v));
    long long n = v.get<long long>();
    fn = [n](RunContext& c) {
        c.Frames(n);
        return true;
    };
    return true;
}

// A pointer step aims at the centre of the target's rectangle, or at "at": [x, y], pixels of
// the 1280 x 720 reference screen from its top-left corner, and is hit-tested like the player's.
bool ParsePointer(const json& j, const std::string& verb, StepFn& fn, std::string* why) {
    ScriptTarget t;
    bool canAim = verb != "release";
    // For "release" the second name merely repeats the first, so "at" is refused there. Indexing
    // j[verb] is sound because ParseStep found that key in the step.
    if (!OnlyKeys(j, {verb.c_str(), canAim ? "at" : verb.c_str()}, ("a " + verb + " step").c_str(), why) ||
        !ParseObjectTarget(j[verb], verb.c_str(), t, why))
        return false;
    std::optional<eng::Vec2> at;
    if (j.contains("at")) {
        const json& a = j["at"];
        if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
            return Bad(why, "\"at\" must be a screen point [x, y], not " + ShortJson(a));
        at = eng::Vec2(a[0].get<float>(), a[1].get<float>());
    }
    fn = [t, verb, at](RunContext& c) {
        std::string problem;
        eng::Object* o = nullptr;
        // Looked up when the step runs, not when the script is read, so the target may be created
        // by an earlier step.
        if (!t.ResolveObject(c.world, o, nullptr, &problem)) return c.Fail(problem);
        auto& ui = eng::UISystem::Ensure(c.world);
        std::optional<eng::Vec2> point;
        // Scales from the reference screen to the real one: [640, 360] on a 1920 x 1080 screen
        // becomes 640 * 1920 / 1280 = 960 and 360 * 1080 / 720 = 540. Without "at" the point stays
        // empty and the UI chooses where to aim.
        if (at) {
            eng::Vec2 screen = ui.ScreenSize();
            point = eng::Vec2(at->x * screen.x / eng::UISystem::DefaultScreenWidth,
                              at->y * screen.y / eng::UISystem::DefaultScreenHeight);
        }
        // Remembered so that an error logged during this very action is quoted as the reason, and
        // not an older line.
        size_t before = c.errorLines.size();
        bool taken = verb == "click" ? ui.Click(o, point) : verb == "press" ? ui.Press(o, point) : ui.Release(o);
        if (!taken) {
            std::string reason = c.errorLines.size() > before ? c.errorLines.back() : "the UI refused it";
            return c.Fail(reason);
        }
        return true;
    };
    return true;
}

bool ParseKey(const json& j, StepFn& fn, std::string* why) {
    std::string key, mode;
    if (!OnlyKeys(j, {"key", "hold", "down"}, "a key step", why) || !Text(j["key"], "\"key\"", key, why) ||
        !OneOf(j, {"hold", "down"}, "a key step", mode, why))
        return false;
    // The game asks for "up", "left shift": a capital letter would hold a key nobody reads.
    for (char ch : key)
        if (ch >= 'A' && ch <= 'Z')
            return Bad(why, "key names are lower case (\"up\", \"left shift\"), not \"" + key + "\"");
    // A key nobody can press would hold nothing and pass silently.
    if (!eng::SdlInput::KeyNames().count(key))
        return Bad(why, "no key or button is called \"" + key +
                            "\" (names such as \"up\", \"space\", \"left shift\", \"f1\", \"gamepad a\")");
    if (mode == "down") {
        if (!j["down"].is_boolean()) return Bad(why, "\"down\" must be true or false");
        bool down = j["down"].get<bool>();
        // Sets the key and returns without running a frame. The key keeps that state through the
        // following steps until another one changes it.
        fn = [key, down](RunContext&) {
            eng::Input::SetKey(key, down);
            return true;
        };
        return true;
    }
    double hold;
    if (!NonNegative(j["hold"], "\"hold\" (seconds)", hold, why)) return false;
    // Press, run the frames, let go. Seconds returns early when the game quits, so the key is
    // released in that case too.
    fn = [key, hold](RunContext& c) {
        eng::Input::SetKey(key, true);
        c.Seconds(hold);
        eng::Input::SetKey(key, false);
        return true;
    };
    return true;
}

bool ParseAxis(const json& j, StepFn& fn, std::string* why) {
    std::string axis;
    if (!OnlyKeys(j, {"axis", "value", "hold"}, "an axis step", why) || !Text(j["axis"], "\"axis\"", axis, why))
        return false;
    // The backend's axes, and "Jump", which the race's car control reads.
    if (axis != "Jump" && axis != "Mouse ScrollWheel" && !eng::SdlInput::AxisNames().count(axis)) {
        std::string names;
        for (auto& a : eng::SdlInput::AxisNames()) names += (names.empty() ? "\"" : ", \"") + a + "\"";
        return Bad(why,
                   "no axis is called \"" + axis + "\" (the axes: " + names + ", \"Mouse ScrollWheel\", \"Jump\")");
    }
    if (!j.contains("value") || !j["value"].is_number() || std::fabs(j["value"].get<double>()) > 1)
        return Bad(why, "an axis step needs a \"value\" from -1 to 1");
    float value = j["value"].get<float>();
    double hold = -1;  // without a hold the axis keeps its value
    if (j.contains("hold") && !NonNegative(j["hold"], "\"hold\" (seconds)", hold, why)) return false;
    fn = [axis, value, hold](RunContext& c) {
        eng::Input::SetAxis(axis, value);
        // -1 means that no hold was given and the axis stays where it was put. A given hold, even
        // 0, ends with the axis back at 0.
        if (hold >= 0) {
            c.Seconds(hold);
            eng::Input::SetAxis(axis, 0);
        }
        return true;
    };
    return true;
}

bool LabelText(eng::Object* o, eng::Component* preferred, std::string& text, std::string* why);

// A field to watch and the value that ends a wait: {"field": TARGET, "equals": V}.
struct FieldCondition {
    ScriptTarget target;
    json equals;
    // The step owns this copy of the field's type. It is shared because the condition is captured
    // in a std::function, which must be copyable. Null when the type was not known while parsing.
    std::shared_ptr<eng::FieldType> hint;

    bool Parse(const json& b, const char* what, std::string* why) {
        const eng::FieldType* ft = nullptr;
        if (!b.is_object()) return Bad(why, std::string(what) + " takes {\"field\": TARGET, \"equals\": V}");
        if (!OnlyKeys(b, {"field", "equals"}, what, why) || !ParseTarget(b["field"], "\"field\"", target, why) ||
            !target.CheckField(&ft, why))
            return false;
        if (!b.contains("equals")) return Bad(why, std::string(what) + " needs \"equals\"");
        equals = b["equals"];
        eng::Value probe;
        // A trial conversion without a world, to report a value that does not fit while the script
        // is read. Holds converts again with the world, which references need.
        if (!ScriptValueFromJson(equals, ft, nullptr, probe, why)) return Bad(why, "\"equals\": " + *why);
        hint = ft ? std::make_shared<eng::FieldType>(*ft) : nullptr;
        return true;
    }
    // Whether the field holds the value now; false with `problem` set when it cannot be read.
    bool Holds(eng::World& world, std::string& problem) const {
        // False with `problem` still empty means just "not yet", and ParseFollow relies on that
        // difference to keep waiting. The expected value is converted anew on each call, so a
        // reference is looked up in the world as it is now.
        eng::Value found, expected;
        if (!target.ReadField(world, found, &problem)) return false;
        if (!ScriptValueFromJson(equals, hint.get(), &world, expected, &problem)) return false;
        return ScriptValueMatches(found, expected, DefaultTolerance(expected));
    }
};

// The number a label shows ("57", "57 km/h"), or a negative when it shows none.
float LabelNumber(eng::Object* o) {
    std::string text, ignored;
    // A hidden or destroyed label counts as showing nothing, so its old text is not taken for a
    // current reading.
    if (!o || !o->ActiveInHierarchy() || !LabelText(o, nullptr, text, &ignored)) return -1;
    // Reading starts at the first digit and stops where the number ends: "57 km/h" gives 57, and
    // so does "Speed 57". A minus sign in front is passed over, so a negative result can mean
    // nothing but "no number".
    const size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1.0f : std::strtof(text.c_str() + at, nullptr);
}

// Drives after a pointer on the screen (a widget whose picture points right when unturned, turned
// on the screen toward where to go), as a player steers by it with the arrow keys:
//   {"follow": "/UIRoot/GamePlay/WaypointGuide/Pointer", "within": 120,
//    "speedometer": "/UIRoot/GamePlay/Speedometer/SpeedLabel",
//    "until": {"field": "MapScreen.hasWaypoint", "equals": false}, "cruise": 60,
//    "dismiss": ["/UIRoot/SpeedCaptured/CloseCaptured"]}
bool ParseFollow(const json& j, StepFn& fn, std::string* why) {
    ScriptTarget t, gauge;
    double within = 0, cruise = 60;
    // `why` is empty on entry and the checks in this chain fill it when they fail. If it is still
    // empty afterwards, the one silent test failed: "within" is absent.
    if (!OnlyKeys(j, {"follow", "within", "speedometer", "until", "cruise", "dismiss"}, "a follow step", why) ||
        !ParseObjectTarget(j["follow"], "\"follow\"", t, why) || !j.contains("within") ||
        !NonNegative(j["within"], "\"within\" (seconds)", within, why))
        return !why->empty() ? false : Bad(why, "a follow step needs \"within\": the seconds it may take");
    if (!j.contains("speedometer"))
        return Bad(why, "a follow step needs \"speedometer\": the label that shows the speed");
    if (!ParseObjectTarget(j["speedometer"], "\"speedometer\"", gauge, why)) return false;
    std::optional<FieldCondition> until;
    if (j.contains("until") && !until.emplace().Parse(j["until"], "a follow step's \"until\"", why)) return false;
    // The same use of an empty `why`: NonNegative explains its own refusal, while a cruise below
    // 20 leaves it empty. The floor also keeps the corner speed clamp below valid, whose lower
    // bound of 16 must not exceed the cruise speed.
    if (j.contains("cruise") && (!NonNegative(j["cruise"], "\"cruise\" (km/h)", cruise, why) || cruise < 20))
        return !why->empty() ? false : Bad(why, "\"cruise\" must be 20 km/h or more");
    std::vector<ScriptTarget> dismiss;
    if (j.contains("dismiss")) {
        if (!j["dismiss"].is_array()) return Bad(why, "\"dismiss\" must be a list of buttons");
        for (const json& d : j["dismiss"])
            if (!ParseObjectTarget(d, "\"dismiss\"", dismiss.emplace_back(), why)) return false;
    }
    if (!dismiss.empty() && !until)
        return Bad(why, "\"dismiss\" needs an \"until\": without one a hidden pointer ends the step");
    fn = [t, gauge, within, until, cruise, dismiss](RunContext& c) {
        std::string problem;
        eng::Object* o = nullptr;
        if (!t.ResolveObject(c.world, o, nullptr, &problem)) return c.Fail(problem);
        // Held through a Ref and asked for again on each pass, because the frames run in between
        // can destroy the widget. A null answer is handled in the loop.
        eng::Ref<eng::Object> pointer = o;
        if (!gauge.ResolveObject(c.world, o, nullptr, &problem)) return c.Fail(problem);
        eng::Ref<eng::Object> speedometer = o;
        // Sets the four arrow keys together, so no key stays down from the previous choice. A
        // choice made after a frame takes effect in the next one.
        auto keys = [](bool left, bool right, bool up, bool down) {
            eng::Input::SetKey("left", left);
            eng::Input::SetKey("right", right);
            eng::Input::SetKey("up", up);
            eng::Input::SetKey("down", down);
        };
        // Times in seconds. `elapsed` and `hidden` are totals for the step. The others restart:
        // `slowFor`, `behindFor` and `shownFor` when their condition stops holding, and `phase`
        // when the kind of move changes.
        double elapsed = 0, slowFor = 0, behindFor = 0, hidden = 0, shownFor = 0, phase = 0;
        int backOffs = 0, turns = 0, dismissed = 0;
        // Ahead goes to Stopping when the way lies behind and from there to Backing, or straight
        // to Backing when the car is stuck. Backing leads back to Ahead.
        enum class Move { Ahead, Stopping, Backing } move = Move::Ahead;
        bool turning = false;  // backing round to face the way, rather than off something in front
        long long frame = 0;
        float bend = 0;
        float history[12] = {};  // the pointer's lean over the last frames, for how fast a bend comes
        bool ended = false;
        while (elapsed + 1e-6 < within && !c.world.quitRequested) {
            // Asked before looking at the pointer, so a goal that is reached in the frame in which
            // the pointer also vanishes counts as reached.
            if (until) {
                if (until->Holds(c.world, problem)) {
                    ended = true;
                    break;
                }
                if (!problem.empty()) {
                    keys(false, false, false, false);
                    return c.Fail(problem);
                }
            }
            eng::Object* p = pointer.Get();
            if (!p || !p->ActiveInHierarchy()) {
                // Without an end to wait for, the pointer going is the end; with one, a hidden HUD
                // (a camera's capture, a message) is waited out with the keys let go.
                if (!until || !p) {
                    // Without "until" a vanished pointer is success. With one, this is reached
                    // when the pointer object is destroyed, and the step then fails as not ended.
                    ended = !until;
                    break;
                }
                keys(false, false, false, false);
                const double dt = c.host.frame();
                // Hidden time counts toward "within" as well, so a HUD that stays away still ends
                // the step.
                elapsed += dt;
                hidden += dt;
                // A panel over the HUD that waits for a button (a camera's photo) is closed as a
                // player would, once it has had a second to show.
                eng::Object* button = nullptr;
                for (const ScriptTarget& d : dismiss) {
                    eng::Object* b = nullptr;
                    std::string ignored;
                    // The loop does not stop at a match: if several of the listed buttons show at
                    // once, the last in the list is clicked first. A button that cannot be found
                    // is simply not showing.
                    if (d.ResolveObject(c.world, b, nullptr, &ignored) && b->ActiveInHierarchy()) button = b;
                }
                shownFor = button ? shownFor + dt : 0;
                if (button && shownFor > 1) {
                    size_t before = c.errorLines.size();
                    if (!eng::UISystem::Ensure(c.world).Click(button, std::nullopt))
                        return c.Fail(c.errorLines.size() > before ? c.errorLines.back()
                                                                   : "the UI refused a click on " + button->Path());
                    ++dismissed;
                    // Restarts the wait, so a button that stays up, or the next one, gets its own
                    // second before another click.
                    shownFor = 0;
                }
                continue;
            }
            // Unturned it points right, so upright (90 degrees) is straight on; left turns are positive.
            const float off = std::remainder(p->LocalEulerAngles().z - 90.0f, 360.0f), a = std::fabs(off);
            // Runs the frame. The lean above was read before it and the speed below is read after
            // it. `p` must not be used past this point, as the frame may have destroyed the
            // object.
            const float dt = static_cast<float>(c.host.frame());
            elapsed += dt;
            ++frame;
            // Filled with the first lean so the early frames show no false growth. Against zeros,
            // a lean of 60 would look like 60 / 0.2 s = 300 degrees a second at 1/60 s a frame.
            if (frame == 1) std::fill(std::begin(history), std::end(history), a);
            // The slot still holds the lean of 12 frames ago and is overwritten on the next line,
            // so the order matters. From 10 to 16 degrees at 1/60 s a frame is 6 / 0.2 s = 30
            // degrees a second. A shrinking lean counts as 0, and the floor on dt prevents a
            // division by zero.
            const float rise = std::max(0.0f, a - history[frame % 12]) / (12 * std::max(dt, 1e-3f));
            history[frame % 12] = a;
            const float v = LabelNumber(speedometer.Get());
            if (v < 0) {
                // No speed shown (a frame between two labels' texts): hold the keys as they are.
                continue;
            }
            phase += dt;
            if (move == Move::Backing) {
                // Back with the wheel the other way, so the nose swings toward the way: until it has
                // come round (a turn), the time is up, or something behind has stopped the car.
                keys(off<0, off> 0, false, v < 12);
                // A turn ends once the lean is under 50 degrees, or after 3 s; backing off an
                // obstacle ends after 1.6 s. Both end after 1.2 s if the speed has fallen below 1.
                // The clocks are cleared so the next drive ahead starts fresh.
                if ((turning && a < 50) || phase > (turning ? 3.0 : 1.6) || (phase > 1.2 && v < 1)) {
                    move = Move::Ahead;
                    phase = slowFor = 0;
                }
                continue;
            }
            if (move == Move::Stopping) {
                // Still rolling forward, so the wheel is turned toward the way, and "down" is held
                // as a brake until the speed is 3 or less. From then on Backing takes over with
                // the wheel reversed.
                keys(off > 0, off<0, false, v> 3);
                if (v <= 3) move = Move::Backing, phase = 0;
                continue;
            }
            // The way behind (overshot, or inside the turning circle round the goal, where going on
            // only circles it): stop and back round, as in a turn in the road.
            behindFor = a > 110 ? behindFor + dt : 0;
            // More than 110 degrees off for over 0.8 s, and over 2 s since the last change of
            // move. The second condition gives the car time to drive ahead between two turns, so
            // it does not keep stopping and reversing on the spot.
            if (behindFor > 0.8 && phase > 2) {
                move = Move::Stopping;
                phase = behindFor = 0;
                turning = true;
                ++turns;
                continue;
            }
            // The bend ahead: the pointer's lean, what it will be in half a second at the rate it grows,
            // and the largest of the last second's, so the car does not speed up again mid-corner.
            bend = std::min(90.0f, std::max(a + std::min(rise * 0.5f, 30.0f), bend - 40 * dt));
            // A slow corner speed for a sharp bend (the lock is full only at town speeds), more on the straight.
            const float top = static_cast<float>(cruise), corner = std::clamp(top - 1.1f * bend, 16.0f, top);
            // Stuck: on the gas, hardly moving, for a while (against a wall, a post).
            slowFor = v < 3 ? slowFor + dt : 0;
            // Over 1.5 s below a speed of 3. It goes to Backing without Stopping, as the car
            // hardly moves. `turning` is cleared so the shorter limit applies and the lean does
            // not end the move.
            if (slowFor > 1.5) {
                move = Move::Backing;
                phase = 0;
                turning = false;
                ++backOffs;
                continue;
            }
            // Steering in proportion to the lean: the key held a share of each short stretch.
            const float share = std::clamp((a - 2.0f) / 20.0f, 0.0f, 1.0f);
            // A lean of 12 degrees gives a share of 0.5, so the key is down in 3 of every 6
            // frames. Up to 2 degrees the share is 0 and the car runs straight; from 22 degrees on
            // the key is held throughout.
            const bool steer = static_cast<float>(frame % 6) < share * 6;
            // At a cruise of 60 and a bend of 20 the corner speed is 60 - 22 = 38: gas below 38,
            // coasting from 38 to 43, brake above 43. The gap keeps gas and brake from
            // alternating, and at a speed of 12 or less the brake stays off.
            keys(steer && off > 0, steer && off < 0, v<corner, v> corner + 5 && v > 12);
        }
        // The keys would otherwise stay held in the steps that follow. The failing returns inside
        // the loop leave with the keys already released.
        keys(false, false, false, false);
        // How long the drive took, for tuning the limits (the log of a passing test keeps it).
        std::fprintf(
            stderr,
            "carshop: step %zu: followed %s for %.1f s (%.1f s of it hidden, %d dismissed, %d turns, %d back-offs)%s\n",
            c.number, t.text.c_str(), elapsed, hidden, dismissed, turns, backOffs, ended ? "" : ", and gave up");
        // Reached when the time ran out, the game quit, or the pointer object was destroyed while
        // "until" was still waiting. All three count as a failed step.
        if (!ended) {
            char limit[32];
            std::snprintf(limit, sizeof limit, " within %g s", within);
            return c.Mismatch(until ? until->target.text + " " + ShortJson(until->equals) + limit
                                    : std::string("the pointer gone") + limit,
                              until ? "not yet" : "still shown", "following " + t.text);
        }
        return true;
    };
    return true;
}

bool ParseCall(const json& j, StepFn& fn, std::string* why) {
    ScriptTarget t;
    eng::ArgKind kind;
    if (!OnlyKeys(j, {"call", "arg"}, "a call step", why) || !ParseTarget(j["call"], "\"call\"", t, why) ||
        !t.CheckMethod(&kind, why))
        return false;
    bool hasArg = j.contains("arg");
    json arg = hasArg ? j["arg"] : json();
    // The argument can be compared with the method here when the target names a type. Otherwise
    // this is left to the call itself.
    if (!t.type.empty()) {
        if (kind == eng::ArgKind::None && hasArg) return Bad(why, t.text + " takes no argument");
        if (kind != eng::ArgKind::None && !hasArg) return Bad(why, t.text + " needs an \"arg\"");
    }
    const eng::FieldType* hint = ArgumentType(kind);
    eng::Value probe;
    if (hasArg && !ScriptValueFromJson(arg, hint, nullptr, probe, why)) return Bad(why, "\"arg\": " + *why);
    // A reference is only known at run time; any other argument can be checked now.
    if (hasArg && !t.type.empty() && !probe.IsNone() && !ArgumentFits(kind, probe))
        return Bad(why, "the argument " + ShortJson(arg) + " does not fit " + t.text);
    fn = [t, arg, hasArg, hint](RunContext& c) {
        std::string problem;
        eng::Value v;
        if (hasArg && !ScriptValueFromJson(arg, hint, &c.world, v, &problem)) return c.Fail("\"arg\": " + problem);
        // `hasArg` goes along with the value, so that a call without an argument can be told from
        // one whose argument is null.
        if (!t.Call(c.world, v, hasArg, &problem)) return c.Fail(problem);
        return true;
    };
    return true;
}

bool ParseLoad(const json& j, StepFn& fn, std::string* why) {
    std::string scene;
    if (!OnlyKeys(j, {"load"}, "a load step", why) || !Text(j["load"], "\"load\" (a scene name)", scene, why))
        return false;
    fn = [scene](RunContext& c) {
        if (!c.world.SceneExists(scene))
            return c.Fail("there is no scene \"" + scene + "\" (looked in " + c.world.dataDirectory + "/Scenes)");
        std::string reason;
        // The handler already installed is kept, still called from the temporary one, and put back
        // before the results are judged. The temporary one refers to the local `reason`, so it
        // must not outlive this step.
        auto previous = c.world.onSceneLoadFailed;
        c.world.onSceneLoadFailed = [&reason, previous](const std::string& name, const std::string& why) {
            reason = why;
            if (previous) previous(name, why);
        };
        c.world.LoadScene(scene);
        // The load happens at the end of a frame; the next frame starts the new scene.
        c.Frames(2);
        c.world.onSceneLoadFailed = previous;
        if (!reason.empty()) return c.Fail("the scene \"" + scene + "\" did not load: " + reason);
        // Catches a load that did not come about though no reason was reported, for example when a
        // quit cut the two frames short while another scene was active.
        if (c.world.ActiveSceneName() != scene)
            return c.Mismatch("scene \"" + scene + "\"", "scene \"" + c.world.ActiveSceneName() + "\"",
                              "the load did not happen");
        return true;
    };
    return true;
}

bool ParseSet(const json& j, StepFn& fn, std::string* why) {
    if (!OnlyKeys(j, {"set"}, "a set step", why)) return false;
    const json& b = j["set"];
    std::string subject, kind;
    if (!b.is_object())
        return Bad(why, "\"set\" takes {\"store\": KEY, \"int\": V} or {\"field\": TARGET, \"value\": V}");
    // Settles which of the two forms this is and that its key is present, so b["store"] or
    // b["field"] can be indexed further down.
    if (!OneOf(b, {"store", "field"}, "a set step", subject, why)) return false;
    if (subject == "store") {
        std::string key;
        if (!OnlyKeys(b, {"store", "int", "float", "string"}, "a store set", why) ||
            !Text(b["store"], "\"store\" (a key)", key, why) ||
            !OneOf(b, {"int", "float", "string"}, "a store set", kind, why))
            return false;
        const json& v = b[kind];
        if (kind == "int") {
            // The save keeps a type with each key, so the script has to name one: ParseExpectStore
            // treats a key of another type as a fault even when the numbers agree.
            int i;
            if (!IntValue(v, "\"int\"", i, why)) return false;
            fn = [key, i](RunContext& c) {
                if (!c.world.Store()) return c.Fail("the game has no save open");
                c.world.Store()->SetInt(key, i);
                return true;
            };
        } else if (kind == "float") {
            float f;
            if (!JsonToFloat(v, f))
                return Bad(why, "\"float\" must be a number within the float range, not " + ShortJson(v));
            fn = [key, f](RunContext& c) {
                if (!c.world.Store()) return c.Fail("the game has no save open");
                c.world.Store()->SetFloat(key, f);
                return true;
            };
        } else {
            if (!v.is_string()) return Bad(why, "\"string\" must be a text, not " + ShortJson(v));
            std::string s = v.get<std::string>();
            fn = [key, s](RunContext& c) {
                if (!c.world.Store()) return c.Fail("the game has no save open");
                c.world.Store()->SetString(key, s);
                return true;
            };
        }
        return true;
    }
    ScriptTarget t;
    const eng::FieldType* ft = nullptr;
    if (!OnlyKeys(b, {"field", "int", "float", "string", "bool", "value"}, "a field set", why) ||
        !ParseTarget(b["field"], "\"field\"", t, why) || !t.CheckField(&ft, why) ||
        !OneOf(b, {"int", "float", "string", "bool", "value"}, "a field set", kind, why))
        return false;
    json v = b[kind];
    bool typed = kind != "value";
    // A named kind must match the JSON value's own type: {"int": 1.5} is refused here. With
    // "value" the conversion below decides.
    if ((kind == "int" && !v.is_number_integer()) || (kind == "float" && !v.is_number()) ||
        (kind == "string" && !v.is_string()) || (kind == "bool" && !v.is_boolean()))
        return Bad(why, "\"" + kind + "\" does not hold " + ShortJson(v));
    eng::FieldType floatType{eng::FieldKind::Float}, stringType{eng::FieldKind::String};
    // With a named kind, that kind replaces the field's own type as the hint. Int and bool pass no
    // hint, because the test above has already settled the JSON type.
    const eng::FieldType* hint = !typed ? ft : kind == "float" ? &floatType : kind == "string" ? &stringType : nullptr;
    eng::Value probe;
    if (!ScriptValueFromJson(v, hint, nullptr, probe, why)) return Bad(why, "\"" + kind + "\": " + *why);
    // `hint` may point at one of the two local types above, which end with this function, so the
    // step keeps its own copy.
    std::shared_ptr<eng::FieldType> keptHint = hint ? std::make_shared<eng::FieldType>(*hint) : nullptr;
    fn = [t, v, keptHint, kind](RunContext& c) {
        std::string problem;
        eng::Value value;
        if (!ScriptValueFromJson(v, keptHint.get(), &c.world, value, &problem))
            return c.Fail("\"" + kind + "\": " + problem);
        if (!t.WriteField(c.world, value, &problem)) return c.Fail(problem);
        return true;
    };
    return true;
}

// ---- expectations ----

const char* StoreTypeArticle(eng::StoreValueType t) {
    switch (t) {
        case eng::StoreValueType::Int:
            return "an int";
        case eng::StoreValueType::Float:
            return "a float";
        case eng::StoreValueType::String:
            return "a string";
    }
    return "?";
}

// Used in failure messages. The type is added because 1 (int) and 1 (float) are different entries
// in the save.
std::string StoredValueText(const eng::SettingsStore& s, const std::string& key) {
    auto t = s.KeyType(key);
    if (!t) return "no entry";
    switch (*t) {
        case eng::StoreValueType::Int:
            return std::to_string(s.GetInt(key)) + " (int)";
        case eng::StoreValueType::Float:
            return eng::Value(s.GetFloat(key)).ToString() + " (float)";
        case eng::StoreValueType::String:
            return eng::Value(s.GetString(key)).ToString() + " (string)";
    }
    return "?";
}

bool ParseExpectStore(const json& b, StepFn& fn, std::string* why) {
    std::string key, mode;
    if (!OnlyKeys(b, {"store", "equals", "exists", "within"}, "a store expectation", why) ||
        !Text(b["store"], "\"store\" (a key)", key, why) ||
        !OneOf(b, {"equals", "exists"}, "a store expectation", mode, why))
        return false;
    // "exists" is answered by the key alone, whatever type it holds. A tolerance makes no sense
    // there, so "within" is refused.
    if (mode == "exists") {
        if (!b["exists"].is_boolean() || b.contains("within"))
            return Bad(why, "\"exists\" must be true or false, without \"within\"");
        bool exists = b["exists"].get<bool>();
        fn = [key, exists](RunContext& c) {
            if (!c.world.Store()) return c.Fail("the game has no save open");
            if (c.world.Store()->HasKey(key) == exists) return true;
            return c.Mismatch(exists ? "an entry \"" + key + "\"" : "no entry \"" + key + "\"",
                              StoredValueText(*c.world.Store(), key));
        };
        return true;
    }
    const json& e = b["equals"];
    eng::StoreValueType type;
    eng::Value expected;
    // Whole numbers must be tested first, since is_number is true for them as well. The way the
    // number is written picks the type: 1 expects an int entry, 1.0 a float entry.
    if (e.is_number_integer()) {
        int i;
        if (!IntValue(e, "\"equals\"", i, why)) return false;
        type = eng::StoreValueType::Int;
        expected = i;
    } else if (e.is_number()) {
        type = eng::StoreValueType::Float;
        float f;
        if (!JsonToFloat(e, f)) return Bad(why, "\"equals\" " + ShortJson(e) + " is beyond the range of a float");
        expected = f;
    } else if (e.is_string()) {
        type = eng::StoreValueType::String;
        expected = e.get<std::string>();
    } else {
        return Bad(why,
                   "\"equals\" of a store expectation is a whole number (int), a number with a point (float) or a text "
                   "(string), not " +
                       ShortJson(e));
    }
    double within = -1;
    if (b.contains("within")) {
        if (type != eng::StoreValueType::Float)
            return Bad(why, "\"within\" goes with a float \"equals\" (write 1.0, not 1)");
        if (!NonNegative(b["within"], "\"within\"", within, why)) return false;
    }
    fn = [key, type, expected, within](RunContext& c) {
        eng::SettingsStore* s = c.world.Store();
        if (!s) return c.Fail("the game has no save open");
        std::string want = DescribeValue(expected);
        auto held = s->KeyType(key);
        // An absent key reads as its type's empty value, as the game reads it; another type is a fault.
        if (held && *held != type)
            return c.Mismatch(want, StoredValueText(*s, key),
                              "\"" + key + "\" holds " + StoreTypeArticle(*held) + ", not " + StoreTypeArticle(type));
        bool ok = false;
        eng::Value found;
        switch (type) {
            case eng::StoreValueType::Int:
                // `found` has just been given an int and `expected` was built with the same
                // `type`, so both As calls yield a value. The float and string cases work the same
                // way.
                found = s->GetInt(key);
                ok = *found.As<int>() == *expected.As<int>();
                break;
            case eng::StoreValueType::Float: {
                found = s->GetFloat(key);
                // A negative `within` means that none was given, and the tolerance then follows
                // from the expected value. An explicit 0 asks for an exact match.
                float tol = within >= 0 ? static_cast<float>(within) : DefaultTolerance(expected);
                ok = std::fabs(*found.As<float>() - *expected.As<float>()) <= tol;
                break;
            }
            case eng::StoreValueType::String:
                found = s->GetString(key);
                ok = *found.As<std::string>() == *expected.As<std::string>();
                break;
        }
        if (ok) return true;
        // An absent key that failed the comparison is shown with the value it reads as and the
        // words "no entry", so it is not mistaken for a stored value.
        return c.Mismatch(want, held ? DescribeValue(found) : DescribeValue(found) + ", no entry",
                          "\"" + key + "\" in the save");
    };
    return true;
}

bool ParseExpectField(const json& b, StepFn& fn, std::string* why) {
    ScriptTarget t;
    const eng::FieldType* ft = nullptr;
    if (!OnlyKeys(b, {"field", "equals", "within"}, "a field expectation", why) ||
        !ParseTarget(b["field"], "\"field\"", t, why) || !t.CheckField(&ft, why))
        return false;
    if (!b.contains("equals")) return Bad(why, "a field expectation needs \"equals\"");
    json e = b["equals"];
    eng::Value probe;
    // Checks the value against the field's type while parsing, where that type is known. The step
    // repeats the conversion with the world and so compares with what a reference means at that
    // moment.
    if (!ScriptValueFromJson(e, ft, nullptr, probe, why)) return Bad(why, "\"equals\": " + *why);
    double within = -1;
    if (b.contains("within") && !NonNegative(b["within"], "\"within\"", within, why)) return false;
    std::shared_ptr<eng::FieldType> hint = ft ? std::make_shared<eng::FieldType>(*ft) : nullptr;
    fn = [t, e, within, hint](RunContext& c) {
        std::string problem;
        eng::Value found, expected;
        if (!t.ReadField(c.world, found, &problem)) return c.Fail(problem);
        if (!ScriptValueFromJson(e, hint.get(), &c.world, expected, &problem)) return c.Fail("\"equals\": " + problem);
        float tol = within >= 0 ? static_cast<float>(within) : DefaultTolerance(expected);
        if (ScriptValueMatches(found, expected, tol)) return true;
        return c.Mismatch(DescribeValue(expected), DescribeValue(found), t.text);
    };
    return true;
}

// The text a label shows: the component itself when it has a "text", else the object's Label,
// else any component of the object with a text field.
bool LabelText(eng::Object* o, eng::Component* preferred, std::string& text, std::string* why) {
    // `textOf` returns false for a null component, one without type information, and one whose
    // "text" is not a string. That is why `preferred` may be null. `o` may not be, as it is used
    // without a test.
    auto textOf = [&](eng::Component* c) {
        const eng::FieldInfo* f = c && c->Type() ? c->Type()->FindField("text") : nullptr;
        if (!f || f->type.kind != eng::FieldKind::String) return false;
        text = *f->get(*c).As<std::string>();
        return true;
    };
    if (textOf(preferred) || textOf(o->GetComponentByName("Label"))) return true;
    // Destroyed components can still be in the list and are passed over. The first remaining one
    // with a string "text" wins, so the result depends on component order.
    for (auto& c : o->Components())
        if (!c->LifecycleState().destroyed && textOf(c.get())) return true;
    return Bad(why, o->Path() + " has no label");
}

bool ParseExpectText(const json& b, StepFn& fn, std::string* why) {
    ScriptTarget t;
    std::string mode;
    if (!OnlyKeys(b, {"text", "equals", "contains"}, "a text expectation", why) ||
        !ParseObjectTarget(b["text"], "\"text\"", t, why) ||
        !OneOf(b, {"equals", "contains"}, "a text expectation", mode, why))
        return false;
    // An empty text is allowed here, unlike in the other text properties: "equals": "" checks for
    // a blank label. With "contains" an empty text matches whatever the label shows.
    if (!b[mode].is_string()) return Bad(why, "\"" + mode + "\" must be a text, not " + ShortJson(b[mode]));
    std::string want = b[mode].get<std::string>();
    bool contains = mode == "contains";
    fn = [t, want, contains](RunContext& c) {
        std::string problem, text;
        eng::Object* o = nullptr;
        eng::Component* comp = nullptr;
        if (!t.ResolveObject(c.world, o, &comp, &problem) || !LabelText(o, comp, text, &problem))
            return c.Fail(problem);
        if (contains ? text.find(want) != std::string::npos : text == want) return true;
        return c.Mismatch((contains ? "a text containing " : "") + eng::Value(want).ToString(),
                          eng::Value(text).ToString(), "the label " + o->Path());
    };
    return true;
}

bool ParseExpectActive(const json& b, StepFn& fn, std::string* why) {
    ScriptTarget t;
    if (!OnlyKeys(b, {"active", "equals", "self"}, "an active expectation", why) ||
        !ParseObjectTarget(b["active"], "\"active\"", t, why))
        return false;
    if (!b.contains("equals") || !b["equals"].is_boolean())
        return Bad(why, "an active expectation needs \"equals\": true or false");
    if (b.contains("self") && !b["self"].is_boolean()) return Bad(why, "\"self\" must be true or false");
    bool want = b["equals"].get<bool>();
    // Left out, "self" means that the object must be visible through its parents too. With true
    // just the object's own flag counts, so an active object under an inactive parent passes as
    // active.
    bool self = b.value("self", false);
    fn = [t, want, self](RunContext& c) {
        std::string problem;
        eng::Object* o = nullptr;
        if (!t.ResolveObject(c.world, o, nullptr, &problem)) return c.Fail(problem);
        bool active = self ? o->ActiveSelf() : o->ActiveInHierarchy();
        if (active == want) return true;
        std::string found = active ? "active" : (o->ActiveSelf() ? "inactive (under an inactive parent)" : "inactive");
        return c.Mismatch(want ? "active" : "inactive", found, o->Path() + (self ? " (its own flag)" : ""));
    };
    return true;
}

bool ParseExpectScene(const json& b, StepFn& fn, std::string* why) {
    std::string scene;
    if (!OnlyKeys(b, {"scene"}, "a scene expectation", why) || !Text(b["scene"], "\"scene\"", scene, why)) return false;
    fn = [scene](RunContext& c) {
        if (c.world.ActiveSceneName() == scene) return true;
        return c.Mismatch("scene \"" + scene + "\"", "scene \"" + c.world.ActiveSceneName() + "\"");
    };
    return true;
}

bool ParseExpectPosition(const json& b, StepFn& fn, std::string* why) {
    ScriptTarget t;
    if (!OnlyKeys(b, {"position", "near", "within"}, "a position expectation", why) ||
        !ParseObjectTarget(b["position"], "\"position\"", t, why))
        return false;
    // An absent "near" becomes a null value that fails the list test below, so both faults share
    // one message.
    const json& n = b.contains("near") ? b["near"] : json();
    eng::Vec3 near;
    if (!n.is_array() || n.size() != 3 || !JsonToFloat(n[0], near.x) || !JsonToFloat(n[1], near.y) ||
        !JsonToFloat(n[2], near.z))
        return Bad(why, "a position expectation needs \"near\": [x, y, z]");
    double within = 0.01;
    if (b.contains("within") && !NonNegative(b["within"], "\"within\"", within, why)) return false;
    fn = [t, near, within](RunContext& c) {
        std::string problem;
        eng::Object* o = nullptr;
        if (!t.ResolveObject(c.world, o, nullptr, &problem)) return c.Fail(problem);
        eng::Vec3 p = o->Position();
        float d = eng::Distance(p, near);
        // The bound is included, and without "within" it is 0.01. From [0, 0, 0] a position of [3,
        // 4, 0] is 5 away: it passes within 5 and fails within 4.9.
        if (d <= within) return true;
        char buf[64];
        std::snprintf(buf, sizeof buf, " (%.4g away)", d);
        char tol[32];
        std::snprintf(tol, sizeof tol, "%g", within);
        return c.Mismatch(eng::Value(near).ToString() + " within " + tol, eng::Value(p).ToString() + buf,
                          "the world position of " + o->Path());
    };
    return true;
}

bool ParseExpectErrors(const json& b, StepFn& fn, std::string* why) {
    int want;
    if (!OnlyKeys(b, {"errors"}, "an errors expectation", why) || !IntValue(b["errors"], "\"errors\"", want, why))
        return false;
    if (want < 0) return Bad(why, "\"errors\" must be 0 or more");
    fn = [want](RunContext& c) {
        // The count comes from the engine's log, the lines below from the script's own list, which
        // stops growing at 100. The count decides the result and the lines just explain it, so
        // there can be fewer lines than the count says.
        int n = eng::Log::ErrorCount();
        if (n == want) return true;
        std::string found = std::to_string(n) + " engine error line" + (n == 1 ? "" : "s");
        size_t shown = 0;
        for (auto& line : c.errorLines) {
            // Ten lines are listed; an eleventh is replaced by the dots and ends the list.
            if (shown++ == 10) {
                found += "\n            ...";
                break;
            }
            found += "\n            " + line;
        }
        return c.Mismatch(std::to_string(want) + " engine error line" + (want == 1 ? "" : "s"), found);
    };
    return true;
}

bool ParseExpect(const json& j, StepFn& fn, std::string* why) {
    if (!OnlyKeys(j, {"expect"}, "an expect step", why)) return false;
    const json& b = j["expect"];
    if (!b.is_object()) return Bad(why, "\"expect\" takes an object such as {\"store\": \"Cash\", \"equals\": 0}");
    std::string subject;
    // Guarantees that the subject's key is present, so the parsers below can index it. A new
    // subject needs its name here and a branch below, because the last return takes what is left
    // for "errors".
    if (!OneOf(b, {"store", "field", "text", "active", "scene", "position", "errors"}, "an expectation", subject, why))
        return false;
    if (subject == "store") return ParseExpectStore(b, fn, why);
    if (subject == "field") return ParseExpectField(b, fn, why);
    if (subject == "text") return ParseExpectText(b, fn, why);
    if (subject == "active") return ParseExpectActive(b, fn, why);
    if (subject == "scene") return ParseExpectScene(b, fn, why);
    if (subject == "position") return ParseExpectPosition(b, fn, why);
    return ParseExpectErrors(b, fn, why);
}

bool ParseScreenshot(const json& j, StepFn& fn, std::string* why) {
    std::string file;
    if (!OnlyKeys(j, {"screenshot"}, "a screenshot step", why) ||
        !Text(j["screenshot"], "\"screenshot\" (a PNG file)", file, why))
        return false;
    fn = [file](RunContext& c) {
        // Asked before the host's screenshot function, so a recorded script writes no picture even
        // when there is a window. It counts as success, so the playback goes on to its next step.
        if (c.refuseWrites) {
            std::fprintf(stderr, "carshop: step %zu: screenshot %s refused: a replay's script writes no files\n",
                         c.number, file.c_str());
            return true;
        }
        // Also a success: the same script then runs with and without a window.
        if (!c.host.screenshot) {
            std::fprintf(stderr, "carshop: step %zu: screenshot %s skipped: screenshots need a window\n", c.number,
                         file.c_str());
            return true;
        }
        std::string problem;
        if (!c.host.screenshot(file, &problem))
            return c.Fail("the screenshot " + file + " was not written: " + problem);
        return true;
    };
    return true;
}

bool ParseStep(const json& j, StepFn& fn, std::string* why) {
    if (!j.is_object()) return Bad(why, "a step is a JSON object such as {\"wait\": 1.5}, not " + ShortJson(j));
    std::string verb;
    // The loop does not stop at the first match, so a step with two verbs is refused instead of
    // one of them being ignored. After it j[verb] is known to exist, which the parsers below rely
    // on.
    for (const char* v : kVerbs) {
        if (!j.contains(v)) continue;
        if (!verb.empty()) return Bad(why, "a step has one verb; this one has \"" + verb + "\" and \"" + v + "\"");
        verb = v;
    }
    if (verb.empty()) {
        std::string keys;
        for (auto& [k, v] : j.items()) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        return Bad(why, "no known verb in " + (keys.empty() ? std::string("an empty step") : keys) +
                            " (the verbs are " + VerbList() + ")");
    }
    if (verb == "wait") return ParseWait(j, fn, why);
    if (verb == "frames") return ParseFrames(j, fn, why);
    if (verb == "click" || verb == "press" || verb == "release") return ParsePointer(j, verb, fn, why);
    if (verb == "key") return ParseKey(j, fn, why);
    if (verb == "axis") return ParseAxis(j, fn, why);
    if (verb == "call") return ParseCall(j, fn, why);
    if (verb == "load") return ParseLoad(j, fn, why);
    if (verb == "set") return ParseSet(j, fn, why);
    if (verb == "expect") return ParseExpect(j, fn, why);
    if (verb == "follow") return ParseFollow(j, fn, why);
    return ParseScreenshot(j, fn, why);
}

}  // namespace

// `source` is kept for the failure message, which shows the step as it was written. `run` holds
// what ParseStep made of it.
struct ScenarioScript::Step {
    json source;
    StepFn run;
};

ScenarioScript::ScenarioScript() {
    // The sink captures `this`, so the script must stay at its address until the destructor
    // removes the sink. It keeps the first 100 error lines and drops later ones, which bounds the
    // memory when an error repeats in each frame.
    logSink = eng::Log::AddSink([this](eng::LogLevel level, std::string_view line) {
        if (level == eng::LogLevel::Error && errorLines.size() < 100) errorLines.emplace_back(line);
    });
}

ScenarioScript::~ScenarioScript() { eng::Log::RemoveSink(logSink); }

size_t ScenarioScript::StepCount() const { return steps.size(); }

bool ScenarioScript::Load(const std::string& file, std::string* error) {
    std::string text;
    if (!eng::ReadTextFile(file, "script " + file, text, error)) return false;
    return Parse(text, file, error);
}

// Replaces whatever script was loaded before. On failure no steps are left, so a script is held
// whole or not at all.
bool ScenarioScript::Parse(const std::string& text, const std::string& scriptLabel, std::string* error) {
    label = scriptLabel;
    steps.clear();
    json doc;
    if (!ParseJsonText(text, "script " + label, doc, error)) return false;
    if (!doc.is_array()) {
        *error =
            "script " + label + ": a script is a JSON list of steps, [ {\"wait\": 1}, ... ], not " + ShortJson(doc);
        return false;
    }
    // Every step is parsed before one can run, so a mistake in the last step shows at once and not
    // after minutes of play. Messages count steps from 1.
    for (size_t i = 0; i < doc.size(); ++i) {
        auto step = std::make_unique<Step>();
        step->source = doc[i];
        std::string why;
        if (!ParseStep(doc[i], step->run, &why)) {
            *error = "script " + label + ", step " + std::to_string(i + 1) + ": " + why +
                     "\n  the step: " + ShortJson(doc[i], 200);
            steps.clear();
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

// Plays the steps in order and stops at the first failure, whose text goes to `failure`; that must
// not be null. Key and axis states that a step left set are not reset at the end.
bool ScenarioScript::Run(eng::World& world, const ScriptHost& host, std::string* failure) {
    // Steps see a started scene: its components have had their first frame.
    if (!world.quitRequested) host.frame();
    for (size_t i = 0; i < steps.size(); ++i) {
        RunContext ctx{world, host, errorLines, i + 1, refuseWrites, {}};
        std::string head =
            "script " + label + ", step " + std::to_string(i + 1) + " failed: " + ShortJson(steps[i]->source, 200);
        // The step returns once its frames have run, so the next one starts from the state it left
        // behind.
        if (!steps[i]->run(ctx)) {
            const Failure& f = ctx.failure;
            *failure = head;
            if (!f.problem.empty()) *failure += "\n  " + f.problem;
            if (!f.expected.empty() || !f.found.empty())
                *failure += "\n  expected: " + f.expected + "\n  found:    " + f.found;
            return false;
        }
        // Quitting is fine in the last step, as nothing is left undone. A quit in step 3 of 5
        // fails the run with "steps 4 to 5 did not run", so a script that ended early does not
        // pass.
        if (world.quitRequested && i + 1 < steps.size()) {
            *failure = "script " + label + ": the game quit during step " + std::to_string(i + 1) + "; steps " +
                       std::to_string(i + 2) + " to " + std::to_string(steps.size()) + " did not run";
            return false;
        }
    }
    return true;
}

}  // namespace carshop
