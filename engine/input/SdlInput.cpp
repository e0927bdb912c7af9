/*
 * Feeds SDL events into the shared Input state and, as pointer events, into a UITarget.
 * HandleEvent translates events as they arrive; keyboard and gamepad presses pass through Hold,
 * which counts the sources of a key name so that Input sees one press and one release. Update then
 * adds what depends on the whole frame, a simulated tilt and the key bindings, and EndFrame
 * retires finished touches and the wheel. The order in a frame is therefore events, Update, world
 * step, EndFrame. Open and Close bracket the SDL subsystems, and Close also drops the gamepads and
 * the accelerometer.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace eng {

namespace {

// Built once on first use and returned by reference, so lookups on later key events cost a hash
// search and no construction.
const std::unordered_map<int, std::string>& KeyTable() {
    static const std::unordered_map<int, std::string> table = [] {
        std::unordered_map<int, std::string> t;
        // SDL's codes for letters and digits are their ASCII characters, letters in lower case, so
        // the code doubles as the name.
        for (int c = 'a'; c <= 'z'; ++c) t[c] = std::string(1, char(c));
        for (int c = '0'; c <= '9'; ++c) t[c] = std::string(1, char(c));
        // F1 to F12 and F13 to F24 are two separate runs of consecutive codes, hence two loops: i
        // = 0 gives "f1" in the first and "f13" in the second.
        for (int i = 0; i < 12; ++i) t[SDLK_F1 + i] = "f" + std::to_string(i + 1);
        for (int i = 0; i < 12; ++i) t[SDLK_F13 + i] = "f" + std::to_string(i + 13);
        // Listed one by one because SDL places keypad 0 after keypad 9, so adding a digit to
        // SDLK_KP_0 would give wrong codes.
        const int keypad[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                              SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
        for (int i = 0; i < 10; ++i) t[keypad[i]] = "keypad " + std::to_string(i);
        const std::pair<int, const char*> named[] = {
            {SDLK_UP, "up"},
            {SDLK_DOWN, "down"},
            {SDLK_LEFT, "left"},
            {SDLK_RIGHT, "right"},
            {SDLK_SPACE, "space"},
            {SDLK_RETURN, "return"},
            {SDLK_ESCAPE, "escape"},
            {SDLK_BACKSPACE, "backspace"},
            {SDLK_TAB, "tab"},
            {SDLK_DELETE, "delete"},
            {SDLK_INSERT, "insert"},
            {SDLK_HOME, "home"},
            {SDLK_END, "end"},
            {SDLK_PAGEUP, "page up"},
            {SDLK_PAGEDOWN, "page down"},
            {SDLK_LSHIFT, "left shift"},
            {SDLK_RSHIFT, "right shift"},
            {SDLK_LCTRL, "left ctrl"},
            {SDLK_RCTRL, "right ctrl"},
            {SDLK_LALT, "left alt"},
            {SDLK_RALT, "right alt"},
            {SDLK_LGUI, "left super"},
            {SDLK_RGUI, "right super"},
            {SDLK_CAPSLOCK, "caps lock"},
            {SDLK_NUMLOCKCLEAR, "numlock"},
            {SDLK_SCROLLLOCK, "scroll lock"},
            {SDLK_PRINTSCREEN, "print screen"},
            {SDLK_PAUSE, "pause"},
            {SDLK_MENU, "menu"},
            {SDLK_KP_ENTER, "keypad enter"},
            {SDLK_KP_PLUS, "keypad +"},
            {SDLK_KP_MINUS, "keypad -"},
            {SDLK_KP_MULTIPLY, "keypad *"},
            {SDLK_KP_DIVIDE, "keypad /"},
            {SDLK_KP_PERIOD, "keypad ."},
            {SDLK_MINUS, "-"},
            {SDLK_EQUALS, "="},
            {SDLK_COMMA, ","},
            {SDLK_PERIOD, "."},
            {SDLK_SLASH, "/"},
            {SDLK_SEMICOLON, ";"},
            {SDLK_QUOTE, "'"},
            {SDLK_LEFTBRACKET, "["},
            {SDLK_RIGHTBRACKET, "]"},
            {SDLK_BACKSLASH, "\\"},
            {SDLK_BACKQUOTE, "`"},
        };
        for (auto& [k, n] : named) t[k] = n;
        return t;
    }();
    return table;
}

// Indexed directly by SDL_GameControllerButton, so the order must match SDL's enum; the assert
// below catches a wrong count but not swapped entries.
const char* const kButtonNames[] = {
    "gamepad a",
    "gamepad b",
    "gamepad x",
    "gamepad y",
    "gamepad back",
    "gamepad guide",
    "gamepad start",
    "gamepad left stick",
    "gamepad right stick",
    "gamepad left shoulder",
    "gamepad right shoulder",
    "gamepad dpad up",
    "gamepad dpad down",
    "gamepad dpad left",
    "gamepad dpad right",
    "gamepad misc",
    "gamepad paddle 1",
    "gamepad paddle 2",
    "gamepad paddle 3",
    "gamepad paddle 4",
    "gamepad touchpad",
};
static_assert(std::size(kButtonNames) == SDL_CONTROLLER_BUTTON_MAX);

// Analog inputs read as keys once pushed past half way (and let go below a third, so a stick
// resting near the line does not chatter).
struct AxisKey {
    // One direction of one axis. The axis value times `sign` is the push in that direction, so a
    // stick needs two entries per axis while a trigger, which rests at 0 and only goes positive,
    // needs one.
    int axis;
    float sign;
    const char* name;
};
// SDL's y axes grow downwards, which is why "up" has sign -1: a stick pushed fully up reads -1 and
// gives a push of 1.
const AxisKey kAxisKeys[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, -1, "gamepad left stick left"},
    {SDL_CONTROLLER_AXIS_LEFTX, 1, "gamepad left stick right"},
    {SDL_CONTROLLER_AXIS_LEFTY, -1, "gamepad left stick up"},
    {SDL_CONTROLLER_AXIS_LEFTY, 1, "gamepad left stick down"},
    {SDL_CONTROLLER_AXIS_RIGHTX, -1, "gamepad right stick left"},
    {SDL_CONTROLLER_AXIS_RIGHTX, 1, "gamepad right stick right"},
    {SDL_CONTROLLER_AXIS_RIGHTY, -1, "gamepad right stick up"},
    {SDL_CONTROLLER_AXIS_RIGHTY, 1, "gamepad right stick down"},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, "gamepad left trigger"},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, "gamepad right trigger"},
};
// The gap between the two values is what gives each axis key its memory: a push of 0.4 neither
// presses nor releases it.
constexpr float kAxisKeyOn = 0.5f, kAxisKeyOff = 0.35f;

// Input's axis names, in SDL's axis order; the y axes are flipped so up is positive.
const char* const kAxisNames[] = {"Horizontal", "Vertical", "TiltX", "TiltY", "Brake", "Gas"};
static_assert(std::size(kAxisNames) == SDL_CONTROLLER_AXIS_MAX);

// The UI's pointer numbers: the mouse is 0, as the UI hovers with it; fingers follow it.
constexpr int kMousePointer = 0;
int FingerPointer(int touchId) { return touchId + 1; }
constexpr float kStandardGravity = 9.80665f;

// Maps SDL's numbering, where middle comes before right, to Input's 0 left, 1 right, 2 middle.
// Other buttons give -1, which the caller must drop before using it as an index.
int MouseButtonIndex(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Device state and the helpers that publish it, defined here so that the header needs no SDL
// include.
struct SdlInput::Impl {
    struct Pad {
        // Owned: DropPad closes it. It stays null if an axis or button event creates the entry
        // before a controller was opened for it.
        SDL_GameController* controller = nullptr;
        float axes[SDL_CONTROLLER_AXIS_MAX] = {};  // after the dead zone, SDL's signs
        std::set<std::string> keys;                // buttons and axis keys this pad holds
    };
    std::map<SDL_JoystickID, Pad> pads;
    // How many sources (keyboard, each pad) hold each key: two pads pressing "gamepad a" make one press.
    std::map<std::string, int, std::less<>> holds;
    // Key names the keyboard holds, kept apart from the pads' keys so that losing focus releases
    // the keyboard's share alone.
    std::set<std::string> keyboard;
    SDL_Sensor* accelerometer = nullptr;
    // True only after SDL_InitSubSystem succeeded, so Close quits the subsystems exactly when Open
    // started them.
    bool started = false;
    bool mouseLeft = false;
    float wheel = 0;
    // Tilt from the keys alone, from -1 to 1, carried from frame to frame so that it can ease
    // towards its target.
    float keyTilt = 0;

    // Ties SDL's finger id to the small touch id used in `touches`. A finger leaves this list as
    // soon as it lifts, while its touch stays until EndFrame.
    struct Finger {
        SDL_FingerID id;
        int pointer;
    };
    std::vector<Finger> fingers;  // by touch index
    std::vector<Touch> touches;

    // Callers must report real changes only, one down and one up per source, or the count drifts.
    // With two sources the count goes 0, 1, 2, 1, 0, and Input hears about the first and last
    // steps alone. An up with no hold is ignored.
    void Hold(const std::string& key, bool down) {
        int& n = holds[key];
        if (down) {
            if (n++ == 0) Input::SetKey(key, true);
        } else if (n > 0 && --n == 0) {
            Input::SetKey(key, false);
        }
    }

    // Filters out reports that change nothing for this pad, which keeps each pad's share in
    // `holds` at one or zero per key.
    void PadKey(Pad& pad, const std::string& key, bool down) {
        bool has = pad.keys.count(key) > 0;
        if (down == has) return;
        if (down)
            pad.keys.insert(key);
        else
            pad.keys.erase(key);
        Hold(key, down);
    }

    // The strongest push of any pad on an axis.
    float Strongest(int axis) const {
        // Compares by size but keeps the sign: pads at 0.4 and -0.7 give -0.7. On a tie the pad
        // with the lower id wins, and with no pads the result is 0.
        float v = 0;
        for (auto& [id, pad] : pads)
            if (std::abs(pad.axes[axis]) > std::abs(v)) v = pad.axes[axis];
        return v;
    }

    // Rewrites every axis from all pads, so a value left by one that has just been removed is
    // replaced by the next strongest or by 0.
    void PublishAxes() {
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            float v = Strongest(a);
            bool flip = a == SDL_CONTROLLER_AXIS_LEFTY || a == SDL_CONTROLLER_AXIS_RIGHTY;
            Input::SetAxis(kAxisNames[a], flip ? -v : v);
        }
    }

    void DropPad(SDL_JoystickID id) {
        auto it = pads.find(id);
        if (it == pads.end()) return;
        // A copy, because PadKey erases from the pad's own set, which would invalidate the loop's
        // iterator.
        std::set<std::string> keys = it->second.keys;
        // Releasing through PadKey lowers the shared counts, so a key that another pad or the
        // keyboard also holds stays down.
        for (const auto& k : keys) PadKey(it->second, k, false);
        if (it->second.controller) SDL_GameControllerClose(it->second.controller);
        pads.erase(it);
        // Must follow the erase, or the removed pad's last axis values would still count.
        PublishAxes();
    }

    void Publish() { Input::SetTouches(touches); }

    // Lowest id that no touch uses. It searches `touches` rather than `fingers`, so the id of a
    // finger lifted this frame is not reused before EndFrame removes its touch. With touches 0 and
    // 2 present the result is 1.
    int FreePointer() const {
        for (int p = 0;; ++p) {
            bool used = std::any_of(touches.begin(), touches.end(), [p](const Touch& t) { return t.id == p; });
            if (!used) return p;
        }
    }
};

SdlInput::SdlInput() : impl(std::make_unique<Impl>()) {}
SdlInput::~SdlInput() { Close(); }

void SdlInput::Open() {
    if (impl->started) return;
    // On failure `started` stays false, so a later Open tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log::Warning(std::string("No gamepads or sensors: ") + SDL_GetError());
        return;
    }
    impl->started = true;
    // Controllers already plugged in arrive as connection events; the accelerometer does not.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // Takes the first accelerometer that opens; one that fails to open is passed over for the
        // next.
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        impl->accelerometer = SDL_SensorOpen(i);
        if (impl->accelerometer) break;
    }
}

void SdlInput::Close() {
    while (!impl->pads.empty()) impl->DropPad(impl->pads.begin()->first);
    // The sensor and the controllers have to be closed while their subsystems still run, so the
    // quit comes last. Clearing the pointer and the flag lets Close run again, as the destructor
    // does after an explicit Close.
    if (impl->accelerometer) SDL_SensorClose(impl->accelerometer);
    impl->accelerometer = nullptr;
    if (impl->started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    impl->started = false;
}

void SdlInput::SetWindowSize(Vec2 window, Vec2 screen) {
    // Sizes that are not positive are ignored and the previous ones kept. This also keeps the
    // divisions by windowSize in HandleEvent away from zero.
    if (window.x > 0 && window.y > 0) windowSize = window;
    if (screen.x > 0 && screen.y > 0) screenSize = screen;
    if (ui) ui->ScreenResized(screenSize);
}

void SdlInput::HandleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Impl& s = *impl;
    // Mouse events come in window coordinates. With a window 1280 wide and a screen of 2560
    // pixels, x = 100 becomes 200.
    auto toScreen = [this](float x, float y) {
        return Vec2{x * screenSize.x / windowSize.x, y * screenSize.y / windowSize.y};
    };

    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) break;
            bool down = e.type == SDL_KEYDOWN;
            // Skips a change already known, such as the key-up that arrives after a focus loss has
            // released the key; Hold relies on this.
            if (down == (s.keyboard.count(name) > 0)) break;
            if (down)
                s.keyboard.insert(name);
            else
                s.keyboard.erase(name);
            s.Hold(name, down);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // our own touch handling moves the mouse
            Vec2 p = toScreen(float(e.motion.x), float(e.motion.y));
            Input::SetMousePosition(p);
            if (ui) ui->PointerMove(kMousePointer, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 p = toScreen(float(e.button.x), float(e.button.y));
            // Set before the button is looked up, so even a button Input has no index for updates
            // the position.
            Input::SetMousePosition(p);
            int b = MouseButtonIndex(e.button.button);
            if (b < 0) break;
            Input::SetMouseButton(b, down);
            // The UI gets a down or an up only when the left button's state really changes, so its
            // presses and releases alternate.
            if (b == 0 && down != s.mouseLeft) {
                s.mouseLeft = down;
                if (ui) down ? ui->PointerDown(kMousePointer, p) : ui->PointerUp(kMousePointer, p);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL negates the amount when the system scrolls in the flipped direction; undoing
            // that gives the same sign on either setting.
            float y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            // Adds up over the frame, since several wheel events can arrive in one: two notches of
            // 1 publish 0.2. EndFrame sets it back to 0.
            s.wheel += y * 0.1f;
            Input::SetAxis("Mouse ScrollWheel", s.wheel);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of the mouse
            // Finger positions are fractions of the window, so they scale by the screen size alone
            // and do not go through toScreen.
            Vec2 p{e.tfinger.x * screenSize.x, e.tfinger.y * screenSize.y};
            auto f =
                std::find_if(s.fingers.begin(), s.fingers.end(), [&](auto& x) { return x.id == e.tfinger.fingerId; });
            if (e.type == SDL_FINGERDOWN) {
                if (f != s.fingers.end()) break;
                int pointer = s.FreePointer();
                s.fingers.push_back({e.tfinger.fingerId, pointer});
                s.touches.push_back({pointer, p, Touch::Phase::Began});
                if (ui) ui->PointerDown(FingerPointer(pointer), p);
                // Touch 0 also acts as the left mouse button in Input. The UI is not told of that,
                // as it already has this finger as pointer 1.
                if (pointer == 0) {
                    Input::SetMousePosition(p);
                    Input::SetMouseButton(0, true);
                }
            } else {
                if (f == s.fingers.end()) break;
                int pointer = f->pointer;
                // Always finds a match: a touch is added along with its finger, and EndFrame
                // removes only ended touches, whose fingers have left the list.
                auto t = std::find_if(s.touches.begin(), s.touches.end(), [&](auto& x) { return x.id == pointer; });
                t->position = p;
                if (e.type == SDL_FINGERUP) {
                    // The touch stays in the list as Ended so the world can see it this frame;
                    // only the finger entry goes now. `pointer` was copied out earlier because the
                    // erase invalidates `f`.
                    t->phase = Touch::Phase::Ended;
                    s.fingers.erase(f);
                    if (ui) ui->PointerUp(FingerPointer(pointer), p);
                } else {
                    // A finger that lands and moves within one frame stays Began, otherwise the
                    // game would miss the start of the touch.
                    if (t->phase != Touch::Phase::Began) t->phase = Touch::Phase::Moved;
                    if (ui) ui->PointerMove(FingerPointer(pointer), p);
                }
                if (pointer == 0) {
                    Input::SetMousePosition(p);
                    if (e.type == SDL_FINGERUP) Input::SetMouseButton(0, false);
                }
            }
            s.Publish();
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here, an instance id in every other controller event.
            if (SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(e.cdevice.which))) break;
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
                break;
            }
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            s.pads[id].controller = c;
            Log::Info(std::string("Gamepad connected: ") +
                      (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            s.DropPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) break;
            Impl::Pad& pad = s.pads[e.caxis.which];
            // SDL's range is -32768 to 32767, so the lowest value would come out slightly below -1
            // without the clamp.
            float raw = std::max(-1.0f, e.caxis.value / 32767.0f);
            float mag = std::abs(raw);
            // Rescales what lies beyond the dead zone so the value starts from 0 at its edge
            // instead of jumping. With deadZone 0.15 a raw 0.575 gives 0.425 / 0.85 = 0.5, and a
            // full push still gives 1. deadZone has to stay below 1.
            float v = mag < deadZone ? 0.0f : std::copysign((mag - deadZone) / (1 - deadZone), raw);
            pad.axes[e.caxis.axis] = v;
            for (const AxisKey& k : kAxisKeys) {
                if (k.axis != e.caxis.axis) continue;
                float push = v * k.sign;
                bool held = pad.keys.count(k.name) > 0;
                if (!held && push > kAxisKeyOn) s.PadKey(pad, k.name, true);
                if (held && push < kAxisKeyOff) s.PadKey(pad, k.name, false);
            }
            s.PublishAxes();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
                s.PadKey(s.pads[e.cbutton.which], kButtonNames[e.cbutton.button], e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_SENSORUPDATE:
            if (s.accelerometer && e.sensor.which == SDL_SensorGetInstanceID(s.accelerometer)) {
                // SDL reports m/s² pushing away from the ground; Input reads g with gravity down.
                const float* d = e.sensor.data;
                // Negating turns SDL's upward push into gravity's pull and the division gives g: a
                // reading of (0, 9.80665, 0) becomes (0, -1, 0).
                Input::SetAcceleration(Vec3{-d[0], -d[1], -d[2]} / kStandardGravity, true);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Vec2 window{float(e.window.data1), float(e.window.data2)};
                // Fallback that keeps the current pixel density, used when the window cannot be
                // found or reports no pixel size.
                Vec2 screen{window.x * screenSize.x / windowSize.x, window.y * screenSize.y / windowSize.y};
                if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
                    int pw = 0, ph = 0;
                    SDL_GetWindowSizeInPixels(w, &pw, &ph);
                    if (pw > 0 && ph > 0) screen = {float(pw), float(ph)};
                }
                SetWindowSize(window, screen);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go while another window has the keyboard never come up here.
                std::set<std::string> keys = s.keyboard;
                // Loops over the copy, as each step erases from `keyboard`. Pads are left alone
                // because this event concerns the keyboard.
                for (const auto& k : keys) {
                    s.keyboard.erase(k);
                    s.Hold(k, false);
                }
            }
            break;
        default:
            break;
    }
}

void SdlInput::Update(World& world, float dt) {
    Impl& s = *impl;
    // A real accelerometer takes precedence; the simulated tilt is computed only without one.
    if (!Input::HasAccelerometer()) {
        // Opposite directions cancel: right and left together give 0, so the tilt eases back to
        // level.
        float target =
            float((Input::GetKey("right") || Input::GetKey("d")) - (Input::GetKey("left") || Input::GetKey("a")));
        float step = tiltSpeed * dt;
        // Moves at most `step` towards the target without overshooting. At tiltSpeed 4 and dt 0.05
        // the step is 0.2, so going from level to full lean takes five frames. dt must not be
        // negative, as the clamp needs its low bound below its high one.
        s.keyTilt += std::clamp(target - s.keyTilt, -step, step);
        // Either stick leans it too: the left one is where a thumb steers.
        float x = std::clamp(
            s.keyTilt + s.Strongest(SDL_CONTROLLER_AXIS_LEFTX) + s.Strongest(SDL_CONTROLLER_AXIS_RIGHTX), -1.0f, 1.0f);
        float y = -s.Strongest(SDL_CONTROLLER_AXIS_RIGHTY);
        // z completes a vector of length 1 with gravity pointing down: x = 0.6 and y = 0 give z =
        // -0.8. The max keeps the root real when both sticks are pushed far, as with x = 1 and y =
        // 1.
        Input::SetAcceleration({x, y, -std::sqrt(std::max(0.0f, 1 - x * x - y * y))}, false);
    }
    // Runs after the frame's events, whose key edges it reads, and does nothing until a UI is set.
    if (ui) bindings.Update(world, *ui);
}

void SdlInput::EndFrame() {
    Impl& s = *impl;
    // Ended touches have been visible for one frame and go now, which frees their ids. The rest
    // become Stationary until a new motion event marks them Moved.
    s.touches.erase(
        std::remove_if(s.touches.begin(), s.touches.end(), [](auto& t) { return t.phase == Touch::Phase::Ended; }),
        s.touches.end());
    for (auto& t : s.touches) t.phase = Touch::Phase::Stationary;
    s.Publish();
    if (s.wheel != 0) {
        s.wheel = 0;
        Input::SetAxis("Mouse ScrollWheel", 0);
    }
}

std::string SdlInput::KeyName(int sdlKeycode) {
    auto& t = KeyTable();
    auto it = t.find(sdlKeycode);
    return it == t.end() ? std::string() : it->second;
}

std::string SdlInput::ButtonName(int sdlButton) {
    // The range check makes any integer acceptable; one outside SDL's buttons gives an empty name.
    return sdlButton >= 0 && sdlButton < SDL_CONTROLLER_BUTTON_MAX ? kButtonNames[sdlButton] : "";
}

const std::set<std::string, std::less<>>& SdlInput::KeyNames() {
    // Collected once from the same tables HandleEvent uses, so a name added to one of them appears
    // here without further work.
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> n;
        for (auto& [code, name] : KeyTable()) n.insert(name);
        for (const char* b : kButtonNames) n.insert(b);
        for (const AxisKey& k : kAxisKeys) n.insert(k.name);
        return n;
    }();
    return names;
}

const std::set<std::string, std::less<>>& SdlInput::AxisNames() {
    static const std::set<std::string, std::less<>> names(std::begin(kAxisNames), std::end(kAxisNames));
    return names;
}

}  // namespace eng
