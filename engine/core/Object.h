#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace eng {

class World;
enum class Space { Self, World };

// A scene object: name, tag, render layer, active flag, a transform (parent chain) and components.
// An object owns its children; the world owns the roots.
class Object : public Handled {
   public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    std::string name;
    std::string tag;
    int layer = 0;

    World& GetWorld() const { return *world; }
    World* WorldPtr() const { return world; }

    // --- activity ---
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);
    bool IsTemplate() const { return isTemplate; }
    bool IsDestroyed() const { return destroyPending; }

    // --- transform ---
    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalScale() const { return localScale; }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalPosition(Vec3 p) {
        localPosition = p;
        Moved();
    }
    void SetLocalRotation(Quat q) {
        localRotation = q.Normalized();
        Moved();
    }
    void SetLocalScale(Vec3 s) {
        localScale = s;
        Moved();
    }
    void SetLocalEulerAngles(Vec3 e) {
        localRotation = Quat::Euler(e);
        Moved();
    }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
    Vec3 TransformVector(Vec3 local) const;

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());

    // --- hierarchy ---
    Object* Parent() const { return parent; }
    Object* Root();
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Object* Child(int index) const;  // checked: an index past the end stops the operation
    const std::vector<std::unique_ptr<Object>>& Children() const { return children; }
    // Child by name or "a/b" path, inactive ones included; null when absent.
    Object* FindChild(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Object* ancestor) const;
    // "/Root/Child/Leaf"
    std::string Path() const;

    // --- components ---
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->LifecycleState().destroyed) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->LifecycleState().destroyed) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy)
            if (auto p = GetComponent<T>()) return p;
        for (auto& ch : children)
            if (auto p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Object* o = this; o; o = o->parent)
            if (includeInactive || o->activeInHierarchy)
                if (auto p = o->GetComponent<T>()) return p;
        return nullptr;
    }
    Component* GetComponentByName(std::string_view typeName) const;

    // --- messages: every component with an operation of that name receives it ---
    // Returns how many received it; with requireReceiver, none is an error line.
    int SendMessage(const std::string& method, const Value& arg = {}, bool requireReceiver = false);
    int BroadcastMessage(const std::string& method, const Value& arg = {}, bool requireReceiver = false);

    // --- engine bookkeeping ---
    bool KeptAlive() const { return keepAlive; }
    // While watched, every write of this object's transform is told to the world's services
    // (System::ObjectMoved): static colliders follow a move without being polled each step.
    void WatchMoves() { ++moveWatchers; }
    void UnwatchMoves() {
        if (moveWatchers > 0) --moveWatchers;
    }

   private:
    friend class World;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto& c : components)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->LifecycleState().destroyed) out.push_back(p);
        for (auto& ch : children) ch->template CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActiveInHierarchy(bool parentActive);
    void SetWorldRecursive(World* w, bool asTemplate);
    int BroadcastInto(const std::string& method, const Value& arg);
    void Moved() {
        if (moveWatchers) NotifyMoved();
    }
    void NotifyMoved();

    World* world = nullptr;
    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;
    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};
    bool activeSelf = true;
    bool activeInHierarchy = false;  // true only once placed in a world under active parents
    bool isTemplate = true;          // not in a scene (a template, or not yet placed)
    bool keepAlive = false;
    bool destroyPending = false;
    int moveWatchers = 0;
};

}  // namespace eng
