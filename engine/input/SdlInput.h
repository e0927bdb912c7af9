#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/KeyBindings.h"
#include "engine/math/Vec.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

namespace eng {

class World;

// Turns SDL's events into the Input model and into pointer events for the UI.
//
//   eng::SdlInput input;
//   input.Open();                                  // after SDL_Init(SDL_INIT_VIDEO)
//   eng::UIBridge ui(eng::UISystem::Ensure(world));
//   input.SetUI(&ui);
//   input.SetWindowSize(windowSize, screenSize);   // SDL_GetWindowSize, SDL_GetWindowSizeInPixels
//   input.bindings.Load(dataDirectory + "/Input/Bindings.json");
//   each frame:
//     while (SDL_PollEvent(&e)) input.HandleEvent(&e);
//     input.Update(world, dt);                     // tilt, key bindings
//     world.Step(dt); Input::EndFrame();
//     input.EndFrame();                            // ended touches go, the rest stand still
//
// Keyboard: SDL key codes become Input's lower-case names (KeyName). Mouse: position and buttons
// (0 left, 1 right, 2 middle), "Mouse ScrollWheel" for the frame's wheel; for the UI the mouse is
// pointer 0, pressed by the left button (moves are sent unpressed too, for hover). Touch: each
// finger is an Input touch (id 0, 1, ...) and UI pointer id + 1; the first finger also moves the
// mouse, as phones do.
// Gamepads (opened as they connect): left stick "Horizontal"/"Vertical" (up is +1), right stick
// "TiltX"/"TiltY", triggers "Gas" (right) and "Brake" (left); buttons are keys "gamepad a",
// "gamepad start", "gamepad dpad left"..., and the sticks and triggers pressed past half way are
// keys too ("gamepad left stick left", "gamepad right trigger"), so bindings can use them.
// Tilt: where the device has no accelerometer, Input::Acceleration leans with the left/right
// arrows and A/D (easing over about a quarter second, like a hand) and with either stick's x.
class SdlInput {
   public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's game-controller and sensor parts and opens the accelerometer, if any.
    void Open();
    void Close();

    // Takes an SDL_Event*.
    void HandleEvent(const void* sdlEvent);
    void Update(World& world, float dt);
    void EndFrame();

    // Where UI pointer events go; none until set.
    void SetUI(UITarget* target) { ui = target; }
    // The window in SDL's window coordinates and the UI's screen in pixels (they differ on
    // high-density displays); passed on to the UI. Later size changes come with SDL's events.
    void SetWindowSize(Vec2 window, Vec2 screen);
    Vec2 ScreenSize() const { return screenSize; }

    KeyBindings bindings;
    float deadZone = 0.15f;
    float tiltSpeed = 4;  // g per second the keys lean the tilt by

    // The name Input uses for an SDL key code; "" for keys the game has no name for.
    static std::string KeyName(int sdlKeycode);
    // The key name of an SDL game-controller button, "gamepad ...".
    static std::string ButtonName(int sdlButton);
    // Every name the backend reports (bindings warn about others).
    static const std::set<std::string, std::less<>>& KeyNames();
    // Every axis it writes from the devices ("Horizontal", "Gas", ...; not the scroll wheel).
    static const std::set<std::string, std::less<>>& AxisNames();

   private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    UITarget* ui = nullptr;
    Vec2 windowSize{1280, 720};
    Vec2 screenSize{1280, 720};
};

// Connects the backend to the world's UI. A template, so the input library does not link the UI
// library: the calls are compiled where the bridge is made (the desktop player).
// A key works a control as a finger on its centre would: not when the control is hidden, disabled
// or covered by another widget (an open menu), so the next binding of that key gets its turn.
template <class UI = UISystem>
class UIBridge final : public UITarget {
   public:
    explicit UIBridge(UI& ui) : ui(ui) {}
    void PointerDown(int pointer, Vec2 screen) override { ui.PointerDown(screen, pointer); }
    void PointerMove(int pointer, Vec2 screen) override { ui.PointerMove(screen, pointer); }
    void PointerUp(int pointer, Vec2 screen) override { ui.PointerUp(screen, pointer); }
    void ScreenResized(Vec2 screen) override { ui.SetScreenSize(int(screen.x), int(screen.y)); }
    bool Press(Object& control) override { return Reaches(control) && ui.Press(&control); }
    // A key let go while its control is hidden still lifts the finger: kept down, the control
    // would stay pressed and refuse the next press of the key.
    bool Release(Object& control) override { return ui.Release(&control); }
    bool Click(Object& control) override { return Reaches(control) && ui.Click(&control); }

    bool Reaches(Object& control) {
        if (!control.ActiveInHierarchy()) return false;
        if (auto* b = control.GetComponent<Button>(); b && (!b->Enabled() || !b->isEnabled)) return false;
        auto* w = control.GetComponent<Widget>();
        if (!w) return false;
        Widget* hit = ui.HitTest(w->ScreenCenter());
        return hit && (&hit->GetObject() == &control || hit->GetObject().IsChildOf(&control));
    }

   private:
    UI& ui;
};

}  // namespace eng
