#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, origin top left
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// The player's devices, as one process-wide model. Platform backends (SDL events) and scenario
// scripts write it; game code reads it. Key names are lower case: "up", "down", "left", "right",
// "w", "a", "s", "d", "space", "left shift", "escape", "return", "f9", "f11", "1" ...
class Input {
   public:
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);  // went down this frame
    static bool GetKeyUp(std::string_view key);
    // "Horizontal", "Vertical" (arrows, WASD, left stick), "Gas", "Brake" (triggers),
    // "TiltX", "TiltY" (right stick), "Mouse ScrollWheel"; the desktop backend writes them.
    static float GetAxis(std::string_view axis);
    static Vec3 Acceleration();  // device tilt in g; (0, 0, -1) lying flat
    static bool HasAccelerometer();

    static Vec2 MousePosition();
    static bool GetMouseButton(int button);
    static const std::vector<Touch>& Touches();

    // Writers.
    static void SetKey(std::string_view key, bool down);
    static void SetAxis(std::string_view axis, float value);
    static void SetAcceleration(Vec3 a, bool fromDevice = true);
    static void SetMousePosition(Vec2 p);
    static void SetMouseButton(int button, bool down);
    static void SetTouches(std::vector<Touch> touches);

    // The whole device state at one moment, with this frame's edges: a recorded run puts it back
    // frame by frame and replays exactly what the devices did.
    struct Snapshot {
        std::vector<std::string> held, down, up;
        std::vector<std::pair<std::string, float>> axes;
        Vec3 acceleration{0, 0, -1};
        bool hasAccelerometer = false;
        Vec2 mouse;
        bool mouseButtons[3] = {false, false, false};
        std::vector<Touch> touches;
        bool operator==(const Snapshot& o) const;
    };
    static Snapshot Capture();
    static void Restore(const Snapshot& s);

    // Ends the frame: clears the went-down and went-up edges. The world calls it once a frame.
    static void EndFrame();
    static void Reset();
};

}  // namespace eng
