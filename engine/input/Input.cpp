/*
 * Holds one process-wide device state that the setters write and the getters read. Key changes go
 * through SetKey, which updates the held set and records an edge in down or up. Edges pile up
 * until EndFrame clears them, so readers of GetKeyDown and GetKeyUp must run before that. Capture
 * and Restore copy the whole state out and in, edges included, so a restored frame looks to its
 * readers like the recorded one.
 */
#include "engine/input/Input.h"

#include <map>
#include <set>

namespace eng {

namespace {
struct InputState {
    std::set<std::string, std::less<>> held, down, up;
    std::map<std::string, float, std::less<>> axes;
    Vec3 acceleration{0, 0, -1};
    bool hasAccelerometer = false;
    Vec2 mouse;
    bool mouseButtons[3] = {false, false, false};
    std::vector<Touch> touches;
};
InputState& S() {
    static InputState s;
    return s;
}
}  // namespace

bool Input::GetKey(std::string_view k) { return S().held.count(k) > 0; }
bool Input::GetKeyDown(std::string_view k) { return S().down.count(k) > 0; }
bool Input::GetKeyUp(std::string_view k) { return S().up.count(k) > 0; }

float Input::GetAxis(std::string_view a) {
    auto& s = S();
    auto it = s.axes.find(a);
    float v = it == s.axes.end() ? 0.0f : it->second;
    // The arrow keys and WASD stand in for the two main axes.
    if (a == "Horizontal") {
        if (GetKey("right") || GetKey("d")) v += 1;
        if (GetKey("left") || GetKey("a")) v -= 1;
    } else if (a == "Vertical") {
        if (GetKey("up") || GetKey("w")) v += 1;
        if (GetKey("down") || GetKey("s")) v -= 1;
    }
    // Keys add to the written value, so the sum needs the clamp: a stick at 0.6 with "right" held
    // gives 1.6, returned as 1, while "left" instead gives -0.4. Opposite keys cancel out.
    return Clamp(v, -1.0f, 1.0f);
}

Vec3 Input::Acceleration() { return S().acceleration; }
bool Input::HasAccelerometer() { return S().hasAccelerometer; }
Vec2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseButtons[b]; }
const std::vector<Touch>& Input::Touches() { return S().touches; }

void Input::SetKey(std::string_view k, bool isDown) {
    auto& s = S();
    bool was = s.held.count(k) > 0;
    // Only a change makes an edge, so a repeated press while held adds nothing. A press and
    // release within one frame leaves the key in both down and up but not in held.
    if (isDown && !was) {
        s.held.emplace(k);
        s.down.emplace(k);
    } else if (!isDown && was) {
        // std::set erases by a string_view key only from C++23 on, hence the find; `was`
        // guarantees that it succeeds.
        s.held.erase(s.held.find(k));
        s.up.emplace(k);
    }
}

void Input::SetAxis(std::string_view a, float v) { S().axes[std::string(a)] = Clamp(v, -1.0f, 1.0f); }
void Input::SetAcceleration(Vec3 a, bool fromDevice) {
    S().acceleration = a;
    // A value with fromDevice false leaves the flag as it was; only Reset or Restore can lower it.
    if (fromDevice) S().hasAccelerometer = true;
}
void Input::SetMousePosition(Vec2 p) { S().mouse = p; }
void Input::SetMouseButton(int b, bool d) {
    if (b >= 0 && b < 3) S().mouseButtons[b] = d;
}
void Input::SetTouches(std::vector<Touch> t) { S().touches = std::move(t); }

// Floats compare exactly and touches in list order, so the same fingers listed differently are
// unequal. An axis written as 0 also differs from one never written.
bool Input::Snapshot::operator==(const Snapshot& o) const {
    auto sameTouches = [](const std::vector<Touch>& a, const std::vector<Touch>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].id != b[i].id || a[i].phase != b[i].phase || a[i].position.x != b[i].position.x ||
                a[i].position.y != b[i].position.y)
                return false;
        return true;
    };
    return held == o.held && down == o.down && up == o.up && axes == o.axes && acceleration.x == o.acceleration.x &&
           acceleration.y == o.acceleration.y && acceleration.z == o.acceleration.z &&
           hasAccelerometer == o.hasAccelerometer && mouse.x == o.mouse.x && mouse.y == o.mouse.y &&
           mouseButtons[0] == o.mouseButtons[0] && mouseButtons[1] == o.mouseButtons[1] &&
           mouseButtons[2] == o.mouseButtons[2] && sameTouches(touches, o.touches);
}

Input::Snapshot Input::Capture() {
    auto& s = S();
    Snapshot out;
    out.held.assign(s.held.begin(), s.held.end());
    out.down.assign(s.down.begin(), s.down.end());
    out.up.assign(s.up.begin(), s.up.end());
    out.axes.assign(s.axes.begin(), s.axes.end());
    out.acceleration = s.acceleration;
    out.hasAccelerometer = s.hasAccelerometer;
    out.mouse = s.mouse;
    for (int i = 0; i < 3; ++i) out.mouseButtons[i] = s.mouseButtons[i];
    out.touches = s.touches;
    return out;
}

void Input::Restore(const Snapshot& in) {
    auto& s = S();
    s.held = {in.held.begin(), in.held.end()};
    s.down = {in.down.begin(), in.down.end()};
    s.up = {in.up.begin(), in.up.end()};
    s.axes = {in.axes.begin(), in.axes.end()};
    s.acceleration = in.acceleration;
    s.hasAccelerometer = in.hasAccelerometer;
    s.mouse = in.mouse;
    for (int i = 0; i < 3; ++i) s.mouseButtons[i] = in.mouseButtons[i];
    s.touches = in.touches;
}

void Input::EndFrame() {
    S().down.clear();
    S().up.clear();
}

void Input::Reset() { S() = InputState{}; }

}  // namespace eng
