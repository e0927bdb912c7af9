/*
 * Passes a component's enabling, routines and timed calls on to the world of its owner, which does
 * the actual scheduling. Most of these requests do nothing while the component has no owner or the
 * owner has no world.
 */
#include "engine/core/Component.h"

#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

Component::~Component() = default;

World& Component::GetWorld() const { return owner->GetWorld(); }

const TypeInfo* Component::Type() const {
    // typeid gives the most derived class here. A failed look-up leaves the cache null, so it is
    // tried again on the next call.
    if (!typeCache) typeCache = Registry::Find(std::type_index(typeid(*this)));
    return typeCache;
}

const std::string& Component::TypeName() const {
    if (auto t = Type()) return t->name;
    // Backs the returned reference; the next call for an unregistered type on this thread
    // overwrites it.
    thread_local std::string fallback;
    fallback = DemangledName(typeid(*this));
    return fallback;
}

bool Component::IsActiveAndEnabled() const {
    return enabledSelf && owner && owner->ActiveInHierarchy() && !state.destroyed;
}

void Component::SetEnabled(bool enabled) {
    if (enabledSelf == enabled) return;
    enabledSelf = enabled;
    // The flag is already stored; only the notification is skipped for templates and objects that
    // are inactive or outside a world.
    if (!owner || !owner->WorldPtr() || owner->IsTemplate() || !owner->ActiveInHierarchy()) return;
    if (enabled)
        owner->GetWorld().SendEnable(this);
    else
        owner->GetWorld().SendDisable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // An inactive owner yields an empty handle, but a disabled component may still start routines.
    if (!owner || !owner->WorldPtr() || !owner->ActiveInHierarchy()) return {};
    return RoutineHandle(GetWorld().StartRoutine(this, std::move(routine)));
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
    if (owner && owner->WorldPtr()) GetWorld().StopRoutinesOf(this);
}

void Component::Invoke(const std::string& method, float delay) {
    if (owner && owner->WorldPtr()) GetWorld().AddInvoke(this, method, delay, -1);
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    if (owner && owner->WorldPtr()) GetWorld().AddInvoke(this, method, delay, rate);
}
void Component::CancelInvoke() {
    // A null name covers this component's timed calls as a whole, where the overload below passes
    // one method.
    if (owner && owner->WorldPtr()) GetWorld().CancelInvoke(this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
    if (owner && owner->WorldPtr()) GetWorld().CancelInvoke(this, &method);
}
bool Component::IsInvoking(const std::string& method) const {
    return owner && owner->WorldPtr() && GetWorld().IsInvoking(this, method);
}

bool Component::CallMethod(const std::string& method, const Value& arg) {
    return CallByName(*this, method, arg, false);
}

}  // namespace eng
