/*
 * Picks the mesh a collider uses; SharedMesh asks the renderer again on each call, so its answer
 * follows a mesh swapped there.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderers.h"

namespace eng {

CARSHOP_COMPONENT(MeshCollider) {
    t.Base<Collider>().Field("mesh", &MeshCollider::mesh).Field("convex", &MeshCollider::convex);
}

std::shared_ptr<Mesh> MeshCollider::SharedMesh() const {
    if (mesh) return mesh;
    if (auto* r = GetObject().GetComponent<MeshRenderer>()) return r->mesh;
    return nullptr;
}

}  // namespace eng
