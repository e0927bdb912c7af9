#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace eng {

class Object;
class World;
class Collider;
struct Collision;
struct TypeInfo;

// A behaviour attached to an object. The engine calls the lifecycle steps in a fixed order
// (see World); every call is guarded, so a missing object stops only that call.
class Component : public Handled {
   public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *owner; }
    Object* OwnerObject() const { return owner; }
    World& GetWorld() const;

    bool Enabled() const { return enabledSelf; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the scene.
    bool IsActiveAndEnabled() const;

    // The registered type name ("MainGarageManager"); the C++ name when unregistered.
    const std::string& TypeName() const;
    const TypeInfo* Type() const;

    // Lifecycle, overridden as needed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // Routines end by themselves when this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Timed calls by name through the registry; 0 s runs before the next frame's updates.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    // Calls one of this component's registered operations; false when it has none of that name.
    bool CallMethod(const std::string& method, const Value& arg = {});

    // Called on a copy made by Instantiate after its reflected fields were copied: for state
    // that is not a reflected field.
    virtual void CopyFrom(const Component& /*original*/) {}

    // Lifecycle bookkeeping, engine only.
    struct State {
        bool awoken = false;
        bool started = false;
        bool onEnableSent = false;
        bool destroyed = false;
        bool startQueued = false;
    };
    State& LifecycleState() { return state; }
    const State& LifecycleState() const { return state; }

   protected:
    // False for components with no Update, FixedUpdate or LateUpdate (colliders, renderers): a
    // city of them then costs the frame loop nothing. Set in the constructor.
    bool frameCalls = true;

   private:
    friend class Object;
    friend class World;
    Object* owner = nullptr;
    bool enabledSelf = true;
    State state;
    int worldIndex = -1;
    int frameIndex = -1;
    mutable const TypeInfo* typeCache = nullptr;
};

}  // namespace eng
