/*
 * Turns a grid of heights into terrain for drawing and physics, and answers height queries
 * straight from the array, without a ray cast. OnEnable and SampleHeight first ask Valid, so a
 * grid that is too small or short of heights is skipped instead of indexed.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"

namespace eng {

CARSHOP_COMPONENT(HeightFieldCollider) {
    t.Base<Collider>()
        .Field("heights", &HeightFieldCollider::heights)
        .Field("columns", &HeightFieldCollider::columns)
        .Field("rows", &HeightFieldCollider::rows)
        .Field("size", &HeightFieldCollider::size)
        .Field("buildMesh", &HeightFieldCollider::buildMesh);
}

bool HeightFieldCollider::Valid() const {
    // The product is taken in size_t so that a large grid does not overflow int; spare heights are
    // allowed.
    return columns >= 2 && rows >= 2 && heights.size() >= static_cast<size_t>(columns) * static_cast<size_t>(rows);
}

void HeightFieldCollider::OnEnable() {
    if (buildMesh && Valid())
        if (auto* r = GetObject().GetComponent<MeshRenderer>(); r && !r->mesh) r->mesh = BuildMesh();
    Collider::OnEnable();
}

std::shared_ptr<Mesh> HeightFieldCollider::BuildMesh() const { return Mesh::HeightField(heights, columns, rows, size); }

bool HeightFieldCollider::SampleHeight(float x, float z, float* y) const {
    if (!Valid()) return false;
    const Object& o = GetObject();
    Vec3 local = o.InverseTransformPoint({x, o.Position().y, z}) - center;
    // Grid coordinates of the point: cell (i, j) and where in it.
    float gx = (local.x / size.x + 0.5f) * (columns - 1);
    float gz = (local.z / size.z + 0.5f) * (rows - 1);
    if (gx < 0 || gz < 0 || gx > columns - 1 || gz > rows - 1) return false;
    // A point on the far edge belongs to the last cell: with 3 columns and size.x 10, local x 5
    // gives gx 2, i 1 and fx 1.
    int i = std::min(static_cast<int>(gx), columns - 2);
    int j = std::min(static_cast<int>(gz), rows - 2);
    float fx = gx - i, fz = gz - j;
    auto h = [&](int a, int b) { return heights[static_cast<size_t>(b) * columns + a]; };
    // The cell splits along its (i+1, j)-(i, j+1) diagonal, as the mesh and the physics do.
    float hy;
    if (fx + fz <= 1)
        hy = h(i, j) + (h(i + 1, j) - h(i, j)) * fx + (h(i, j + 1) - h(i, j)) * fz;
    else
        hy = h(i + 1, j + 1) + (h(i, j + 1) - h(i + 1, j + 1)) * (1 - fx) + (h(i + 1, j) - h(i + 1, j + 1)) * (1 - fz);
    Vec3 world = o.TransformPoint(Vec3{local.x, hy * size.y, local.z} + center);
    *y = world.y;
    return true;
}

}  // namespace eng
