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
    if (isDown && !was) {
        s.held.emplace(k);
        s.down.emplace(k);
    } else if (!isDown && was) {
        s.held.erase(s.held.find(k));
        s.up.emplace(k);
    }
}

void Input::SetAxis(std::string_view a, float v) { S().axes[std::string(a)] = Clamp(v, -1.0f, 1.0f); }
void Input::SetAcceleration(Vec3 a, bool fromDevice) {
    S().acceleration = a;
    if (fromDevice) S().hasAccelerometer = true;
}
void Input::SetMousePosition(Vec2 p) { S().mouse = p; }
void Input::SetMouseButton(int b, bool d) {
    if (b >= 0 && b < 3) S().mouseButtons[b] = d;
}
void Input::SetTouches(std::vector<Touch> t) { S().touches = std::move(t); }

void Input::EndFrame() {
    S().down.clear();
    S().up.clear();
}

void Input::Reset() { S() = InputState{}; }

}  // namespace eng
