/*
 * Freezes game time and sound while the toggle is on and restores the earlier values when it goes
 * off. It also filters pointer hits by the picture's alpha, using a check made once in Start. The
 * remembered values are held in TheManager::flow, not in the component.
 */
#include "game/flow/MenuPause.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "game/core/TheManager.h"

using namespace eng;

void MenuPause::Awake() {}

void MenuPause::Start() {
    image = GetObject().GetComponent<Sprite>();
    Sprite* s = image.Get();
    // Returning early leaves readable false, and the hit test then accepts every point it is asked
    // about.
    if (!s || !s->texture) {
        Log::Error("This script need an Image with a readbale Texture2D to work.");
        return;
    }
    if (s->texture->pixels.empty()) {
        Log::Error("the image's texture has no readable pixels");
        Log::Error("This script need an Image with a readbale Texture2D to work.");
        return;
    }
    readable = true;
}

void MenuPause::MenuOn() {
    // Both values must be stored before they are set to 0. Calling this while already paused would
    // store the zeros, and MenuOff would then restore a frozen, silent game.
    TheManager::flow.rememberedTimeScale = Time::TimeScale();
    TheManager::flow.rememberedVolume = AudioListener::Volume();
    Time::SetTimeScale(0);
    AudioListener::SetVolume(0);
    paused = true;
}

void MenuPause::MenuOff() {
    Time::SetTimeScale(TheManager::flow.rememberedTimeScale);
    AudioListener::SetVolume(TheManager::flow.rememberedVolume);
    paused = false;
}

void MenuPause::OnToggle(bool on) {
    isOn = on;
    // Checking paused makes a repeated on or off harmless: only a real change reaches MenuOn or
    // MenuOff.
    if (on && !paused)
        MenuOn();
    else if (!on && paused)
        MenuOff();
}

bool MenuPause::IsRaycastLocationValid(Vec2 screen) const {
    const Sprite* s = image.Get();
    if (!readable || !s || !s->texture) return true;
    // The point in the rectangle, 0..1 from the bottom-left corner.
    auto q = s->ScreenQuad();  // bottom-left, top-left, top-right, bottom-right (screen, y down)
    // Working along the quad's own edges lets the test follow a rotated image.
    Vec2 ex = q[3] - q[0], ey = q[1] - q[0], d = screen - q[0];
    // Projects the point onto the bottom edge: 50 pixels along an edge of 200 gives 50 * 200 /
    // 40000 = 0.25. An edge of zero length gives 0 and avoids a division by zero.
    float lx = (ex.x * ex.x + ex.y * ex.y) > 0 ? (d.x * ex.x + d.y * ex.y) / (ex.x * ex.x + ex.y * ex.y) : 0;
    float ly = (ey.x * ey.x + ey.y * ey.y) > 0 ? (d.x * ey.x + d.y * ey.y) / (ey.x * ey.x + ey.y * ey.y) : 0;
    if (lx < 0 || lx > 1 || ly < 0 || ly > 1) return false;
    const Texture& t = *s->texture;
    // Bilinear sample; texture row 0 is the top.
    float px = lx * (t.width - 1), py = (1 - ly) * (t.height - 1);
    // For a texture 101 pixels wide, lx 0.255 gives px 25.5: columns 25 and 26 then count half
    // each.
    int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
    float fx = px - x0, fy = py - y0;
    auto a = [&](int x, int y) { return t.GetPixel(x, y).a; };
    float top = a(x0, y0) * (1 - fx) + a(x0 + 1, y0) * fx;
    float bottom = a(x0, y0 + 1) * (1 - fx) + a(x0 + 1, y0 + 1) * fx;
    // With alpha 0 in the upper row and 0.4 in the lower, fy 0.5 gives 0.2 and the point counts;
    // fy 0.2 gives 0.08 and it does not.
    return top * (1 - fy) + bottom * fy > 0.1f;
}

CARSHOP_COMPONENT(MenuPause) {
    t.Field("isOn", &MenuPause::isOn)
        .Method("MenuOn", &MenuPause::MenuOn)
        .Method("MenuOff", &MenuPause::MenuOff)
        .Method("OnToggle", &MenuPause::OnToggle)
        .Method("Toggle", &MenuPause::Toggle);
}
