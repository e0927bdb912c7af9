/*
 * Registers the sphere's radius on top of the fields of Collider.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflection.h"

namespace eng {

CARSHOP_COMPONENT(SphereCollider) { t.Base<Collider>().Field("radius", &SphereCollider::radius); }

}  // namespace eng
