/*
 * Moves a content object within a view: by dragging, by the momentum left after it, by a glide to
 * a chosen child and by a spring that closes gaps at the edges. Drag moves the content at once and
 * gathers the distance; Advance turns that distance into a velocity, and EndDrag turns the
 * velocity into momentum or into a child to settle on. Advance therefore has to run during a drag
 * for the release to carry any speed. Positions are compared in the space of the content's parent.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

constexpr float RestSpeed = 1;  // below this the momentum stops
// An exponential approach never quite arrives, so the glide and the spring jump the rest of the
// way once it is shorter than this.
constexpr float SettleDistance = 0.5f;
// A rate per second: in a step of 0.02 s the spring closes 1 - exp(-0.26), about 23%, of the gap.
constexpr float SpringStrength = 13;

// Starts inside out, so the first point added sets both corners.
struct Bounds {
    Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0};
    Vec3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0};
    bool empty = true;
    void Add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
        empty = false;
    }
};

// Returns the shift that brings the content back on one axis, 0 when it is in place. With a view
// of 0 to 100, content at 20 to 300 is larger and gets -20, while content at -10 to 40 is smaller
// and gets 10.
float AxisCorrection(float contentLo, float contentHi, float viewLo, float viewHi) {
    if (contentHi - contentLo >= viewHi - viewLo) {
        // Larger than the view: no gap at either end.
        if (contentLo > viewLo) return viewLo - contentLo;
        if (contentHi < viewHi) return viewHi - contentHi;
    } else {
        // Smaller: kept inside.
        if (contentLo < viewLo) return viewLo - contentLo;
        if (contentHi > viewHi) return viewHi - contentHi;
    }
    return 0;
}

}  // namespace

// The content's LocalPosition is measured in this same space, so a difference of two converted
// points can be added to it directly.
Vec3 ScrollView::ToContentSpace(Vec3 world) const {
    Object* c = content.Get();
    Object* parent = c ? c->Parent() : nullptr;
    return parent ? parent->InverseTransformPoint(world) : world;
}

Vec3 ScrollView::ViewportCenter() const {
    UIRect r{};
    if (!UILayout::LayoutChain(GetObject(), &r)) return {};
    Vec2 c = r.Center();
    return ToContentSpace(GetObject().TransformPoint({c.x, c.y, 0}));
}

Vec3 ScrollView::CenterOf(Object& child) const {
    UIRect r{};
    UILayout::LayoutChain(child, &r);
    if (!child.GetComponent<Widget>()) r = {};  // a plain object: its pivot
    Vec2 c = r.Center();
    return ToContentSpace(child.TransformPoint({c.x, c.y, 0}));
}

// Moves the content by the offset from the child to the view's centre: with the centre at x = 100,
// the child at 340 and the content at 0, the target is -240. `content` must be set.
Vec3 ScrollView::ContentTargetFor(Object& child) const {
    Object& c = *content;
    return c.LocalPosition() + Mask(ViewportCenter() - CenterOf(child));
}

void ScrollView::CenterOn(Object* child) {
    if (!child) ThrowMissing("no child to centre on");
    // At a speed of 0 the glide would cover no distance and never end, so the content jumps
    // instead.
    if (centerSpeed <= 0) return CenterOnNow(child);
    centerTarget = ContentTargetFor(*child);
    centering = true;
    momentum = {};
}

void ScrollView::CenterOnNow(Object* child) {
    if (!child) ThrowMissing("no child to centre on");
    content->SetLocalPosition(ContentTargetFor(*child));
    centering = false;
    momentum = {};
}

Object* ScrollView::CenteredChild() const {
    Object* c = content.Get();
    if (!c) return nullptr;
    Vec3 center = ViewportCenter();
    Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto& ch : c->Children()) {
        if (!ch->ActiveSelf()) continue;
        float d = Mask(CenterOf(*ch) - center).Length();
        // The strict comparison leaves a tie with the earlier child.
        if (d < bestDistance) bestDistance = d, best = ch.get();
    }
    return best;
}

UIRect ScrollView::ClipRect() const {
    if (auto w = GetObject().GetComponent<Widget>()) return w->ScreenRect();
    return {};
}

// Boxes the widgets of the content's active branch, the content itself included, and compares that
// box with the view's. Without a widget there is nothing to correct and the result is zero.
Vec3 ScrollView::Correction() const {
    Object* c = content.Get();
    if (!c) return {};
    Bounds contentBounds, viewBounds;
    std::function<void(Object&)> add = [&](Object& o) {
        if (!o.ActiveSelf()) return;
        if (o.GetComponent<Widget>()) {
            UIRect r{};
            UILayout::LayoutChain(o, &r);
            // All four corners are converted one by one, since under a rotation any of them can be
            // the outermost.
            for (Vec2 p : {r.Min(), r.Max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}})
                contentBounds.Add(ToContentSpace(o.TransformPoint({p.x, p.y, 0})));
        }
        for (auto& ch : o.Children()) add(*ch);
    };
    add(*c);
    UIRect v{};
    if (contentBounds.empty || !UILayout::LayoutChain(GetObject(), &v)) return {};
    for (Vec2 p : {v.Min(), v.Max(), Vec2{v.x, v.y + v.height}, Vec2{v.x + v.width, v.y}})
        viewBounds.Add(ToContentSpace(GetObject().TransformPoint({p.x, p.y, 0})));
    return Mask({AxisCorrection(contentBounds.lo.x, contentBounds.hi.x, viewBounds.lo.x, viewBounds.hi.x),
                 AxisCorrection(contentBounds.lo.y, contentBounds.hi.y, viewBounds.lo.y, viewBounds.hi.y), 0});
}

void ScrollView::BeginDrag() {
    dragging = true;
    centering = false;
    momentum = {};
    velocity = {};
    dragMoved = {};
}

void ScrollView::Drag(Vec2 fromScreen, Vec2 toScreen) {
    Object* c = content.Get();
    Widget* view = GetObject().GetComponent<Widget>();
    UIRoot* root = view ? view->Root() : nullptr;
    if (!c || !root) return;
    // Both ends of the pointer's move are converted before subtracting, so the scale of the canvas
    // and of the content's parent is already in the result.
    Vec3 delta = Mask(ToContentSpace(root->ScreenToWorld(toScreen)) - ToContentSpace(root->ScreenToWorld(fromScreen)));
    // Past the ends the content follows at half the pointer's pace.
    if (restrictWithinPanel && !centerOnChild) {
        Vec3 corr = Correction();
        if (corr.x != 0) delta.x *= 0.5f;
        if (corr.y != 0) delta.y *= 0.5f;
    }
    c->SetLocalPosition(c->LocalPosition() + delta);
    // Gathered over the moves between two steps; Advance divides it by the step's time.
    dragMoved += delta;
}

void ScrollView::EndDrag() {
    if (!dragging) return;
    dragging = false;
    // `momentumAmount` is a percentage: 35 keeps 0.35 of the drag's velocity.
    momentum = Mask(velocity * (std::max(momentumAmount, 0.0f) / 100.0f));
    if (centerOnChild && content) {
        // Settle on the child the momentum would have carried nearest the centre.
        Vec3 carry = dampenStrength > 0 ? momentum / dampenStrength : Vec3{};
        Vec3 center = ViewportCenter();
        Object* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (auto& ch : content->Children()) {
            if (!ch->ActiveSelf()) continue;
            float d = Mask(CenterOf(*ch) + carry - center).Length();
            if (d < bestDistance) bestDistance = d, best = ch.get();
        }
        // The glide replaces the momentum; cleared here too for the case that no active child is
        // found.
        momentum = {};
        if (best) CenterOn(best);
    }
}

// A drag rules out the glide, and either one returns before the momentum and the spring, so they
// do not pull against each other.
void ScrollView::Advance(float dt) {
    Object* c = content.Get();
    if (!c || dt <= 0) return;
    if (dragging) {
        // Each step counts for half and older ones fade: a steady 400 reads 200, 300, 350. A
        // pointer held still before release halves the velocity at each step, so little momentum
        // is left.
        velocity = velocity * 0.5f + (dragMoved / dt) * 0.5f;
        dragMoved = {};
        return;
    }
    if (centering) {
        Vec3 pos = c->LocalPosition();
        // The exponential makes the glide independent of the step length: two steps of dt / 2
        // leave the same distance as one of dt.
        Vec3 next = pos + (centerTarget - pos) * (1 - std::exp(-centerSpeed * dt));
        if ((centerTarget - next).Length() < SettleDistance) {
            next = centerTarget;
            centering = false;
        }
        c->SetLocalPosition(next);
        return;
    }
    if (momentum.SqrLength() > 0) {
        c->SetLocalPosition(c->LocalPosition() + Mask(momentum) * dt);
        momentum = momentum * std::exp(-std::max(dampenStrength, 0.0f) * dt);
        if (momentum.Length() < RestSpeed) momentum = {};
    }
    if (restrictWithinPanel && !centerOnChild) {
        Vec3 corr = Correction();
        if (corr.SqrLength() > 0) {
            // Only the axis that is out of place loses its momentum; the other one keeps sliding.
            if (corr.x != 0) momentum.x = 0;
            if (corr.y != 0) momentum.y = 0;
            Vec3 step = corr.Length() < SettleDistance ? corr : corr * (1 - std::exp(-SpringStrength * dt));
            c->SetLocalPosition(c->LocalPosition() + step);
        }
    }
}

void ScrollView::OnEnable() { UISystem::Ensure(GetWorld()).AddScrollView(this); }
void ScrollView::OnDisable() {
    // An EndDrag that arrives after this returns at once and gives no momentum.
    dragging = false;
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->RemoveScrollView(this);
}

}  // namespace eng

using namespace eng;

CARSHOP_COMPONENT(ScrollView) {
    t.Field("content", &ScrollView::content)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("momentumAmount", &ScrollView::momentumAmount)
        .Field("dampenStrength", &ScrollView::dampenStrength)
        .Field("momentum", &ScrollView::momentum)
        .Field("restrictWithinPanel", &ScrollView::restrictWithinPanel)
        .Field("centerOnChild", &ScrollView::centerOnChild)
        .Field("centerSpeed", &ScrollView::centerSpeed)
        .Method("CenterOn", &ScrollView::CenterOn)
        .Method("CenterOnNow", &ScrollView::CenterOnNow)
        .Method("StopMomentum", &ScrollView::StopMomentum);
}
