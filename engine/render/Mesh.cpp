/*
 * Builds the engine's basic shapes and does the shared work on mesh data: index ranges, bounds,
 * normals and merging. A shape generator fills vertices and indices with little care for triangle
 * order, then passes the mesh through a last step that turns each triangle to match its normals
 * and computes the bounds. Normals therefore have to be in place before that step. Sub-mesh ranges
 * are clamped when they are read, so merging goes through them rather than through the raw list.
 * Code that changes vertices directly has to bring the bounds up to date itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/math/Mat4.h"

namespace eng {

namespace {
// Adds four vertices of its own instead of sharing corners, so neighbouring faces keep separate
// normals and their edge stays sharp. The triangle order need not match n, as Finish turns it.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    // a bottom-left, b top-left, c top-right, d bottom-right: u across, v up.
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {0, 1}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {1, 0}});
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Our one winding rule: cross(b - a, c - a) points out of the front face. Shapes are built
// loosely and put right here against their vertex normals.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    // For the back of Box the triangle a, c, b has a cross product along +z while its normals
    // point to -z, so the dot product is negative and two indices are swapped. A triangle without
    // area gives 0 and is left as it is.
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        auto& a = m->vertices[m->indices[i]];
        auto& b = m->vertices[m->indices[i + 1]];
        auto& c = m->vertices[m->indices[i + 2]];
        Vec3 n = Cross(b.position - a.position, c.position - a.position);
        if (Dot(n, a.normal + b.normal + c.normal) < 0) std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    m->RecalculateBounds();
    return m;
}

[[maybe_unused]] const bool registered = [] {
    // Lambdas are used because the default arguments of functions like Cylinder do not come along
    // with a function pointer. "Box" and "Cube" are two names for one shape.
    Resources::RegisterBuiltin("Mesh", "Primitives/Box", [] { return Mesh::Box(); });
    Resources::RegisterBuiltin("Mesh", "Primitives/Cube", [] { return Mesh::Box(); });
    Resources::RegisterBuiltin("Mesh", "Primitives/Cylinder", [] { return Mesh::Cylinder(); });
    Resources::RegisterBuiltin("Mesh", "Primitives/Wheel", [] { return Mesh::Wheel(); });
    Resources::RegisterBuiltin("Mesh", "Primitives/Sphere", [] { return Mesh::Sphere(); });
    Resources::RegisterBuiltin("Mesh", "Primitives/Plane", [] { return Mesh::Plane(10); });
    Resources::RegisterBuiltin("Mesh", "Primitives/Quad", [] { return Mesh::Quad(); });
    Resources::RegisterBuiltin("Mesh", "Primitives/Wedge", [] { return Mesh::Wedge(); });
    Resources::RegisterBuiltin("Mesh", "Primitives/Torus", [] { return Mesh::Torus(); });
    return true;
}();
}  // namespace

// A mesh without sub-meshes counts as one range over all its indices, whatever i is. Otherwise an
// i outside the list gives an empty range.
Mesh::SubMesh Mesh::Range(int i) const {
    auto n = static_cast<uint32_t>(indices.size());
    if (subMeshes.empty()) return {0, n};
    if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {0, 0};
    SubMesh r = subMeshes[static_cast<size_t>(i)];
    // The start is clamped first, so that n - firstIndex below cannot wrap around. With 10
    // indices, a range of 9 from 6 has 4 left and is cut to 3, one whole triangle.
    r.firstIndex = std::min(r.firstIndex, n);
    r.indexCount = std::min(r.indexCount, n - r.firstIndex) / 3 * 3;
    return r;
}

// Gives the used vertices as a half-open span: indices 4, 7, 5 give {4, 8}. Vertices in between
// count even if no index names them.
std::pair<uint32_t, uint32_t> Mesh::VertexSpan(int i) const {
    SubMesh r = Range(i);
    uint32_t lo = UINT32_MAX, hi = 0;
    for (uint32_t k = r.firstIndex; k < r.firstIndex + r.indexCount; ++k) {
        lo = std::min(lo, indices[k]);
        hi = std::max(hi, indices[k]);
    }
    // An empty range leaves lo above hi. That case and an index past the vertices both give an
    // empty span, which AppendTransformed takes as nothing to add.
    if (lo > hi || hi >= vertices.size()) return {0, 0};
    return {lo, hi + 1};
}

// Adds one sub-mesh of src, moved by m, to the end of this mesh, and returns false if there is
// nothing to add. Only vertices and indices change; sub-meshes, materials and bounds are left to
// the caller.
bool Mesh::AppendTransformed(const Mesh& src, int subMesh, const Mat4& m) {
    auto [lo, end] = src.VertexSpan(subMesh);
    if (lo == end) return false;
    SubMesh r = src.Range(subMesh);
    // Column-major: element (row, col) at col * 4 + row. Written out, as merging moving cars runs
    // this for every vertex of every car each frame.
    const float* t = m.m;
    // The inverse transpose keeps normals upright on their surface under uneven scale. With scale
    // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the surface
    // direction (1, -1, 0), which becomes (2, -1, 0).
    Mat4 nm = m.Inverse().Transposed();
    const float* n = nm.m;
    bool mirrored = m.Determinant() < 0;
    auto base = static_cast<uint32_t>(vertices.size());
    // Grown once for the whole span, so the pointer taken next stays valid through the loop.
    vertices.resize(base + (end - lo));
    Vertex* out = vertices.data() + base;
    for (uint32_t v = lo; v < end; ++v, ++out) {
        const Vertex& sv = src.vertices[v];
        float x = sv.position.x, y = sv.position.y, z = sv.position.z;
        out->position = {t[0] * x + t[4] * y + t[8] * z + t[12], t[1] * x + t[5] * y + t[9] * z + t[13],
                         t[2] * x + t[6] * y + t[10] * z + t[14]};
        float a = sv.normal.x, b = sv.normal.y, c = sv.normal.z;
        float nx = n[0] * a + n[4] * b + n[8] * c, ny = n[1] * a + n[5] * b + n[9] * c,
              nz = n[2] * a + n[6] * b + n[10] * c;
        float len2 = nx * nx + ny * ny + nz * nz;
        // A normal of almost no length becomes zero instead of being divided by zero.
        float k = len2 > 1e-20f ? 1.0f / std::sqrt(len2) : 0.0f;
        out->normal = {nx * k, ny * k, nz * k};
        out->uv = sv.uv;
    }
    for (uint32_t k = r.firstIndex; k + 2 < r.firstIndex + r.indexCount; k += 3) {
        // Moves an index from the span in src to its copy here: with lo 4 and base 100, index 7
        // becomes 103.
        uint32_t a = base + src.indices[k] - lo, b = base + src.indices[k + 1] - lo, c = base + src.indices[k + 2] - lo;
        // A mirroring transform turns triangles inside out, and swapping two corners turns them
        // back to the winding rule.
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    }
    return true;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    // Starts from a real vertex, not from zero, or the box of a mesh far from the origin would
    // stretch to include the origin.
    boundsMin = boundsMax = vertices[0].position;
    for (auto& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                     std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                     std::max(boundsMax.z, v.position.z)};
    }
}

// Sums the face normals at each vertex and normalizes at the end. A cross product is as long as
// twice the triangle's area, so large faces weigh more. Smoothing follows shared indices: separate
// vertices at one point keep separate normals. Each index must be below the vertex count, as it is
// not checked here.
void Mesh::RecalculateNormals() {
    for (auto& v : vertices) v.normal = {};
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto& a = vertices[indices[i]];
        auto& b = vertices[indices[i + 1]];
        auto& c = vertices[indices[i + 2]];
        Vec3 n = Cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : vertices) v.normal = v.normal.Normalized();
    ++version;
}

// A cube of side 1 about the origin, with 24 vertices, four for each face.
std::shared_ptr<Mesh> Mesh::Box() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    AddQuad(*m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // back (-z)
    AddQuad(*m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // front (+z)
    AddQuad(*m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
    AddQuad(*m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
    AddQuad(*m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
    AddQuad(*m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
    return Finish(m);
}

// One shape for both uses, with radius 0.5 and length 1. Each segment brings its own 10 vertices,
// 4 for the wall and 6 for the caps, because wall and caps need different normals at the rim.
static std::shared_ptr<Mesh> MakeCylinder(int seg, bool alongX) {
    auto m = std::make_shared<Mesh>();
    // Places circle coordinates a and b and axis coordinate c, with the axis along x or y. The two
    // mappings have opposite handedness, so one index order cannot suit both and Finish has to
    // settle it.
    auto P = [alongX](float a, float b, float c) { return alongX ? Vec3{c, a, b} : Vec3{a, c, b}; };
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * Pi * i / seg, a1 = 2 * Pi * (i + 1) / seg;
        Vec3 p0 = P(r * std::cos(a0), r * std::sin(a0), -h), p1 = P(r * std::cos(a1), r * std::sin(a1), -h);
        Vec3 q0 = P(r * std::cos(a0), r * std::sin(a0), h), q1 = P(r * std::cos(a1), r * std::sin(a1), h);
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        Vec3 n0 = P(std::cos(a0), std::sin(a0), 0), n1 = P(std::cos(a1), std::sin(a1), 0);
        float u0 = float(i) / seg, u1 = float(i + 1) / seg;
        m->vertices.push_back({p0, n0, {u0, 0}});
        m->vertices.push_back({p1, n1, {u1, 0}});
        m->vertices.push_back({q1, n1, {u1, 1}});
        m->vertices.push_back({q0, n0, {u0, 1}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        // Caps.
        Vec3 capLo = P(0, 0, -h), capHi = P(0, 0, h);
        Vec3 nLo = P(0, 0, -1), nHi = P(0, 0, 1);
        // Maps the cap onto the circle inside the texture square: angle 0 gives (1, 0.5), and the
        // centre is (0.5, 0.5).
        auto uv = [](float a) { return Vec2{0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}; };
        uint32_t c = static_cast<uint32_t>(m->vertices.size());
        m->vertices.push_back({capLo, nLo, {0.5f, 0.5f}});
        m->vertices.push_back({p0, nLo, uv(a0)});
        m->vertices.push_back({p1, nLo, uv(a1)});
        m->vertices.push_back({capHi, nHi, {0.5f, 0.5f}});
        m->vertices.push_back({q0, nHi, uv(a0)});
        m->vertices.push_back({q1, nHi, uv(a1)});
        m->indices.insert(m->indices.end(), {c, c + 2, c + 1, c + 3, c + 4, c + 5});
    }
    return Finish(m);
}

// Three sides are the fewest that enclose a volume, so smaller counts are raised.
std::shared_ptr<Mesh> Mesh::Cylinder(int segments) { return MakeCylinder(std::max(3, segments), false); }
std::shared_ptr<Mesh> Mesh::Wheel(int segments) { return MakeCylinder(std::max(3, segments), true); }

// A grid of rings from the +y pole down to the -y pole. Each ring has segments + 1 vertices: the
// last lies on the first but has u = 1, so the texture does not run backwards across the seam. For
// 8 rings and 16 segments that makes 9 * 17 = 153.
std::shared_ptr<Mesh> Mesh::Sphere(int rings, int segments) {
    auto m = std::make_shared<Mesh>();
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / rings, phi = v * Pi;
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / segments, th = u * 2 * Pi;
            Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            m->vertices.push_back({n * 0.5f, n, {u, v}});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // b lies one ring below a. With 16 segments, ring 1 and segment 2 give a = 19 and b =
            // 36. Next to the poles one of the two triangles has practically no area.
            uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return Finish(m);
}

// A height field of zeros, 10 units on a side. Cells need one more point than their number: 10
// cells take 11 * 11 heights.
std::shared_ptr<Mesh> Mesh::Plane(int cells) {
    std::vector<float> h(static_cast<size_t>(cells + 1) * (cells + 1), 0.0f);
    return HeightField(h, cells + 1, cells + 1, {10, 1, 10});
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    AddQuad(*m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Wedge() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    // At right angles to the ramp, which rises along (0, 1, 1) from the low edge at -z to the high
    // one at +z.
    Vec3 slopeN = Vec3{0, 1, -1}.Normalized();
    AddQuad(*m, {-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}, slopeN);        // ramp surface
    AddQuad(*m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // tall back
    AddQuad(*m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
    // The two sides are triangles, so they are added by hand, with their own vertices for flat
    // normals pointing to -x and +x.
    uint32_t b = static_cast<uint32_t>(m->vertices.size());
    m->vertices.push_back({{-h, -h, -h}, {-1, 0, 0}, {0, 0}});
    m->vertices.push_back({{-h, -h, h}, {-1, 0, 0}, {1, 0}});
    m->vertices.push_back({{-h, h, h}, {-1, 0, 0}, {1, 1}});
    m->vertices.push_back({{h, -h, -h}, {1, 0, 0}, {0, 0}});
    m->vertices.push_back({{h, h, h}, {1, 0, 0}, {1, 1}});
    m->vertices.push_back({{h, -h, h}, {1, 0, 0}, {1, 0}});
    m->indices.insert(m->indices.end(), {b, b + 2, b + 1, b + 3, b + 5, b + 4});
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Torus(float tube, int rings, int segments) {
    auto m = std::make_shared<Mesh>();
    // The outer edge is at R + r = 0.5 whatever the tube is, so the ring always fits the unit box.
    // A tube of 0.2 gives R = 0.4 and r = 0.1, and a hole of radius 0.3.
    const float R = 0.5f - tube * 0.5f, r = tube * 0.5f;
    for (int i = 0; i <= rings; ++i) {
        float u = float(i) / rings * 2 * Pi;
        for (int j = 0; j <= segments; ++j) {
            float v = float(j) / segments * 2 * Pi;
            // c is the centre of the tube at angle u, on a circle in the xz plane, and n points
            // from there to the surface. Both loops run one step past the end to repeat the seam
            // with texture coordinate 1.
            Vec3 c{R * std::cos(u), 0, R * std::sin(u)};
            Vec3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            m->vertices.push_back({c + n * r, n, {float(i) / rings, float(j) / segments}});
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            uint32_t a = i * (segments + 1) + j, b = a + segments + 1;
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return Finish(m);
}

// Heights are stored row by row, x running fastest. The field is centred on the origin in x and z,
// while y is the height times size.y, not centred.
std::shared_ptr<Mesh> Mesh::HeightField(const std::vector<float>& heights, int columns, int rows, Vec3 size) {
    auto m = std::make_shared<Mesh>();
    // Too few points or heights give an empty mesh, not null. The test also keeps columns - 1 and
    // rows - 1 from being zero in the divisions below.
    if (columns < 2 || rows < 2 || heights.size() < static_cast<size_t>(columns) * rows) return Finish(m);
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            float u = float(x) / (columns - 1), v = float(z) / (rows - 1);
            Vec3 p{(u - 0.5f) * size.x, heights[static_cast<size_t>(z) * columns + x] * size.y, (v - 0.5f) * size.z};
            // The texture repeats every four cells whatever the size: column 8 has u = 2. The
            // upward normal is a placeholder until RecalculateNormals.
            m->vertices.push_back({p, {0, 1, 0}, {u * (columns - 1) * 0.25f, v * (rows - 1) * 0.25f}});
        }
    for (int z = 0; z + 1 < rows; ++z)
        for (int x = 0; x + 1 < columns; ++x) {
            // The order a, c, b goes along z and then x, whose cross product is +y, so the faces
            // look up. It has to be right here: the normals come from this winding, so Finish
            // would find a reversed one in agreement and leave it.
            uint32_t a = z * columns + x, b = a + 1, c = a + columns, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    m->RecalculateNormals();
    return Finish(m);
}

}  // namespace eng
