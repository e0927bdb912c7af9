/*
 * Lets keys work the on-screen controls named in a JSON bindings file. Load and LoadText build the
 * list of bindings; Update, which has to run before Input::EndFrame clears the key edges, finds a
 * control for each key that went down and clicks or presses it through the UITarget. The held map
 * remembers which key holds which control, so that Update can release it once the key is up and
 * several keys can share one press.
 */
#include "engine/input/KeyBindings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace eng {

using nlohmann::json;

namespace {

// An inactive object hides its whole subtree, and a parent is collected before its children.
void CollectNamed(Object& o, const std::string& name, std::vector<Object*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (o.name == name) out.push_back(&o);
    for (auto& c : o.Children()) CollectNamed(*c, name, out);
}

// Active objects the binding names, in scene order: one for a path, every namesake for a name.
std::vector<Object*> Controls(World& world, const std::string& control) {
    std::vector<Object*> out;
    if (control.find('/') != std::string::npos) {
        if (Object* o = world.Find(control)) out.push_back(o);
        return out;
    }
    for (auto& r : world.Roots()) CollectNamed(*r, control, out);
    return out;
}

}  // namespace

bool KeyBindings::Load(const std::string& file) {
    std::string text, error;
    if (!ReadTextFile(file, file, text, &error)) {
        bindings.clear();
        Log::Error(error + "; keys will not work the on-screen controls");
        return false;
    }
    return LoadText(text, file);
}

bool KeyBindings::LoadText(const std::string& text, const std::string& fileName) {
    // Old bindings go even if the new text is unusable. The held map stays, so a key still down
    // under the old list is released by Update as usual.
    bindings.clear();
    json doc;
    std::string error;
    if (!ParseJson(text, fileName, doc, &error)) {
        Log::Error(error + "; keys will not work the on-screen controls");
        return false;
    }
    if (!doc.is_object() || !doc.contains("bindings") || !doc["bindings"].is_array()) {
        Log::Error(fileName +
                   ": expected an object with a \"bindings\" list; keys will not work the on-screen controls");
        return false;
    }
    for (auto& [field, value] : doc.items())
        if (field != "bindings" && field != "comment")
            Log::Warning(fileName + ": unknown field \"" + field + "\" is ignored");

    const auto& known = SdlInput::KeyNames();
    // Turns false when an entry is skipped, though the good entries are still kept. An unknown key
    // name only warns.
    bool ok = true;
    int index = 0;
    for (const json& entry : doc["bindings"]) {
        std::string where = fileName + ": binding " + std::to_string(index++);
        auto bad = [&](const std::string& why) {
            Log::Error(where + " (" + JsonSnippet(entry, 80) + ") is skipped: " + why);
            ok = false;
        };
        if (!entry.is_object()) {
            bad("expected an object like {\"key\": \"up\", \"control\": \"GasButton\"}");
            continue;
        }
        Binding b;
        std::string problem;
        for (auto& [field, value] : entry.items()) {
            if (field == "key" || field == "control" || field == "action") {
                if (!value.is_string()) problem = "\"" + field + "\" must be text";
            } else if (field != "comment") {
                problem = "unknown field \"" + field + "\"";
            }
        }
        if (problem.empty() && (!entry.contains("key") || !entry.contains("control")))
            problem = "needs a \"key\" and a \"control\"";
        if (!problem.empty()) {
            bad(problem);
            continue;
        }
        b.key = entry["key"].get<std::string>();
        b.control = entry["control"].get<std::string>();
        if (b.key.empty() || b.control.empty()) {
            bad("\"key\" and \"control\" must not be empty");
            continue;
        }
        // The text check above matters here: value() throws on a field of another type, and falls
        // back to "hold" only when the field is absent.
        std::string action = entry.value("action", "hold");
        if (action == "click") {
            b.action = Action::Click;
        } else if (action != "hold") {
            bad("\"action\" must be \"hold\" or \"click\", not \"" + action + "\"");
            continue;
        }
        // A key the backend never reports is most likely a typo; keep it, but say so.
        if (!known.count(b.key)) Log::Warning(where + ": no key or button is called \"" + b.key + "\"");
        bindings.push_back(std::move(b));
    }
    return ok;
}

// Goes through the candidates in scene order and stops at the first that accepts, so a namesake
// that refuses gives way to the next. A click leaves nothing in held, as it needs no release.
bool KeyBindings::TryBinding(World& world, UITarget& ui, const Binding& b) {
    for (Object* o : Controls(world, b.control)) {
        if (b.action == Action::Click) {
            if (ui.Click(*o)) return true;
            continue;
        }
        // Already held by another key: share it rather than pressing it twice.
        for (auto& [key, obj] : held)
            if (obj == o) {
                held[b.key] = Ref<Object>(o);
                return true;
            }
        if (ui.Press(*o)) {
            held[b.key] = Ref<Object>(o);
            return true;
        }
    }
    return false;
}

// Releases the control only when its last key goes: with "up" and "w" both on GasButton, letting
// go of "up" finds "w" still there and returns, and letting go of "w" then calls Release.
void KeyBindings::ReleaseKey(const std::string& key, UITarget& ui) {
    auto it = held.find(key);
    if (it == held.end()) return;
    Ref<Object> control = it->second;
    // Erased before the scan below, which would otherwise find this key itself. `key` may refer
    // into held, as from ReleaseAll, so it must not be read after this.
    held.erase(it);
    Object* o = control.Get();
    if (!o) return;  // destroyed with its scene
    for (auto& [other, obj] : held)
        if (obj == o) return;
    ui.Release(*o);
}

void KeyBindings::Update(World& world, UITarget& ui) {
    // Holds only keys whose binding succeeded, so a later binding of the same key serves as a
    // fallback when the earlier one found no willing control.
    std::set<std::string> tried;
    for (const Binding& b : bindings) {
        if (!Input::GetKeyDown(b.key) || tried.count(b.key)) continue;
        if (TryBinding(world, ui, b)) tried.insert(b.key);
    }
    // Up after down, so a tap shorter than a frame still presses and releases.
    for (auto it = held.begin(); it != held.end();) {
        // ReleaseKey erases this entry, so the iterator moves on and the key is copied beforehand.
        std::string key = (it++)->first;
        if (!Input::GetKey(key)) ReleaseKey(key, ui);
    }
}

// Ends because ReleaseKey removes the entry even when its control is gone or still shared.
void KeyBindings::ReleaseAll(UITarget& ui) {
    while (!held.empty()) ReleaseKey(held.begin()->first, ui);
}

}  // namespace eng
