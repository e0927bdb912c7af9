#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace eng {

class Object;
class World;

// The UI as the input backend drives it. The input module does not link the UI library: the
// desktop player hands in eng::UISystem through UIBridge (SdlInput.h); tests hand in fakes.
class UITarget {
   public:
    virtual ~UITarget() = default;
    // Screen pixels, origin top left. Pointer 0 is the mouse; fingers count up from 1.
    virtual void PointerDown(int pointer, Vec2 screen) = 0;
    virtual void PointerMove(int pointer, Vec2 screen) = 0;
    virtual void PointerUp(int pointer, Vec2 screen) = 0;
    virtual void ScreenResized(Vec2 /*screen*/) {}
    // A control pressed, released or clicked as if touched; false when nothing there takes it.
    virtual bool Press(Object& control) = 0;
    virtual bool Release(Object& control) = 0;
    virtual bool Click(Object& control) = 0;
};

// Keys and gamepad buttons that work on-screen controls, read from a JSON table
// (data/Input/Bindings.json):
//
//   { "comment": "...",
//     "bindings": [ {"key": "up", "control": "GasButton"},
//                   {"key": "escape", "control": "/FreeroamUI/PauseButton", "action": "click"} ] }
//
// `key` is an input name (Input.h, SdlInput::KeyNames: "up", "space", "gamepad a",
// "gamepad right trigger"...). `control` is an object's name (the first active object of that
// name that takes the action, in scene order) or its path from the root ("/Root/Child").
// `action` is "hold" (the default: pressed while the key is down, released when it comes up)
// or "click" (clicked once when the key goes down).
// When several bindings share a key, the first in the file whose control is active and takes
// the action wins: escape closes the menu that is open, not every menu that has a back button.
class KeyBindings {
   public:
    enum class Action { Hold, Click };
    struct Binding {
        std::string key;
        std::string control;
        Action action = Action::Hold;
    };

    // Replaces the table. Broken JSON leaves it empty; a bad entry is skipped. Either way each
    // problem is logged as an error naming the file, and the game goes on.
    bool Load(const std::string& file);
    bool LoadText(const std::string& text, const std::string& fileName);
    const std::vector<Binding>& Bindings() const { return bindings; }

    // Acts on the keys that went down or up this frame (Input's edges): call once a frame after
    // the frame's events, before the world steps.
    void Update(World& world, UITarget& ui);
    // Lets go of every control a key holds (focus lost, scene change).
    void ReleaseAll(UITarget& ui);

   private:
    bool TryBinding(World& world, UITarget& ui, const Binding& b);
    void ReleaseKey(const std::string& key, UITarget& ui);

    std::vector<Binding> bindings;
    // What each held key is holding; a control held by two keys stays down until both are up.
    std::map<std::string, Ref<Object>> held;
};

}  // namespace eng
