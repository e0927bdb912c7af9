/*
 * Counts how long each offered sub-mesh has kept its pose, mesh and material, and merges those
 * that stood still into shared meshes. A frame runs as a series of Offer calls, then EndFrame,
 * then Drawn for the numbers Offer returned. EndFrame drops what was not offered, builds new
 * batches and only then advances the frame counter that Offer and Build compare against. Members
 * and batches refer to each other by slot index, and freed slots are reused.
 */
#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/render/Renderers.h"

namespace eng {

namespace {
// Relative poses come from inverting the root's matrix each frame: equal within rounding.
bool Near(const Mat4& a, const Mat4& b) {
    // The tolerance grows with the value: 0.00001 around zero, about 0.001 for a translation of
    // 100.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f * (1.0f + std::fabs(b.m[i]))) return false;
    return true;
}
}  // namespace

int StaticBatches::Offer(MeshRenderer* renderer, int subMesh, Material* material, const Object* parent,
                         const Mat4& inParent, const Object* top, const Mat4& inTop) {
    // A key seen before keeps its slot; a new one enters as -1 and gets its slot below.
    auto [it, fresh] = index.try_emplace({renderer, subMesh}, -1);
    if (fresh) {
        int i;
        if (!freeMembers.empty()) {
            i = freeMembers.back();
            freeMembers.pop_back();
            members[static_cast<size_t>(i)] = Member{};
        } else {
            i = static_cast<int>(members.size());
            members.emplace_back();
        }
        it->second = i;
        Member& m = members[static_cast<size_t>(i)];
        m.renderer = renderer;
        m.subMesh = subMesh;
        m.order = nextOrder++;
    }
    Member& m = members[static_cast<size_t>(it->second)];
    const std::shared_ptr<Mesh>& mesh = renderer->mesh;
    // Unchanged also means offered in the frame just before; a gap of one frame starts the count
    // again.
    bool same =
        m.mesh == mesh && mesh && m.meshVersion == mesh->version && m.material == material && m.seen == frame - 1;
    // The stored pose is replaced only on a real move, so slow drift adds up against it until it
    // passes the tolerance.
    auto track = [&](Placement& p, const Object* root, const Mat4& model) {
        bool still = same && p.root == root && Near(p.model, model);
        if (still) {
            // The cap keeps the count from overflowing in a long run.
            p.still = std::min(p.still + 1, 1 << 20);
        } else {
            p.root = root;
            p.model = model;
            p.still = 0;
        }
        return still;
    };
    bool stillInParent = track(m.parent, parent, inParent);
    bool stillInTop = track(m.top, top, inTop);
    m.seen = frame;
    // Only movement in the space the batch was built in takes it apart: a member batched under its
    // parent may move within the tree.
    if (m.batch >= 0 && !(m.onTop ? stillInTop : stillInParent)) Dissolve(m.batch);
    if (!same) {
        m.mesh = mesh;
        m.meshVersion = mesh ? mesh->version : 0;
        m.material = material;
    }
    return it->second;
}

bool StaticBatches::Drawn(int offer) const {
    if (offer < 0 || offer >= static_cast<int>(members.size())) return false;
    int b = members[static_cast<size_t>(offer)].batch;
    return b >= 0 && batches[static_cast<size_t>(b)].live;
}

void StaticBatches::Dissolve(int b) {
    Batch& batch = batches[static_cast<size_t>(b)];
    for (int i : batch.members) {
        members[static_cast<size_t>(i)].batch = -1;  // its stillness is kept: it may join the next batch at once
    }
    // Drops the batch's hold on its mesh; the slot stays in place, so the indices of other batches
    // remain valid.
    batch = Batch{};
    freeBatches.push_back(b);
}

void StaticBatches::EndFrame() {
    // What was not offered this frame is hidden, disabled or gone: its batch comes apart.
    for (size_t i = 0; i < members.size(); ++i) {
        Member& m = members[i];
        if (!m.renderer || m.seen == frame) continue;
        if (m.batch >= 0) Dissolve(m.batch);
        // The renderer may already be gone, so its address serves as a key and is not followed.
        index.erase({m.renderer, m.subMesh});
        m = Member{};
        freeMembers.push_back(static_cast<int>(i));
    }
    Build();
    ++frame;
}

void StaticBatches::Build() {
    // Candidates by material, layer, shadow flags and ground cell, in order of first sight.
    using Group = std::tuple<const Object*, const Material*, int, bool, bool, int, int>;
    std::map<Group, std::vector<int>> groups;
    // A first offer counts as 0, so with kStillFrames at 3 a member joins at the end of its fourth
    // unchanged frame.
    for (size_t i = 0; i < members.size(); ++i) {
        Member& m = members[i];
        if (!m.renderer || m.batch >= 0 || m.seen != frame || !m.mesh) continue;
        // The widest space it stands still in: the whole tree's, else its parent's.
        if (m.top.still >= kStillFrames)
            m.onTop = true;
        else if (m.parent.still >= kStillFrames)
            m.onTop = false;
        else
            continue;
        const Placement& p = m.onTop ? m.top : m.parent;
        Vec3 c = p.model.TransformPoint((m.mesh->boundsMin + m.mesh->boundsMax) * 0.5f);
        // Floor keeps cells even across zero: with 160 metre cells, x = -10 falls in cell -1, x =
        // 10 in cell 0 and x = 170 in cell 1.
        Group g{p.root,
                m.material,
                m.renderer->GetObject().layer,
                m.renderer->castShadows,
                m.renderer->receiveShadows,
                static_cast<int>(std::floor(c.x / kCellSize)),
                static_cast<int>(std::floor(c.z / kCellSize))};
        groups[g].push_back(static_cast<int>(i));
    }
    for (auto& [g, list] : groups) {
        if (static_cast<int>(list.size()) < kMinMembers) continue;
        // Slots are reused, so their index does not tell which member was offered first; the order
        // number does.
        std::sort(list.begin(), list.end(), [&](int a, int b) {
            return members[static_cast<size_t>(a)].order < members[static_cast<size_t>(b)].order;
        });
        size_t at = 0;
        while (at < list.size()) {
            // Sized first, so that a batch holds no growth slack for as long as it lives.
            size_t end = at, vertexCount = 0, indexCount = 0;
            for (; end < list.size(); ++end) {
                const Member& m = members[static_cast<size_t>(list[end])];
                auto [lo, hi] = m.mesh->VertexSpan(m.subMesh);
                // The first member is taken whatever its size, so that each round moves forward.
                if (end > at && vertexCount + (hi - lo) > kMaxVertices) break;
                vertexCount += hi - lo;
                // Counts whole triangles only: 8 indices reserve 6.
                indexCount += m.mesh->Range(m.subMesh).indexCount / 3 * 3;
            }
            auto mesh = std::make_shared<Mesh>();
            mesh->vertices.reserve(vertexCount);
            mesh->indices.reserve(indexCount);
            std::vector<int> taken;
            for (; at < end; ++at) {
                Member& m = members[static_cast<size_t>(list[at])];
                if (!mesh->AppendTransformed(*m.mesh, m.subMesh, m.onTop ? m.top.model : m.parent.model)) continue;
                taken.push_back(list[at]);
            }
            // Too few were appended: they keep batch -1 and go on drawing alone.
            if (static_cast<int>(taken.size()) < kMinMembers) continue;
            mesh->RecalculateBounds();
            int b;
            if (!freeBatches.empty()) {
                b = freeBatches.back();
                freeBatches.pop_back();
            } else {
                b = static_cast<int>(batches.size());
                batches.emplace_back();
            }
            Batch& batch = batches[static_cast<size_t>(b)];
            batch.mesh = std::move(mesh);
            batch.root = std::get<0>(g);
            batch.material = const_cast<Material*>(std::get<1>(g));
            batch.first = members[static_cast<size_t>(taken.front())].renderer;
            batch.members = taken;
            batch.live = true;
            for (int i : taken) members[static_cast<size_t>(i)].batch = b;
        }
    }
}

void StaticBatches::Clear() {
    index.clear();
    members.clear();
    freeMembers.clear();
    batches.clear();
    freeBatches.clear();
}

}  // namespace eng
