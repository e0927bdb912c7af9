/*
 * Feeds hand-made SDL events to SdlInput and checks where they come out: in the global Input state
 * (keys, mouse, touches, axes, tilt) and in the pointer calls that a recording UI receives.
 * HandleEvent takes effect at once, so a check may follow a Send directly; Frame then ends the
 * frame, which clears key edges and moves touch phases on. Input is shared by the whole process,
 * so the fixture resets it before and after each test. No window is opened: sizes come from
 * SetWindowSize or a resize event.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace eng;

namespace {

// Records what the input backend tells the UI.
class FakeUI : public UITarget {
   public:
    // One line per call in order of arrival, such as "down 0 200,100". Tests compare the whole
    // list, so a call too many fails them just as a missing one does.
    std::vector<std::string> calls;
    void PointerDown(int p, Vec2 s) override { Log("down", p, s); }
    void PointerMove(int p, Vec2 s) override { Log("move", p, s); }
    void PointerUp(int p, Vec2 s) override { Log("up", p, s); }
    void ScreenResized(Vec2 s) override { screen = s; }
    Vec2 screen;
    bool Press(Object& o) override { return Take("press ", o); }
    bool Release(Object& o) override { return Take("release ", o); }
    bool Click(Object& o) override { return Take("click ", o); }
    std::vector<std::string> refusing;  // object names that take nothing (a disabled button)

   private:
    // Rounds to whole pixels, because a finger's position is a fraction times the screen size and
    // may miss the integer by a float error.
    void Log(const char* what, int p, Vec2 s) {
        calls.push_back(std::string(what) + " " + std::to_string(p) + " " + std::to_string(int(std::lround(s.x))) +
                        "," + std::to_string(int(std::lround(s.y))));
    }
    // Matches the object's name and not its path, so one entry refuses for all namesakes. A
    // refusal returns false and leaves no line in calls.
    bool Take(const char* what, Object& o) {
        for (auto& r : refusing)
            if (r == o.name) return false;
        calls.push_back(what + o.Path());
        return true;
    }
};

SDL_Event Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
// x and y are in window points, not pixels. A which of SDL_TOUCH_MOUSEID marks a mouse event that
// SDL made from a touch.
SDL_Event MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}
SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1. The default device differs from
// SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// value must stay within SDL's axis range of -32768 to 32767, as the cast to Sint16 would wrap
// anything beyond it.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value);
    return e;
}
SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(b);
    return e;
}

class SdlInputTest : public ::testing::Test {
   protected:
    void SetUp() override {
        Input::Reset();
        input.SetUI(&ui);
    }
    void TearDown() override { Input::Reset(); }
    void Send(const SDL_Event& e) { input.HandleEvent(&e); }
    // One frame as the desktop player runs it, without the world.
    void Frame(float dt = 1 / 60.0f) {
        // Update runs before both EndFrame calls, so it still sees the keys and edges of the
        // events sent since the last frame.
        input.Update(world, dt);
        Input::EndFrame();
        input.EndFrame();
    }
    World world;
    FakeUI ui;
    // Declared after ui, so it is destroyed first and its pointer to the UI does not outlive the
    // UI.
    SdlInput input;
};

TEST(SdlKeyNames, TranslateToInputNames) {
    struct Case {
        SDL_Keycode code;
        const char* name;
    } cases[] = {
        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
        {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},
        {SDLK_w, "w"},
        {SDLK_a, "a"},
        {SDLK_s, "s"},
        {SDLK_d, "d"},
        {SDLK_q, "q"},
        {SDLK_SPACE, "space"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RSHIFT, "right shift"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_RETURN, "return"},
        {SDLK_F9, "f9"},
        {SDLK_F11, "f11"},
        {SDLK_F1, "f1"},
        {SDLK_1, "1"},
        {SDLK_0, "0"},
        {SDLK_KP_1, "keypad 1"},
        {SDLK_LCTRL, "left ctrl"},
        {SDLK_PAGEUP, "page up"},
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_TAB, "tab"},
        {SDLK_MINUS, "-"},
        {SDLK_UNKNOWN, ""},
        {SDLK_AUDIONEXT, ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(SdlInput::KeyName(c.code), c.name) << SDL_GetKeyName(c.code);
        // An empty name means that Input has no name for the key, so there is nothing to look up
        // in KeyNames.
        if (*c.name) {
            EXPECT_TRUE(SdlInput::KeyNames().count(c.name)) << c.name;
        }
    }
    EXPECT_EQ(SdlInput::ButtonName(SDL_CONTROLLER_BUTTON_A), "gamepad a");
    EXPECT_EQ(SdlInput::ButtonName(SDL_CONTROLLER_BUTTON_START), "gamepad start");
    EXPECT_EQ(SdlInput::ButtonName(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "gamepad dpad left");
    // BUTTON_MAX is the count, one past the last real button, so it has to come back without a
    // name.
    EXPECT_EQ(SdlInput::ButtonName(SDL_CONTROLLER_BUTTON_MAX), "");
    // SDL reports triggers as axes, yet they have key names too, because crossing a threshold
    // presses and releases them like a key.
    EXPECT_TRUE(SdlInput::KeyNames().count("gamepad right trigger"));
}

TEST_F(SdlInputTest, KeysHaveOneFrameEdgesAndIgnoreRepeats) {
    Send(Key(SDLK_F9, true));
    EXPECT_TRUE(Input::GetKeyDown("f9"));
    EXPECT_TRUE(Input::GetKey("f9"));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("f9"));
    Send(Key(SDLK_F9, true, true));  // auto-repeat while held
    EXPECT_FALSE(Input::GetKeyDown("f9"));
    Send(Key(SDLK_F9, false));
    EXPECT_TRUE(Input::GetKeyUp("f9"));
    EXPECT_FALSE(Input::GetKey("f9"));

    // Focus lost: held keys let go, as their key-up will never come.
    Send(Key(SDLK_LSHIFT, true));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    EXPECT_FALSE(Input::GetKey("left shift"));
}

TEST_F(SdlInputTest, MouseIsPointerZeroInScreenPixels) {
    input.SetWindowSize({640, 360}, {1280, 720});  // a high-density display: two pixels a point
    Send(MouseMove(10, 20));
    // 1280 pixels over 640 points is a scale of 2, so the point (10, 20) becomes the pixel (20,
    // 40).
    EXPECT_EQ(Input::MousePosition(), Vec2(20, 40));
    Send(MouseButton(100, 50, true));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Send(MouseMove(110, 60));
    Send(MouseButton(110, 60, false));
    // SDL numbers the right button 3, while Input numbers it 1.
    Send(MouseButton(5, 5, true, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Moves without the button hover; other buttons are not pointer events.
    std::vector<std::string> expected = {"move 0 20,40", "down 0 200,100", "move 0 220,120", "up 0 220,120"};
    EXPECT_EQ(ui.calls, expected);
}

TEST_F(SdlInputTest, FingersAreTouchesAndPointers) {
    input.SetWindowSize({800, 600}, {800, 600});
    Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    ASSERT_EQ(Input::Touches().size(), 1u);
    EXPECT_EQ(Input::Touches()[0].id, 0);
    EXPECT_EQ(Input::Touches()[0].phase, Touch::Phase::Began);
    // Half of 800 by half of 600.
    EXPECT_EQ(Input::MousePosition(), Vec2(400, 300));  // the first finger moves the mouse
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frame();
    EXPECT_EQ(Input::Touches()[0].phase, Touch::Phase::Stationary);

    Send(Finger(SDL_FINGERDOWN, 91, 0.25f, 0.25f));
    // Only finger 77 moves. Finger 91 went down in this same frame at 0.25 of each side, which is
    // pixel (200, 150).
    Send(Finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f));
    ASSERT_EQ(Input::Touches().size(), 2u);
    EXPECT_EQ(Input::Touches()[0].phase, Touch::Phase::Moved);
    EXPECT_EQ(Input::Touches()[0].position, Vec2(600, 300));
    EXPECT_EQ(Input::Touches()[1].id, 1);
    Send(Finger(SDL_FINGERUP, 77, 0.75f, 0.5f));
    // An ended touch stays in the list until the frame ends, so code that polls once a frame can
    // still see it go.
    EXPECT_EQ(Input::Touches()[0].phase, Touch::Phase::Ended);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    ASSERT_EQ(Input::Touches().size(), 1u);
    EXPECT_EQ(Input::Touches()[0].id, 1);
    // A new finger takes the lowest free pointer number.
    Send(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    // The list is in order of arrival and not of id: touch 1 is still held and stands first, so
    // the new touch 0 is at the back.
    EXPECT_EQ(Input::Touches().back().id, 0);

    // SDL's mouse copies of touches, and its touch copies of the mouse, are not felt twice.
    Send(MouseButton(1, 1, true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID));
    // UI pointers are the touch ids + 1: the mouse is pointer 0.
    std::vector<std::string> expected = {"down 1 400,300", "down 2 200,150", "move 1 600,300", "up 1 600,300",
                                         "down 1 80,60"};
    EXPECT_EQ(ui.calls, expected);
}

TEST_F(SdlInputTest, GamepadSticksTriggersAndButtons) {
    const SDL_JoystickID pad = 3;
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // SDL's stick y grows downward, so the full negative value has to come out as Vertical +1.
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed up
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 3000));   // inside the dead zone
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    // 3000 / 32767 is about 0.09, below the dead zone of 0.15.
    EXPECT_FLOAT_EQ(Input::GetAxis("TiltX"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Gas"), 1);
    EXPECT_TRUE(Input::GetKeyDown("gamepad left stick right"));
    EXPECT_TRUE(Input::GetKey("gamepad left stick up"));
    EXPECT_TRUE(Input::GetKey("gamepad right trigger"));
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15500));  // between release and press: held
    EXPECT_TRUE(Input::GetKey("gamepad right trigger"));
    // The raw ratio 15500 / 32767 is about 0.47 and would fail the upper bound, so Gas must be
    // lowered by a dead zone before it is reported.
    EXPECT_GT(Input::GetAxis("Gas"), 0.2f);
    EXPECT_LT(Input::GetAxis("Gas"), 0.4f);
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    EXPECT_FALSE(Input::GetKey("gamepad right trigger"));

    // Two pads holding the same button make one press, released when both let go.
    Send(PadButton(pad, SDL_CONTROLLER_BUTTON_A, true));
    Send(PadButton(4, SDL_CONTROLLER_BUTTON_A, true));
    Send(PadButton(pad, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_TRUE(Input::GetKey("gamepad a"));
    Send(PadButton(4, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_FALSE(Input::GetKey("gamepad a"));

    // Unplugging lets go of everything the pad held.
    Send(PadButton(pad, SDL_CONTROLLER_BUTTON_START, true));
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL passes the joystick instance id, the same number that the axis and button
    // events carry.
    gone.cdevice.which = pad;
    Send(gone);
    EXPECT_FALSE(Input::GetKey("gamepad start"));
    EXPECT_FALSE(Input::GetKey("gamepad left stick right"));
    // The left stick was never centred after its full push to the right, so without the cleanup
    // the axis would stay at 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(SdlInputTest, KeysAndSticksTiltWithoutAnAccelerometer) {
    ASSERT_FALSE(Input::HasAccelerometer());
    Frame();
    EXPECT_FLOAT_EQ(Input::Acceleration().x, 0);
    EXPECT_FLOAT_EQ(Input::Acceleration().z, -1);
    // The key leans the tilt over a quarter second, not at once.
    Send(Key(SDLK_RIGHT, true));
    Frame(0.1f);
    // A full lean takes 0.25 s, so 0.1 s covers 0.4 of it.
    EXPECT_NEAR(Input::Acceleration().x, 0.4f, 1e-5);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_NEAR(Input::Acceleration().x, 1.0f, 1e-5);
    Send(Key(SDLK_RIGHT, false));
    Send(Key(SDLK_a, true));
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    // Three frames move the tilt by 3 * 0.4 = 1.2, from 1.0 through level to -0.2.
    EXPECT_NEAR(Input::Acceleration().x, -0.2f, 1e-5);
    Send(Key(SDLK_a, false));
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    // Only 0.2 is left to undo, half a frame's worth, so this also checks that the tilt stops at
    // level and does not swing past it.
    EXPECT_NEAR(Input::Acceleration().x, 0.0f, 1e-5);

    Send(PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, -16384));
    Frame();
    float x = Input::Acceleration().x;
    // Half a push less the 0.15 dead zone, stretched over the remaining 0.85, gives about 0.41.
    // One frame at the keys' pace would reach only 0.07, so the stick is not eased in as keys are.
    EXPECT_NEAR(x, -(0.5f - 0.15f) / 0.85f, 1e-3);
    // x and z together keep the length of one g, as a device at rest would report.
    EXPECT_NEAR(Input::Acceleration().z, -std::sqrt(1 - x * x), 1e-5);
    // The made-up tilt must not count as a sensor reading, or the backend would take its own
    // output for a real accelerometer and stop updating it.
    EXPECT_FALSE(Input::HasAccelerometer());

    // A real accelerometer wins: the backend leaves its readings alone.
    Input::SetAcceleration({0.3f, 0, -0.95f}, true);
    Send(Key(SDLK_RIGHT, true));
    // Half a second is twice what a key needs for a full lean, so x would be 1 here if the key
    // still had a say.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(Input::Acceleration().x, 0.3f);
}

TEST_F(SdlInputTest, WindowResizeRescalesPointers) {
    input.SetWindowSize({640, 360}, {1280, 720});
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.windowID = 999;  // no such window here: the pixel density is kept
    resize.window.data1 = 1000;
    resize.window.data2 = 500;
    Send(resize);
    // The density of 2 from SetWindowSize is applied to the new 1000 by 500 points.
    EXPECT_EQ(input.ScreenSize(), Vec2(2000, 1000));
    EXPECT_EQ(ui.screen, Vec2(2000, 1000));  // the UI lays out for the new screen
    Send(MouseMove(500, 250));
    EXPECT_EQ(Input::MousePosition(), Vec2(1000, 500));
}

}  // namespace
