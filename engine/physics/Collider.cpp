/*
 * Ties a collider's life to the physics world: enabling registers it, and disabling, destroying or
 * deleting takes it out, whichever comes first.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

CARSHOP_COMPONENT(Collider) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Walks upward and passes over bodies that are not registered, so the collider falls to the
    // next registered one above.
    for (Object* o = OwnerObject(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->registeredWith) return rb;
    return nullptr;
}

bool Collider::CompareTag(std::string_view t) const { return OwnerObject() && OwnerObject()->tag == t; }

void Collider::FieldsChanged() {
    if (registeredWith) registeredWith->ColliderChanged(this);
}

void Collider::OnEnable() { PhysicsWorld::Ensure(GetWorld()).Register(this); }
void Collider::OnDisable() {
    // Unregister clears registeredWith, so a later OnDestroy or destructor call does nothing.
    if (registeredWith) registeredWith->Unregister(this);
}
void Collider::OnDestroy() {
    if (registeredWith) registeredWith->Unregister(this);
}
Collider::~Collider() {
    if (registeredWith) registeredWith->Unregister(this);
}

}  // namespace eng
