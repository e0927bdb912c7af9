#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/math/Vec.h"

namespace eng {

class Material;
struct Mat4;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Triangle mesh; cross(b - a, c - a) of a triangle points out of its front face. The built-in shapes are resources
// under "Primitives/" (Box, Cylinder, Sphere, Plane, Quad, Wedge, Torus); height fields and car parts are made in code.
class Mesh : public Resource {
   public:
    static const char* ResourceTypeName() { return "Mesh"; }

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    uint64_t version = 1;  // bumped on change, so the backend re-uploads

    // Ranges of `indices` drawn with one material each; none means one range of them all.
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    std::vector<SubMesh> subMeshes;
    // The materials a mesh file gives its sub-meshes; a renderer's own materials win by index.
    std::vector<std::shared_ptr<Material>> materials;
    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh Range(int subMesh) const;
    // The vertices a sub-mesh's triangles use, as [first, end): a mesh file's primitives each keep
    // their own span. Empty when it uses none.
    std::pair<uint32_t, uint32_t> VertexSpan(int subMesh) const;
    // Appends a sub-mesh of `src` carried by `m`, only the vertices it uses: normals by the
    // inverse transpose, the winding turned over when `m` mirrors. For merging meshes into one.
    // False when the sub-mesh has no vertices to give.
    bool AppendTransformed(const Mesh& src, int subMesh, const Mat4& m);

    Vec3 boundsMin{}, boundsMax{};
    void RecalculateBounds();
    void RecalculateNormals();

    // Unit shapes centred on the origin (box 1×1×1, cylinder radius 0.5 height 1 along y, sphere radius 0.5,
    // plane 10×10 in xz facing up like a ground tile, quad 1×1 in xy facing -z).
    static std::shared_ptr<Mesh> Box();
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    // Cylinder lying along x (a wheel): radius 0.5, width 1.
    static std::shared_ptr<Mesh> Wheel(int segments = 24);
    static std::shared_ptr<Mesh> Sphere(int rings = 12, int segments = 24);
    static std::shared_ptr<Mesh> Plane(int cells = 1);
    static std::shared_ptr<Mesh> Quad();
    // A ramp: full height at +z, zero at -z.
    static std::shared_ptr<Mesh> Wedge();
    static std::shared_ptr<Mesh> Torus(float tubeRatio = 0.3f, int rings = 24, int segments = 12);
    // Heights row by row (z), `columns` per row (x), spanning `size` in x and z.
    static std::shared_ptr<Mesh> HeightField(const std::vector<float>& heights, int columns, int rows, Vec3 size);
};

}  // namespace eng
