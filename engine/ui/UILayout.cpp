/*
 * Turns anchors, sizes and pivots into rectangles and transform positions. Work runs from the root
 * downwards, because each child is placed within its parent's finished rectangle. LayoutTree
 * covers the active branches and LayoutChain a single path, both through LayoutChild, which also
 * takes in transforms moved from outside.
 */
#include "engine/ui/UILayout.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIRoot.h"

namespace eng {

namespace {

UIRect RootRect(const UIRoot& root) {
    Vec2 v = root.VirtualSize();
    return {-v.x * 0.5f, -v.y * 0.5f, v.x, v.y};
}

// A nested root that is disabled does not count, so its branch is laid out with the surrounding
// tree.
bool StartsOwnTree(const Object& o) {
    auto r = o.GetComponent<UIRoot>();
    return r && r->Enabled();
}

void LayoutChildren(Object& parent, const UIRect& parentRect) {
    for (auto& ch : parent.Children()) {
        if (!ch->ActiveSelf() || StartsOwnTree(*ch)) continue;
        UIRect r = UILayout::LayoutChild(*ch, parentRect);
        LayoutChildren(*ch, r);
    }
}

}  // namespace

UIRoot* UILayout::RootOf(const Object& object) {
    for (const Object* p = &object; p; p = p->Parent())
        if (auto r = p->GetComponent<UIRoot>(); r && r->IsActiveAndEnabled()) return r;
    return nullptr;
}

UIRect UILayout::LayoutChild(Object& child, const UIRect& parentRect) {
    Widget* w = child.GetComponent<Widget>();
    if (!w) return parentRect;  // a plain object carries its parent's rectangle along
    Vec2 psize{parentRect.width, parentRect.height};
    Vec2 amin{parentRect.x + w->anchorMin.x * psize.x, parentRect.y + w->anchorMin.y * psize.y};
    Vec2 amax{parentRect.x + w->anchorMax.x * psize.x, parentRect.y + w->anchorMax.y * psize.y};
    Vec2 span = amax - amin;
    Vec2 sz = span + w->size;
    // The point that position is measured from. In a 1280 by 720 root with both anchors and pivot
    // at (1, 1), ref is (640, 360), and position (-10, -10) puts the transform at (630, 350).
    Vec2 ref{amin.x + span.x * w->pivot.x, amin.y + span.y * w->pivot.y};

    Vec3 lp = child.LocalPosition();
    Vec2 cur{lp.x, lp.y};
    bool adopt = false;
    if (!w->laidOut) {
        // On the first layout a set position wins; the transform is adopted only when position is
        // still zero.
        adopt = w->position == Vec2{} && cur != Vec2{};
        w->laidOut = true;
    } else {
        adopt = cur != w->writtenLocal;  // someone moved the transform
    }
    Vec2 target = cur;
    if (adopt)
        w->position = cur - ref;
    else
        target = ref + w->position;
    if (target != cur) child.SetLocalPosition({target.x, target.y, lp.z});
    // Remembered so that the next layout can tell an outside move from its own write.
    w->writtenLocal = target;
    // Relative to the pivot, which is the widget's origin: size 200 by 50 with pivot (1, 1) gives
    // a corner at (-200, -50).
    w->rect = {-w->pivot.x * sz.x, -w->pivot.y * sz.y, sz.x, sz.y};
    return w->rect;
}

void UILayout::LayoutTree(UIRoot& root) {
    Object& o = root.GetObject();
    UIRect r = RootRect(root);
    if (auto w = o.GetComponent<Widget>()) w->rect = r;
    LayoutChildren(o, r);
}

bool UILayout::LayoutChain(const Object& object, UIRect* rect) {
    UIRoot* root = RootOf(object);
    if (!root) return false;
    std::vector<Object*> chain;
    // Gathered from the object upwards, then walked in reverse so that parents come first. For the
    // root itself the chain is empty and the root's rectangle is returned.
    for (Object* p = const_cast<Object*>(&object); p && p != root->OwnerObject(); p = p->Parent()) chain.push_back(p);
    UIRect r = RootRect(*root);
    if (auto w = root->GetObject().GetComponent<Widget>()) w->rect = r;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = LayoutChild(**it, r);
    if (rect) *rect = r;
    return true;
}

}  // namespace eng
