#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/Mesh.h"

namespace eng {

class Material;
class MeshRenderer;
class Object;

// Geometry that stands still merged per material: a city of thousands of renderers becomes a
// few dozen draws. Standing still is measured twice: against the top object of the renderer's
// tree, so that the street furniture of a whole district merges, and against the renderer's
// parent, so that the parts of a turning wheel still merge and turn with it. A renderer's
// sub-mesh joins a batch once it has stood still for a few frames with the same mesh and
// material, in the top object's space when it stood still there; a batch is taken apart the
// frame one of its members moves in the batch's space, changes, hides or goes, and its members
// draw alone until they stand still again. Batches are cut by cells of the ground so that they
// can still be culled against the view.
//
// Each frame the renderer offers every opaque sub-mesh it gathers, calls EndFrame, then skips
// the offers a live batch draws (Drawn) and draws the batches instead.
class StaticBatches {
   public:
    struct Batch {
        std::shared_ptr<Mesh> mesh;  // in the space of the members' parent (the world's for roots)
        const Object* root = nullptr;
        Material* material = nullptr;
        MeshRenderer* first = nullptr;  // a member: its object's layer and shadow flags are the batch's
        std::vector<int> members;
        bool live = false;
    };

    // This frame's sighting of a sub-mesh; the number asks Drawn after EndFrame. `inParent` places
    // the sub-mesh in the space of `parent` and `inTop` in that of `top`, the top object of its
    // tree (both null, with world matrices, for a renderer on a top object).
    int Offer(MeshRenderer* renderer, int subMesh, Material* material, const Object* parent, const Mat4& inParent,
              const Object* top, const Mat4& inTop);
    // Takes apart what was not offered unchanged, merges what stood still long enough.
    void EndFrame();
    bool Drawn(int offer) const;
    const std::vector<Batch>& Batches() const { return batches; }
    void Clear();

    static constexpr int kStillFrames = 3;           // frames a member stands still before it joins
    static constexpr int kMinMembers = 2;            // fewer do not make a batch
    static constexpr float kCellSize = 160;          // metres of ground per batch
    static constexpr size_t kMaxVertices = 1 << 16;  // a rebuilt batch stays small

   private:
    // A space a member may be batched in, and how long it has stood still there.
    struct Placement {
        const Object* root = nullptr;
        Mat4 model;
        int still = 0;  // frames offered unchanged
    };
    struct Member {
        MeshRenderer* renderer = nullptr;  // read only in a frame that offered it
        int subMesh = 0;
        long long order = 0;  // first offer: batches come out the same in every run
        std::shared_ptr<Mesh> mesh;
        uint64_t meshVersion = 0;
        Material* material = nullptr;
        Placement parent, top;
        bool onTop = false;  // its batch is in the top object's space
        int batch = -1;      // index in batches, or -1 while it draws alone
        long long seen = -1;
    };
    struct KeyHash {
        size_t operator()(const std::pair<const MeshRenderer*, int>& k) const {
            return std::hash<const void*>()(k.first) * 31 + static_cast<size_t>(k.second);
        }
    };
    std::unordered_map<std::pair<const MeshRenderer*, int>, int, KeyHash> index;
    std::vector<Member> members;
    std::vector<int> freeMembers;
    std::vector<Batch> batches;
    std::vector<int> freeBatches;
    long long frame = 0;
    long long nextOrder = 0;

    void Dissolve(int batch);
    void Build();
};

}  // namespace eng
