#pragma once
#include <memory>

#include "engine/physics/Collider.h"

namespace eng {

class Mesh;

// A triangle mesh: `mesh`, or the MeshRenderer's mesh on the same object when empty. On a body
// the collider is the mesh's convex hull; static geometry keeps every triangle.
class MeshCollider : public Collider {
   public:
    std::shared_ptr<Mesh> mesh;
    bool convex = false;

    // The mesh in use (the field, else the renderer's); null when there is none.
    std::shared_ptr<Mesh> SharedMesh() const;
    void ShapeParams(std::array<float, 16>& k) const override {
        k[4] = 3;
        k[5] = convex ? 1.0f : 0.0f;
    }
};

}  // namespace eng
