#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Easing.h"
#include "engine/ui/TweenService.h"
#include "engine/ui/Widget.h"

namespace eng {

class Button;
class ScrollView;
class UIRoot;
class UITween;

// The UI of one world: lays the widget trees out, advances UI tweens, tween-service tweens and
// scrolling after the routines of each frame, and turns pointer events into presses, releases,
// clicks and drags of the topmost widget hit.
//
// Hits: only active, enabled widgets with raycastTarget take the pointer, and none under a panel
// whose alpha is 0 (a hidden menu). A transparent widget that is a raycast target still takes
// the pointer: invisible hit areas are widgets with colour alpha 0. The topmost is the last
// drawn: later roots over earlier, children over parents, later siblings over earlier.
// A hit reaches the nearest object at or above the widget with a Button, Slider, ScrollView or a
// component taking "OnPress", "OnClick" or "OnDrag"; that object receives the messages
// "OnPress" (bool), "OnClick", "OnDragStart", "OnDrag" (movement, UI units) and "OnDragEnd".
// Dragging a button inside a scroll view past a few pixels hands the drag to the scroll view and
// cancels the click.
class UISystem : public System {
   public:
    static constexpr int DefaultScreenWidth = 1280;
    static constexpr int DefaultScreenHeight = 720;
    // Pointer travel (screen pixels) before a press becomes a drag.
    static constexpr float DragThreshold = 8;

    // The world's UI system, added on first use.
    static UISystem& Ensure(World& world);

    // --- screen ---
    void SetScreenSize(int width, int height);
    Vec2 ScreenSize() const { return screenSize; }

    // --- pointer (screen pixels, origin top left, y down) ---
    void PointerDown(Vec2 screen, int id = 0);
    void PointerMove(Vec2 screen, int id = 0);
    void PointerUp(Vec2 screen, int id = 0);
    Vec2 LastPointerScreen() const { return lastPointer; }
    // The last pointer position on the UI plane in world coordinates (UI units), through the
    // root it is over (or the first root).
    Vec3 LastPointerWorld();
    bool IsPointerOverUI();
    bool IsPointerOverUI(Vec2 screen);
    // The topmost widget that takes the pointer at a screen point; null when none.
    Widget* HitTest(Vec2 screen);

    // --- for scripts and tests: the player's pointer, aimed at the object ---
    // Aims at the centre of the object's rectangle on screen (or at `at`, screen pixels) and
    // sends real pointer events there, hit-tested like the player's: a covered, hidden, inactive,
    // zero-size or disabled target takes nothing. False with one logged error that names the
    // object the pointer would reach instead.
    bool Press(Object* object, std::optional<Vec2> at = std::nullopt);
    bool Release(Object* object);
    bool Click(Object* object, std::optional<Vec2> at = std::nullopt);
    // Whether the pointer, aimed as those three do, reaches the object now; the point it lands on,
    // or what stands in the way. Logs nothing: a test or script may wait for a panel to appear.
    bool Aim(Object* object, std::optional<Vec2> at, Vec2* point, std::string* problem);
    // The object a pointer at this screen point would press (the nearest button, slider, scroll
    // view or pointer handler at or above the topmost widget hit); null when none.
    Object* ReceiverAt(Vec2 screen);

    // --- drawing ---
    struct DrawItem {
        Widget* widget = nullptr;  // a Sprite, Label or TextureView
        UIRoot* root = nullptr;
        std::array<Vec2, 4> quad{};  // screen corners, as Widget::ScreenQuad
        Color color;                 // the widget colour with the panel alphas folded in
        bool clipped = false;        // inside a scroll view: draw only within clip
        UIRect clip;                 // screen pixels, x, y the top-left corner
    };
    // Every visible graphic in drawing order, laid out now.
    std::vector<DrawItem> DrawList();
    // The roots in drawing order.
    std::vector<UIRoot*> Roots();
    void UpdateLayout();

    // --- frame ---
    void AfterRoutines(float dt, float unscaledDt) override;
    void OnSceneUnloading() override;

    // --- registration, by the components themselves ---
    void AddRoot(UIRoot* r);
    void RemoveRoot(UIRoot* r);
    void AddTween(UITween* t);
    void RemoveTween(UITween* t);
    void AddButton(Button* b);
    void RemoveButton(Button* b);
    void AddScrollView(ScrollView* s);
    void RemoveScrollView(ScrollView* s);

    // --- tween service ---
    enum class TweenKind { Move, Rotate, Scale };
    TweenId StartTween(TweenKind kind, Object* object, Vec3 target, float seconds, std::string_view easing,
                       TweenOptions options);
    void StopTweens(const Object* object);
    void StopTween(TweenId id);
    bool IsTweening(const Object* object) const;
    int RunningTweens() const { return static_cast<int>(serviceTweens.size()); }

   private:
    struct Hit {
        Widget* widget = nullptr;
        UIRoot* root = nullptr;
    };
    struct Visit {
        Widget* widget;
        UIRoot* root;
        float panelAlpha;
        bool clipped;
        UIRect clip;
    };
    // Walks every active widget in drawing order (branches under a zero panel alpha skipped).
    void Walk(const std::function<void(const Visit&)>& fn);
    Hit HitAt(Vec2 screen);
    Object* HandlerOf(Object* hit) const;
    Object* DragHandlerOf(Object* hit) const;

    struct PointerState {
        Ref<Object> target;   // receives press, release and click
        Ref<Object> dragger;  // receives the drag
        Vec2 start;
        Vec2 last;
        bool pressed = false;  // the press went through (not a disabled button)
        bool dragging = false;
        bool cancelled = false;
    };
    void BeginPress(PointerState& s);
    void EndPress(PointerState& s, bool click);
    void Hover(Vec2 screen);
    bool AimScripted(Object* object, const char* verb, std::optional<Vec2> at, Vec2& point);

    struct ServiceTween {
        TweenId id;
        TweenKind kind;
        Ref<Object> object;
        Vec3 from, to;
        float duration, delay, elapsed = 0;
        int direction = 1;
        bool started = false;
        float lastEased = 0;  // the eased progress applied last
        EaseType ease;
        TweenOptions options;
    };
    void AdvanceServiceTweens(float dt, float unscaledDt);
    void ApplyServiceTween(ServiceTween& t, float e);

    Vec2 screenSize{DefaultScreenWidth, DefaultScreenHeight};
    Vec2 lastPointer{DefaultScreenWidth * 0.5f, DefaultScreenHeight * 0.5f};
    bool pointerSeen = false;
    std::map<int, PointerState> pointers;
    // Scripted holds: the pointer id of each, found by target. Their ids stay clear of the mouse
    // and of touches.
    std::vector<std::pair<int, Ref<Object>>> scripted;
    int nextScriptedId = 1 << 20;
    Ref<Button> hovered;

    std::vector<Ref<UIRoot>> roots;
    std::vector<Ref<UITween>> tweens;
    std::vector<Ref<Button>> buttons;
    std::vector<Ref<ScrollView>> scrollViews;
    std::vector<ServiceTween> serviceTweens;
    TweenId nextTweenId = 1;
};

}  // namespace eng
