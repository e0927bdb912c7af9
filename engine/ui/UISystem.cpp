/*
 * Runs one world's UI on a single tree walk: Walk visits widgets in drawing order, DrawList
 * collects what it visits, and HitAt keeps the last widget that accepts a point. Pointer events
 * turn a hit into a handler by climbing its parents, then keep a PointerState per pointer id from
 * down to up. Scripted presses go through the same pointer functions, under ids of their own. Once
 * a frame AfterRoutines advances tweens, lays out, scrolls and tints, in that order. Messages and
 * callbacks may change or end nearly anything here, so lists are copied and objects are fetched
 * again through Ref around them.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITween.h"

namespace eng {

namespace {

// Panels this close to transparent count as hidden.
constexpr float HiddenAlpha = 1e-3f;
// Frame times summed in floats fall short of a round duration by a hair; within this many
// seconds of its end a tween counts as there.
constexpr float TimeSlack = 1e-5f;

// Finds a handler by its reflected method name, so a component can take pointer messages without
// being a Button or Slider. Destroyed and disabled components do not count.
bool HasOperation(const Object& o, std::string_view name) {
    for (auto& c : o.Components()) {
        if (c->LifecycleState().destroyed || !c->Enabled()) continue;
        if (auto t = c->Type(); t && t->FindMethod(name)) return true;
    }
    return false;
}

template <class T>
T* EnabledComponent(const Object& o) {
    T* c = o.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

// Adding an item twice leaves one entry, so a component that registers again is not advanced twice
// per frame.
template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}

// Also sweeps out references whose object is gone, not just the item asked for.
template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return !r || r.Get() == item; }),
               list.end());
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

// Brings an angle into -180 up to but not including 180. For 270, fmod(450, 360) is 90 and the
// result is -90. For -270, fmod gives -90, which is lifted to 270 and returns 90.
float WrapAngle(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360;
    return d - 180;
}

}  // namespace

UISystem& UISystem::Ensure(World& world) {
    if (auto* s = world.GetSystem<UISystem>()) return *s;
    auto s = std::make_shared<UISystem>();
    UISystem* raw = s.get();
    world.AddSystem(std::move(s));
    return *raw;
}

void UISystem::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a minimised or zero-size window never gives an empty screen.
    screenSize = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

// ---------------- registration ----------------

void UISystem::AddRoot(UIRoot* r) { Add(roots, r); }
void UISystem::RemoveRoot(UIRoot* r) { Remove(roots, r); }
void UISystem::AddTween(UITween* t) { Add(tweens, t); }
void UISystem::RemoveTween(UITween* t) { Remove(tweens, t); }
void UISystem::AddButton(Button* b) { Add(buttons, b); }
void UISystem::RemoveButton(Button* b) {
    Remove(buttons, b);
    // The button is leaving, so it is only forgotten here; it gets no SetHovered(false).
    if (hovered.Get() == b) hovered.Reset();
}
void UISystem::AddScrollView(ScrollView* s) { Add(scrollViews, s); }
void UISystem::RemoveScrollView(ScrollView* s) { Remove(scrollViews, s); }

std::vector<UIRoot*> UISystem::Roots() {
    std::vector<UIRoot*> out;
    for (auto& r : roots)
        if (UIRoot* p = r.Get(); p && p->IsActiveAndEnabled()) out.push_back(p);
    // The sort is stable: roots with equal sortOrder keep the order in which they registered.
    std::stable_sort(out.begin(), out.end(), [](UIRoot* a, UIRoot* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// ---------------- layout and walking ----------------

void UISystem::UpdateLayout() {
    for (UIRoot* r : Roots()) UILayout::LayoutTree(*r);
}

void UISystem::Walk(const std::function<void(const Visit&)>& fn) {
    // alpha, clipped and clip are passed by value, so what one branch does to them never leaks
    // into its siblings.
    std::function<void(Object&, UIRoot*, float, bool, UIRect)> visit = [&](Object& o, UIRoot* root, float alpha,
                                                                           bool clipped, UIRect clip) {
        // Several panels multiply: two at 0.5 on one object leave 0.25 for it and everything below
        // it.
        for (Panel* p : o.GetComponents<Panel>())
            if (p->Enabled()) alpha *= p->alpha;
        if (alpha <= HiddenAlpha) return;
        Widget* w = EnabledComponent<Widget>(o);
        // Called before the clip is narrowed: a scroll view's own widget is bounded by the views
        // around it, not by itself.
        if (w) fn({w, root, alpha, clipped, clip});
        if (w && EnabledComponent<ScrollView>(o)) {
            UIRect r = w->ScreenRect();
            // A view inside another view shows only where the two rectangles overlap.
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
        // Nested roots are left out because Roots() lists them too and they get a turn of their
        // own; walking them here would draw them twice.
        std::vector<Object*> kids;
        for (auto& ch : o.Children())
            if (ch->ActiveInHierarchy() && !EnabledComponent<UIRoot>(*ch)) kids.push_back(ch.get());
        // Lower depth is drawn first, and a child without a widget counts as depth 0. Equal depths
        // keep their sibling order, which decides who lies on top.
        std::stable_sort(kids.begin(), kids.end(), [](Object* a, Object* b) {
            Widget* wa = a->GetComponent<Widget>();
            Widget* wb = b->GetComponent<Widget>();
            return (wa ? wa->depth : 0) < (wb ? wb->depth : 0);
        });
        for (Object* k : kids) visit(*k, root, alpha, clipped, clip);
    };
    for (UIRoot* r : Roots()) {
        Object& o = r->GetObject();
        // A root that sits below other objects is entered directly, so the panel alpha above it
        // has to be supplied here. Clipping starts afresh at every root.
        visit(o, r, o.Parent() ? PanelAlpha(*o.Parent()) : 1.0f, false, {});
    }
}

UISystem::Hit UISystem::HitAt(Vec2 screen) {
    // Layout comes first so that the test sees rectangles matching the current state of the
    // widgets, even in the middle of a frame.
    UpdateLayout();
    Hit best;
    Walk([&](const Visit& v) {
        if (!v.widget->raycastTarget) return;
        if (v.clipped && !v.clip.Contains(screen)) return;
        if (!v.widget->ContainsScreenPoint(screen)) return;
        // One enabled filter that refuses the point is enough to let the pointer through to
        // whatever was drawn beneath.
        for (auto* f : v.widget->GetObject().GetComponents<RaycastFilter>())
            if (f->Enabled() && !f->IsRaycastLocationValid(screen)) return;
        // Each later match overwrites the earlier one. As the walk follows drawing order, the
        // topmost widget is left at the end.
        best = {v.widget, v.root};
    });
    return best;
}

Widget* UISystem::HitTest(Vec2 screen) { return HitAt(screen).widget; }

bool UISystem::IsPointerOverUI(Vec2 screen) { return HitAt(screen).widget != nullptr; }
bool UISystem::IsPointerOverUI() { return pointerSeen && IsPointerOverUI(lastPointer); }

Vec3 UISystem::LastPointerWorld() {
    UIRoot* root = HitAt(lastPointer).root;
    if (!root) {
        auto all = Roots();
        if (!all.empty()) root = all.front();
    }
    if (root) return root->ScreenToWorld(lastPointer);
    // Without a root, the screen centre becomes the origin and y is turned upwards: on 1280 x 720
    // the point (0, 0) gives (-640, 360).
    return {lastPointer.x - screenSize.x * 0.5f, screenSize.y * 0.5f - lastPointer.y, 0};
}

std::vector<UISystem::DrawItem> UISystem::DrawList() {
    UpdateLayout();
    std::vector<DrawItem> out;
    Walk([&](const Visit& v) {
        if (!v.widget->IsGraphic()) return;
        DrawItem d;
        d.widget = v.widget;
        d.root = v.root;
        d.quad = v.widget->ScreenQuad();
        d.color = v.widget->color;
        d.color.a *= v.panelAlpha;
        d.clipped = v.clipped;
        d.clip = v.clip;
        out.push_back(d);
    });
    return out;
}

// ---------------- pointer ----------------

Object* UISystem::HandlerOf(Object* hit) const {
    for (Object* o = hit; o; o = o->Parent()) {
        if (EnabledComponent<Button>(*o) || EnabledComponent<Slider>(*o) || EnabledComponent<ScrollView>(*o) ||
            HasOperation(*o, "OnPress") || HasOperation(*o, "OnClick") || HasOperation(*o, "OnDrag"))
            return o;
        if (EnabledComponent<UIRoot>(*o)) break;
    }
    return nullptr;
}

// The same climb, but buttons and press or click handlers are passed over. For a button in a
// scroll view the press target is therefore the button and the dragger is the view.
Object* UISystem::DragHandlerOf(Object* hit) const {
    for (Object* o = hit; o; o = o->Parent()) {
        if (EnabledComponent<Slider>(*o) || EnabledComponent<ScrollView>(*o) || HasOperation(*o, "OnDrag")) return o;
        if (EnabledComponent<UIRoot>(*o)) break;
    }
    return nullptr;
}

void UISystem::BeginPress(PointerState& s) {
    Object* t = s.target.Get();
    if (!t) return;
    if (Button* b = EnabledComponent<Button>(*t); b && !b->isEnabled) return;  // takes the pointer, does nothing
    // Set only once the disabled check is passed. EndPress relies on it: a pointer that never
    // pressed sends no release and no click.
    s.pressed = true;
    if (Button* b = EnabledComponent<Button>(*t)) b->NotifyPress();
    // The target is fetched again before each step, since the notification or message just before
    // may have destroyed it.
    if (Object* o = s.target.Get()) o->SendMessage("OnPress", Value(true));
    if (Object* o = s.target.Get())
        if (Slider* sl = EnabledComponent<Slider>(*o); sl && sl->interactable) sl->SetFromScreenPoint(s.start);
}

void UISystem::EndPress(PointerState& s, bool click) {
    if (!s.pressed) return;
    // Cleared before anything is notified, so a second call on the same state does nothing.
    s.pressed = false;
    Object* t = s.target.Get();
    if (!t) return;
    bool enabled = true;
    // Looks the button up even when its component is disabled, so one switched off during the hold
    // is still told of the release. Whether it may click is read before NotifyRelease, so what
    // that call does to the button cannot alter the answer.
    if (Button* b = t->GetComponent<Button>()) {
        enabled = b->isEnabled && b->Enabled();
        b->NotifyRelease(click);
    }
    if (Object* o = s.target.Get()) o->SendMessage("OnPress", Value(false));
    if (click && enabled)
        if (Object* o = s.target.Get()) o->SendMessage("OnClick");
}

// Moves the hover from one button to the next. The old button is told first, so two are never
// hovered together; a handler that is no button clears the hover.
void UISystem::Hover(Vec2 screen) {
    Hit h = HitAt(screen);
    Object* handler = h.widget ? HandlerOf(&h.widget->GetObject()) : nullptr;
    Button* b = handler ? EnabledComponent<Button>(*handler) : nullptr;
    if (hovered.Get() == b) return;
    if (Button* old = hovered.Get()) old->SetHovered(false);
    hovered = b;
    if (b) b->SetHovered(true);
}

void UISystem::PointerDown(Vec2 screen, int id) {
    lastPointer = screen;
    pointerSeen = true;
    // A second down on an id still held first ends the earlier press with a full PointerUp, so its
    // target is not left pressed.
    if (pointers.count(id)) PointerUp(screen, id);
    PointerState s;
    s.start = s.last = screen;
    Hit h = HitAt(screen);
    if (h.widget) {
        Object* hit = &h.widget->GetObject();
        s.target = HandlerOf(hit);
        s.dragger = DragHandlerOf(hit);
    }
    // Stored before BeginPress so that a handler which ends this pointer finds it in the map.
    pointers[id] = s;
    BeginPress(s);
    // A call made by the press may have ended this pointer already.
    if (auto it = pointers.find(id); it != pointers.end()) it->second = s;
}

void UISystem::PointerMove(Vec2 screen, int id) {
    lastPointer = screen;
    pointerSeen = true;
    auto it = pointers.find(id);
    if (it == pointers.end()) {
        // Only pointer 0 hovers while nothing is held. Moves of other ids without a down just
        // update the last position.
        if (id == 0) Hover(screen);
        return;
    }
    // Works on a copy because handlers called below may erase the map entry. The copy is written
    // back at the end only if the id is still there.
    PointerState s = it->second;
    Vec2 from = s.last;
    s.last = screen;
    Object* dragger = s.dragger.Get();
    if (dragger) {
        Slider* slider = EnabledComponent<Slider>(*dragger);
        // A slider follows from the first move; anything else waits for DragThreshold. Starting at
        // (100, 100), a move to x 106 does nothing, while x 110 begins the drag.
        if (!s.dragging && (slider || (screen - s.start).Length() >= DragThreshold)) {
            s.dragging = true;
            // Measures the first step from the press point, so the travel used up by the threshold
            // is not lost: in a drag that begins at x 110 after a press at x 100, the first step
            // covers all 10 pixels.
            from = s.start;
            // Dragging a button's parent (a scroll view) lets go of the button without a click.
            if (s.pressed && s.target.Get() != dragger) {
                EndPress(s, false);
                s.cancelled = true;
            }
            if (ScrollView* sv = EnabledComponent<ScrollView>(*dragger)) sv->BeginDrag();
            if (Object* d = s.dragger.Get()) d->SendMessage("OnDragStart");
        }
        if (s.dragging) {
            if (Object* d = s.dragger.Get()) {
                if (Slider* sl = EnabledComponent<Slider>(*d)) sl->SetFromScreenPoint(screen);
                if (ScrollView* sv = EnabledComponent<ScrollView>(*d)) sv->Drag(from, screen);
            }
            if (Object* d = s.dragger.Get()) {
                if (UIRoot* root = UILayout::RootOf(*d)) {
                    // Both points go through the same root, so the difference is the movement in
                    // its UI units. An object without a root gets no OnDrag.
                    Vec3 delta = root->ScreenToWorld(screen) - root->ScreenToWorld(from);
                    d->SendMessage("OnDrag", Value(delta));
                }
            }
        }
    }
    if (auto again = pointers.find(id); again != pointers.end()) again->second = s;
}

void UISystem::PointerUp(Vec2 screen, int id) {
    lastPointer = screen;
    pointerSeen = true;
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    PointerState s = it->second;
    // Erased before any handler runs, so a handler that presses or releases the same id starts
    // from a clean entry.
    pointers.erase(it);
    if (s.dragging)
        if (Object* d = s.dragger.Get()) {
            // Not limited to enabled components: a view disabled in mid-drag must still leave its
            // dragging state.
            if (ScrollView* sv = d->GetComponent<ScrollView>()) sv->EndDrag();
            d->SendMessage("OnDragEnd");
        }
    if (s.pressed && !s.cancelled) {
        // It is a click only if the pointer is still over the same handler. Lifting it elsewhere
        // sends the release alone.
        Hit h = HitAt(screen);
        Object* over = h.widget ? HandlerOf(&h.widget->GetObject()) : nullptr;
        EndPress(s, over && over == s.target.Get());
    }
}

// ---------------- scripted pointer ----------------

Object* UISystem::ReceiverAt(Vec2 screen) {
    Hit h = HitAt(screen);
    return h.widget ? HandlerOf(&h.widget->GetObject()) : nullptr;
}

namespace {

std::string PointText(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

}  // namespace

// Checks the object first, then the screen, and reports the first obstacle. The object need not be
// the handler itself: aiming at a label within a button succeeds if the hit climbs to that same
// button.
bool UISystem::Aim(Object* object, std::optional<Vec2> at, Vec2* point, std::string* problem) {
    auto fail = [&](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    if (!object) return fail("no such object");
    if (!object->ActiveInHierarchy()) return fail("the object is inactive");
    Object* expected = HandlerOf(object);
    if (!expected) return fail("it is not a button");
    if (Button* b = expected->GetComponent<Button>(); b && (!b->Enabled() || !b->isEnabled))
        return fail(expected == object ? "the button is disabled" : "its button " + expected->Path() + " is disabled");
    Widget* w = EnabledComponent<Widget>(*object);
    if (!w) return fail("it has no rectangle on screen");
    UpdateLayout();
    UIRect r = w->ScreenRect();
    // Written as a negated test so that a NaN size fails too.
    if (!(r.width > 0.5f && r.height > 0.5f)) return fail("it has zero size on screen");
    Vec2 p = at ? *at : w->ScreenCenter();
    // Filled in before the hit test, so the caller has the point even when something covers the
    // target.
    if (point) *point = p;
    Hit h = HitAt(p);
    Object* receiver = h.widget ? HandlerOf(&h.widget->GetObject()) : nullptr;
    if (receiver == expected) return true;
    std::string where = "the pointer at " + PointText(p);
    if (!h.widget)
        return fail(where +
                    " reaches nothing: the target is hidden (a transparent panel above it) or takes no pointer");
    if (!receiver) return fail(where + " lands on " + h.widget->GetObject().Path() + ", which covers the target");
    return fail(where + " reaches " + receiver->Path() + " instead");
}

bool UISystem::AimScripted(Object* object, const char* verb, std::optional<Vec2> at, Vec2& point) {
    std::string problem;
    if (Aim(object, at, &point, &problem)) return true;
    Log::Error(std::string("UI ") + verb + (object ? " on " + object->Path() : std::string()) + ": " + problem);
    return false;
}

bool UISystem::Press(Object* object, std::optional<Vec2> at) {
    Vec2 point;
    if (!AimScripted(object, "press", at, point)) return false;
    // A hold let go by its button being hidden is over; the finger is lifted without a click.
    std::erase_if(scripted, [&](const std::pair<int, Ref<Object>>& hold) {
        Object* t = hold.second.Get();
        Button* b = t ? t->GetComponent<Button>() : nullptr;
        // A hold has ended when its pointer or target is gone, or when the target's own button no
        // longer counts as pressed. Targets without a button end only by the first two.
        bool over = !pointers.count(hold.first) || !t || (b && !b->pressed);
        if (over) pointers.erase(hold.first);
        return over;
    });
    for (auto& hold : scripted)
        if (hold.second.Get() == object) {
            Log::Error("UI press on " + object->Path() + ": it is held already");
            return false;
        }
    int id = nextScriptedId++;
    // Recorded before the press is sent, so a handler may already call Release on this object.
    scripted.emplace_back(id, Ref<Object>(object));
    PointerDown(point, id);
    return true;
}

bool UISystem::Release(Object* object) {
    for (auto it = scripted.begin(); it != scripted.end(); ++it) {
        if (!object || it->second.Get() != object) continue;
        int id = it->first;
        scripted.erase(it);
        auto p = pointers.find(id);
        // The pointer was ended by other means; the stale hold is dropped and reported as not
        // held.
        if (p == pointers.end()) break;
        Vec2 point = p->second.last;
        // The finger follows a target that has moved since the press, so lifting it can still
        // click. If the object is now inactive or has no enabled widget, the last known point is
        // used.
        if (Widget* w = EnabledComponent<Widget>(*object); w && object->ActiveInHierarchy()) {
            UpdateLayout();
            point = w->ScreenCenter();
        }
        PointerUp(point, id);
        return true;
    }
    Log::Error("UI release on " + (object ? object->Path() : std::string("a missing object")) + ": it is not held");
    return false;
}

// True means the aim succeeded and both events were sent; it does not tell what the handlers did
// with them.
bool UISystem::Click(Object* object, std::optional<Vec2> at) {
    Vec2 point;
    if (!AimScripted(object, "click", at, point)) return false;
    int id = nextScriptedId++;
    PointerDown(point, id);
    PointerUp(point, id);
    return true;
}

// ---------------- frame ----------------

void UISystem::AfterRoutines(float dt, float unscaledDt) {
    // Iterates over a copy because an advancing tween may run callbacks that enable or disable
    // components, which changes the registered list. Each entry is checked again when its turn
    // comes.
    auto tweenCopy = tweens;
    for (auto& r : tweenCopy)
        if (UITween* t = r.Get(); t && t->IsActiveAndEnabled())
            Guard(t, "Advance", [&] { t->Advance(dt, unscaledDt); });
    AdvanceServiceTweens(dt, unscaledDt);
    // Has to follow both kinds of tween, so the rectangles include what they moved this frame, and
    // precede scrolling, which then works on them.
    UpdateLayout();
    auto scrollCopy = scrollViews;
    for (auto& r : scrollCopy)
        if (ScrollView* s = r.Get(); s && s->IsActiveAndEnabled()) Guard(s, "Scroll", [&] { s->Advance(unscaledDt); });
    auto buttonCopy = buttons;
    for (auto& r : buttonCopy)
        if (Button* b = r.Get(); b && b->IsActiveAndEnabled()) b->ApplyTint();
    Compact(tweens);
    Compact(buttons);
    Compact(scrollViews);
    Compact(roots);
}

// Drops all holds silently: objects of the scene being unloaded get no release, click or drag end.
void UISystem::OnSceneUnloading() {
    pointers.clear();
    scripted.clear();
    hovered.Reset();
}

// ---------------- tween service ----------------

TweenId UISystem::StartTween(TweenKind kind, Object* object, Vec3 target, float seconds, std::string_view easing,
                             TweenOptions options) {
    if (!object) ThrowMissing("a tween of a missing object");
    auto ease = EaseFromName(easing);
    if (!ease)
        Log::Warning("unknown easing \"" + std::string(easing) + "\" for a tween of " + object->Path() +
                     ": linear used");
    int axes = options.axes & AxisAll;
    // The new tween takes its axes over from older ones of the same kind.
    for (auto& t : serviceTweens)
        if (t.kind == kind && t.object.Get() == object) t.options.axes &= ~axes;
    // An older move on X and Y keeps X when a new one takes Y. If the new one takes both, the
    // older has nothing left and is removed without running its onComplete.
    serviceTweens.erase(std::remove_if(serviceTweens.begin(), serviceTweens.end(),
                                       [](const ServiceTween& t) { return (t.options.axes & AxisAll) == 0; }),
                        serviceTweens.end());
    ServiceTween t;
    t.id = nextTweenId++;
    t.kind = kind;
    t.object = object;
    t.to = target;
    t.duration = std::max(seconds, 0.0f);
    // Read before options is moved from below.
    t.delay = options.delay;
    t.ease = ease.value_or(EaseType::Linear);
    t.options = std::move(options);
    t.options.axes = axes;
    // Only a placeholder. The true start is read from the object when the delay runs out, so
    // changes made during the delay are respected.
    t.from = t.to;
    serviceTweens.push_back(std::move(t));
    return serviceTweens.back().id;
}

// The object stays where the tween last put it, and no completion callback runs.
void UISystem::StopTweens(const Object* object) {
    serviceTweens.erase(std::remove_if(serviceTweens.begin(), serviceTweens.end(),
                                       [object](const ServiceTween& t) { return t.object.Get() == object; }),
                        serviceTweens.end());
}

void UISystem::StopTween(TweenId id) {
    serviceTweens.erase(
        std::remove_if(serviceTweens.begin(), serviceTweens.end(), [id](const ServiceTween& t) { return t.id == id; }),
        serviceTweens.end());
}

bool UISystem::IsTweening(const Object* object) const {
    for (auto& t : serviceTweens)
        if (t.object.Get() == object) return true;
    return false;
}

void UISystem::ApplyServiceTween(ServiceTween& t, float e) {
    Object& o = *t.object;
    // Limited in the same way as blend limits e, so Lerp(from, to, lastEased) gives the value this
    // tween last applied. Other rotations of the object depend on that.
    t.lastEased = e >= 1 ? 1 : (e <= 0 ? 0 : e);
    int axes = t.options.axes;
    bool local = t.options.local;
    // Replaces only the driven axes and hands the rest back as they came, so tweens on different
    // axes of one object do not overwrite each other. At e of 1 it uses the target itself, free of
    // rounding.
    auto blend = [&](Vec3 current) {
        Vec3 v = e >= 1 ? t.to : (e <= 0 ? t.from : Lerp(t.from, t.to, e));
        for (int i = 0; i < 3; ++i)
            if (axes & (1 << i)) current[i] = v[i];
        return current;
    };
    switch (t.kind) {
        case TweenKind::Move:
            if (local)
                o.SetLocalPosition(blend(o.LocalPosition()));
            else
                o.SetPosition(blend(o.Position()));
            break;
        case TweenKind::Rotate: {
            // Undriven axes keep their start angles (reading Euler angles back may flip them),
            // unless another rotation of the same object drives them: then they take its value.
            Vec3 angles = blend(t.from);
            // With one tween turning X and another turning Y, each writes all three angles, so
            // each must include the other's latest value. Tweens still in their delay are skipped,
            // as their start is not read yet.
            for (auto& u : serviceTweens) {
                if (&u == &t || u.kind != TweenKind::Rotate || u.object.Get() != &o || !u.started ||
                    u.options.local != local)
                    continue;
                Vec3 theirs = Lerp(u.from, u.to, u.lastEased);
                for (int i = 0; i < 3; ++i)
                    if ((u.options.axes & (1 << i)) && !(axes & (1 << i))) angles[i] = theirs[i];
            }
            if (local)
                o.SetLocalEulerAngles(angles);
            else
                o.SetEulerAngles(angles);
            break;
        }
        case TweenKind::Scale:
            o.SetLocalScale(blend(o.LocalScale()));
            break;
    }
}

void UISystem::AdvanceServiceTweens(float dt, float unscaledDt) {
    // Callbacks may start or stop tweens and so move the vector's elements. Going by id and
    // searching afresh each time survives that; tweens started during the loop wait for the next
    // call.
    std::vector<TweenId> ids;
    for (auto& t : serviceTweens) ids.push_back(t.id);
    for (TweenId id : ids) {
        auto it = std::find_if(serviceTweens.begin(), serviceTweens.end(), [id](auto& t) { return t.id == id; });
        if (it == serviceTweens.end()) continue;
        ServiceTween& t = *it;
        Object* o = t.object.Get();
        if (!o || o->IsDestroyed()) {
            serviceTweens.erase(it);  // its object is gone: ends without a word
            continue;
        }
        // An inactive object pauses its tween, delay included.
        if (!o->ActiveInHierarchy()) continue;
        float step = t.options.ignoreTimeScale ? unscaledDt : dt;
        if (step <= 0) continue;
        if (!t.started) {
            t.delay -= step;
            if (t.delay > TimeSlack) continue;
            // Time beyond the delay goes into the movement. With a delay of 0.10 and steps of
            // 0.04, the third step leaves -0.02, so the tween starts with 0.02 already elapsed.
            step = std::max(-t.delay, 0.0f);
            t.delay = 0;
            t.started = true;
            bool local = t.options.local;
            switch (t.kind) {
                case TweenKind::Move:
                    t.from = local ? o->LocalPosition() : o->Position();
                    break;
                case TweenKind::Rotate:
                    t.from = local ? o->LocalEulerAngles() : o->EulerAngles();
                    break;
                case TweenKind::Scale:
                    t.from = o->LocalScale();
                    break;
            }
            // Undriven axes end where they start. Rotations take the short way round: from 350 to
            // 10 the difference -340 wraps to 20, so the target becomes 370.
            Vec3 to = t.from;
            for (int i = 0; i < 3; ++i)
                if (t.options.axes & (1 << i))
                    to[i] = t.kind == TweenKind::Rotate ? t.from[i] + WrapAngle(t.to[i] - t.from[i]) : t.to[i];
            t.to = to;
        }
        bool done = false;
        float progress = 1;
        if (t.duration > 0) {
            t.elapsed += step * static_cast<float>(t.direction);
            switch (t.options.loop) {
                case TweenLoop::Once:
                    if (t.elapsed >= t.duration - TimeSlack) done = true;
                    break;
                case TweenLoop::Loop:
                    // Keeps the remainder, so the rhythm does not drift: 2.3 s into a 2 s tween
                    // continues at 0.3.
                    t.elapsed = std::fmod(t.elapsed, t.duration);
                    break;
                case TweenLoop::PingPong:
                    // Reflects the time at either end: with a duration of 2, an elapsed 2.5
                    // becomes 1.5 and runs backwards. The passes are capped, and the clamp below
                    // covers a step too long for them.
                    for (int i = 0; i < 4 && (t.elapsed > t.duration || t.elapsed < 0); ++i) {
                        if (t.elapsed > t.duration) t.elapsed = 2 * t.duration - t.elapsed, t.direction = -1;
                        if (t.elapsed < 0) t.elapsed = -t.elapsed, t.direction = 1;
                    }
                    t.elapsed = std::clamp(t.elapsed, 0.0f, t.duration);
                    break;
            }
            if (!done) progress = t.elapsed / t.duration;
        } else if (t.options.loop == TweenLoop::Once) {
            // Without a duration, a Once tween arrives and ends in this step. The looping styles
            // leave progress at 1, so they hold the target and never finish.
            done = true;
        }
        float e = done ? 1.0f : (progress <= 0 ? 0.0f : (progress >= 1 ? 1.0f : Ease(t.ease, progress)));
        ApplyServiceTween(t, e);
        if (!done) continue;
        // Taken out of the list before its callbacks run, so they can start a new tween on the
        // object without meeting this one. The reference t must not be used after this.
        ServiceTween finished = std::move(t);
        serviceTweens.erase(
            std::find_if(serviceTweens.begin(), serviceTweens.end(), [id](auto& x) { return x.id == id; }));
        // Rotations still running on the object hold the angles this one arrived at.
        if (finished.kind == TweenKind::Rotate)
            for (auto& u : serviceTweens)
                if (u.kind == TweenKind::Rotate && u.object.Get() == o && u.options.local == finished.options.local)
                    for (int i = 0; i < 3; ++i)
                        if ((finished.options.axes & (1 << i)) && !(u.options.axes & (1 << i)))
                            u.from[i] = u.to[i] = finished.to[i];
        if (finished.options.onComplete) Guard("TweenService", "onComplete", finished.options.onComplete);
        InvokeAll(finished.options.onCompleteBindings);
    }
}

}  // namespace eng
