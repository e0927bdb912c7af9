#pragma once
#include <functional>

#include "engine/ui/Widget.h"

namespace eng {

class Object;
class UIRoot;

// Lays widget trees out: every frame for the whole tree, and along one chain when a single
// widget is asked where it is.
class UILayout {
   public:
    // Lays out the tree of `root` (inactive branches are left as they are).
    static void LayoutTree(UIRoot& root);
    // Lays out the chain from the object's root down to the object; returns the object's
    // rectangle in its own space (a plain object takes its parent's rectangle). False when the
    // object is under no active root.
    static bool LayoutChain(const Object& object, UIRect* rect);
    // The rectangle of one child of a parent whose rectangle is `parentRect`, syncing the
    // child's widget with its transform.
    static UIRect LayoutChild(Object& child, const UIRect& parentRect);
    // The root that lays the object out: the nearest active UIRoot on it or above it.
    static UIRoot* RootOf(const Object& object);
};

}  // namespace eng
