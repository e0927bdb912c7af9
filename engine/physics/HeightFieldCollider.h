#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class Mesh;

// Terrain: heights row by row along z, `columns` per row along x, spanning `size.x` by `size.z`
// centred on the object, each height times `size.y` (the same layout as Mesh::HeightField).
// With `buildMesh`, a MeshRenderer on the object without a mesh gets the matching one.
class HeightFieldCollider : public Collider {
   public:
    std::vector<float> heights;
    int columns = 0;
    int rows = 0;
    Vec3 size{10, 1, 10};
    bool buildMesh = true;

    void OnEnable() override;
    // Surface height in world space at world (x, z), over the same triangles the physics uses;
    // false outside the grid.
    bool SampleHeight(float x, float z, float* y) const;
    std::shared_ptr<Mesh> BuildMesh() const;
    bool Valid() const;
    void ShapeParams(std::array<float, 16>& k) const override {
        k[4] = 4;
        k[5] = static_cast<float>(columns);
        k[6] = static_cast<float>(rows);
        k[7] = size.x;
        k[8] = size.y;
        k[9] = size.z;
        k[10] = static_cast<float>(heights.size());
    }
};

}  // namespace eng
