/*
 * Lists the box's size for reflection, on top of Collider's fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"

namespace eng {

CARSHOP_COMPONENT(BoxCollider) { t.Base<Collider>().Field("size", &BoxCollider::size); }

}  // namespace eng
