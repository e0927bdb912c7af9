/*
 * Stores each pose relative to the parent and computes world poses by walking up the chain on
 * demand, so moving a parent needs no update of its children. Ownership runs downward through
 * unique_ptr, and re-parenting moves that pointer between the old parent, the world's roots and
 * the new parent. activeInHierarchy is a cached result, so code that changes activeSelf or the
 * parent must refresh it and tell the World. Messages find operations through reflection and hold
 * their targets as Ref, since a receiver may destroy others.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() {
    // Children first, so a Ref to a child never outlives its parent's bookkeeping.
    children.clear();
    for (auto& c : components) {
        if (world && !isTemplate) world->OnComponentDetaching(c.get());
    }
    components.clear();
}

// Stores the flag first, so a template or an unplaced object keeps it for RefreshActiveInHierarchy
// to use later. Under an inactive parent the flag changes but the effective state stays false, and
// the World is not told.
void Object::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    bool parentActive = parent ? parent->activeInHierarchy : true;
    if (isTemplate || !world) return;
    bool wasActive = activeInHierarchy;
    bool nowActive = parentActive && activeSelf;
    if (wasActive == nowActive) return;
    if (nowActive) {
        // Flags go first here, so ActivateTree sees the tree already active; the other branch
        // calls DeactivateTree while the flags still say active.
        RefreshActiveInHierarchy(parentActive);
        world->ActivateTree(this);
    } else {
        world->DeactivateTree(this);
        RefreshActiveInHierarchy(parentActive);
    }
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy = !isTemplate && parentActive && activeSelf;
    for (auto& ch : children) ch->RefreshActiveInHierarchy(activeInHierarchy);
}

void Object::SetWorldRecursive(World* w, bool asTemplate) {
    world = w;
    isTemplate = asTemplate;
    for (auto& ch : children) ch->SetWorldRecursive(w, asTemplate);
}

// ---- transform ----

Vec3 Object::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

Quat Object::Rotation() const { return parent ? (parent->Rotation() * localRotation).Normalized() : localRotation; }

// Multiplies scales axis by axis and ignores rotation, so under a rotated parent with uneven scale
// the result is an approximation.
Vec3 Object::LossyScale() const { return parent ? Scale(parent->LossyScale(), localScale) : localScale; }

// Applies scale, then rotation, then offset, and hands the result to the parent. With scale 2, no
// rotation and position (1,0,0), a root maps (1,0,0) to (3,0,0).
Vec3 Object::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation * Scale(local, localScale) + localPosition;
    return parent ? parent->TransformPoint(p) : p;
}

Vec3 Object::TransformVector(Vec3 local) const {
    Vec3 v = localRotation * Scale(local, localScale);
    return parent ? parent->TransformVector(v) : v;
}

// A near-zero divisor gives 0 rather than infinity, so a flattened axis yields a finite local
// value.
static Vec3 SafeDiv(Vec3 a, Vec3 s) {
    auto d = [](float x, float y) { return std::fabs(y) < 1e-12f ? 0.0f : x / y; };
    return {d(a.x, s.x), d(a.y, s.y), d(a.z, s.z)};
}

// Recursion undoes the topmost ancestor first, then each level in the reverse order of
// TransformPoint: offset, rotation, scale.
Vec3 Object::InverseTransformPoint(Vec3 w) const {
    Vec3 p = parent ? parent->InverseTransformPoint(w) : w;
    return SafeDiv(localRotation.Inverse() * (p - localPosition), localScale);
}

void Object::SetPosition(Vec3 p) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    Moved();
}

void Object::SetRotation(Quat q) {
    localRotation = parent ? (parent->Rotation().Inverse() * q).Normalized() : q.Normalized();
    Moved();
}

void Object::NotifyMoved() {
    if (world && !isTemplate) world->ObjectMoved(*this);
}

void Object::Translate(Vec3 d, Space space) { SetPosition(Position() + (space == Space::Self ? Rotation() * d : d)); }

// Self multiplies the turn on the right, about the object's own axes; World multiplies on the
// left, about the world axes, and lets SetRotation convert back to local.
void Object::Rotate(Vec3 e, Space space) {
    Quat q = Quat::Euler(e);
    if (space == Space::Self)
        SetLocalRotation(localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Object::Rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Object::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - Position();
    if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

// ---- hierarchy ----

Object* Object::Root() {
    Object* o = this;
    while (o->parent) o = o->parent;
    return o;
}

Object* Object::Child(int index) const { return At(children, index).get(); }

// Consumes one segment per pass and follows the first child with that name, without trying later
// namesakes if the rest of the path fails. For "a/b" it finds a, then b under it; an empty path
// gives null.
Object* Object::FindChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& ch : cur->children)
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur == this ? nullptr : cur);
}

int Object::SiblingIndex() const {
    if (!parent) {
        if (!world || isTemplate) return 0;
        auto& r = world->Roots();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& v = parent->children;
    int cur = SiblingIndex();
    // The index is the final position. Moving A to 2 in [A,B,C] leaves [B,C] after the erase, and
    // inserting at 2 gives [B,C,A].
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    auto mine = std::move(v[cur]);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + index, std::move(mine));
}

void Object::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()) - 1);
}

// An object counts as its own child here, which is how SetParent refuses an object as its own
// parent.
bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent)
        if (o == ancestor) return true;
    return false;
}

std::string Object::Path() const { return parent ? parent->Path() + "/" + name : "/" + name; }

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("cannot parent " + Path() + " under its own descendant " + newParent->Path());
        return;
    }
    // Read the world pose before unlinking, since these calls depend on the old parent chain.
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    // Holds ownership between the two places; letting it go before it is handed on would destroy
    // this object.
    std::unique_ptr<Object> self;
    if (parent) {
        auto& v = parent->children;
        auto it = std::find_if(v.begin(), v.end(), [this](auto& p) { return p.get() == this; });
        self = std::move(*it);
        v.erase(it);
    } else if (world && !isTemplate) {
        self = world->DetachRoot(this);
    }
    if (!self) {
        Log::Error("cannot re-parent " + Path() + ": it is not placed in a world");
        return;
    }
    bool wasActive = activeInHierarchy;
    parent = newParent;
    if (newParent) {
        newParent->children.push_back(std::move(self));
        if (newParent->world) SetWorldRecursive(newParent->world, newParent->isTemplate);
    } else if (world) {
        world->AttachRoot(std::move(self));
        SetWorldRecursive(world, false);
    }
    // Converts the saved pose through the new parent. A world scale of 6 under a parent scale of 3
    // becomes a local scale of 2.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        localScale = SafeDiv(ws, ps);
    }
    // A new chain of parents: watchers re-read the pose and whom to watch.
    Moved();
    bool parentActive = parent ? parent->activeInHierarchy : !isTemplate;
    bool nowActive = !isTemplate && parentActive && activeSelf;
    if (world && !isTemplate && wasActive != nowActive) {
        if (nowActive) {
            RefreshActiveInHierarchy(parentActive);
            world->ActivateTree(this);
        } else {
            world->DeactivateTree(this);
            RefreshActiveInHierarchy(parentActive);
        }
    } else {
        RefreshActiveInHierarchy(parentActive);
    }
}

// ---- components ----

Component* Object::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before the World hears of the component, so code run from
    // OnComponentAttached can reach its object. The raw pointer stays valid because moving a
    // unique_ptr does not move the component.
    raw->owner = this;
    components.push_back(std::move(c));
    if (world && !isTemplate) world->OnComponentAttached(raw);
    return raw;
}

// Matches base type names too, following the registered bases, so a base name returns the first
// live component derived from it.
Component* Object::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components) {
        if (c->LifecycleState().destroyed) continue;
        for (const TypeInfo* t = c->Type(); t; t = t->Base())
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

int Object::SendMessage(const std::string& method, const Value& arg, bool requireReceiver) {
    int received = 0;
    // Copy: a receiver may add or remove components.
    std::vector<Ref<Component>> targets;
    // Components added by a receiver are not in this list and miss this message; removed ones
    // resolve to null below.
    for (auto& c : components) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || c->LifecycleState().destroyed) continue;
        const TypeInfo* t = c->Type();
        const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
        if (!m) continue;
        ++received;
        Guard(c, method.c_str(), [&] { m->invoke(*c, arg); });
    }
    if (requireReceiver && received == 0) Log::Error("message " + method + " to " + Path() + " has no receiver");
    return received;
}

int Object::BroadcastInto(const std::string& method, const Value& arg) {
    // An inactive object stops the descent for its whole branch. Templates are let through because
    // their activeInHierarchy is kept false and would fail the test.
    if (!activeInHierarchy && !isTemplate) return 0;
    int n = SendMessage(method, arg, false);
    std::vector<Ref<Object>> kids;
    for (auto& ch : children) kids.emplace_back(ch.get());
    for (auto& k : kids)
        if (auto o = k.Get()) n += o->BroadcastInto(method, arg);
    return n;
}

int Object::BroadcastMessage(const std::string& method, const Value& arg, bool requireReceiver) {
    int n = BroadcastInto(method, arg);
    if (requireReceiver && n == 0) Log::Error("broadcast " + method + " to " + Path() + " has no receiver");
    return n;
}

}  // namespace eng
