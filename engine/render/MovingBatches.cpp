/*
 * Gathers small moving sub-meshes each frame and merges them into a few world-space meshes. Add
 * records each one with its matrix and ground cell; Build sorts the records by the state a draw
 * shares, appends each group's transformed vertices to one mesh and leaves the results in batches.
 * Mesh objects circulate between batches and spare, so a later Build can refill them. Items hold
 * raw pointers, so their targets must outlive the Build that reads them.
 */
#include "engine/render/MovingBatches.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/render/Renderers.h"

namespace eng {

void MovingBatches::Add(const Mesh& mesh, int subMesh, Material* material, MeshRenderer* renderer, const Mat4& model,
                        bool owned) {
    if (mesh.Range(subMesh).indexCount < 3 || !material || !renderer) return;
    Item it;
    it.mesh = &mesh;
    it.subMesh = subMesh;
    it.material = material;
    it.renderer = renderer;
    it.model = model;
    it.owned = owned;
    // The centre of the bounds alone picks the cell, so a mesh across a border belongs to one
    // batch. Rounding down keeps cells equal in size around zero: x = 170 gives cell 1, x = -10
    // gives cell -1 where a plain cast would give 0.
    Vec3 c = model.TransformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
    it.cellX = static_cast<int>(std::floor(c.x / kCellSize));
    it.cellZ = static_cast<int>(std::floor(c.z / kCellSize));
    it.order = static_cast<int>(items.size());
    items.push_back(it);
}

void MovingBatches::Build() {
    // Last frame's meshes must be moved out before the list is cleared, or they would be released
    // instead of refilled below.
    for (Batch& b : batches)
        if (b.mesh) spare.push_back(std::move(b.mesh));
    batches.clear();
    lastMembers = static_cast<int>(items.size());
    auto key = [&](int i) {
        const Item& it = items[static_cast<size_t>(i)];
        const Object& o = it.renderer->GetObject();
        return std::make_tuple(it.material, o.layer, it.renderer->castShadows, it.renderer->receiveShadows, it.owned,
                               it.cellX, it.cellZ);
    };
    sorted.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) sorted[i] = static_cast<int>(i);
    // Grouped by what a draw shares, in order of first sight within a group.
    std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        auto ka = key(a), kb = key(b);
        // The index breaks ties because std::sort is not stable. It also makes the first entry of
        // a group its earliest added item, which firstOf relies on.
        return ka != kb ? ka < kb : a < b;
    });
    std::vector<int> firstOf;  // per batch: its first member, for a stable order of batches
    size_t at = 0;
    while (at < sorted.size()) {
        size_t end = at + 1;
        while (end < sorted.size() && key(sorted[end]) == key(sorted[at])) ++end;
        std::shared_ptr<Mesh> mesh;
        if (!spare.empty()) {
            mesh = std::move(spare.back());
            spare.pop_back();
        } else {
            mesh = std::make_shared<Mesh>();
        }
        mesh->vertices.clear();
        mesh->indices.clear();
        mesh->subMeshes.clear();
        ++mesh->version;
        // The drawing lets a batch's arrays go once uploaded: sized once here, not grown by doubling.
        size_t vertexCount = 0, indexCount = 0;
        for (size_t k = at; k < end; ++k) {
            const Item& it = items[static_cast<size_t>(sorted[k])];
            auto [lo, hi] = it.mesh->VertexSpan(it.subMesh);
            vertexCount += hi - lo;
            indexCount += it.mesh->Range(it.subMesh).indexCount;
        }
        mesh->vertices.reserve(vertexCount);
        mesh->indices.reserve(indexCount);
        for (size_t k = at; k < end; ++k) {
            const Item& it = items[static_cast<size_t>(sorted[k])];
            mesh->AppendTransformed(*it.mesh, it.subMesh, it.model);
        }
        // A group that produced no triangles makes no batch, and its mesh goes back for reuse.
        if (!mesh->indices.empty()) {
            mesh->RecalculateBounds();
            const Item& lead = items[static_cast<size_t>(sorted[at])];
            Batch b;
            b.mesh = std::move(mesh);
            b.material = lead.material;
            b.first = lead.renderer;
            b.owned = lead.owned;
            b.members = static_cast<int>(end - at);
            batches.push_back(std::move(b));
            firstOf.push_back(sorted[at]);
        } else {
            spare.push_back(std::move(mesh));
        }
        at = end;
    }
    // Batch order follows first sight, not the materials' addresses: runs draw alike.
    std::vector<int> order(batches.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return firstOf[static_cast<size_t>(a)] < firstOf[static_cast<size_t>(b)]; });
    std::vector<Batch> inOrder;
    inOrder.reserve(batches.size());
    for (int i : order) inOrder.push_back(std::move(batches[static_cast<size_t>(i)]));
    batches = std::move(inOrder);
    // Meshes not needed for a while are let go, so the GPU copies go with them.
    if (spare.size() > batches.size() + 16) spare.resize(batches.size() + 16);
    // Dropping the records here keeps their raw pointers from reaching the next frame, and the
    // next Add starts again at order 0.
    items.clear();
}

void MovingBatches::Clear() {
    items.clear();
    sorted.clear();
    batches.clear();
    spare.clear();
}

}  // namespace eng
