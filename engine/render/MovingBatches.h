#pragma once
#include <memory>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/Mesh.h"

namespace eng {

class Material;
class MeshRenderer;

// Small opaque meshes that move every frame (the parts of traffic cars) drawn merged per material: their
// vertices are carried into world space on the CPU each frame, which costs far less than a draw
// call each on a software renderer. Merging is cut by cells of the ground so that the batches can
// still be culled against the view and the shadow's reach.
//
// Each frame: Add every sub-mesh that takes part, then Build, then draw Batches().
class MovingBatches {
   public:
    struct Batch {
        std::shared_ptr<Mesh> mesh;  // in world space, bounds set
        Material* material = nullptr;
        MeshRenderer* first = nullptr;  // a member: its object's layer and shadow flags are the batch's
        bool owned = false;
        int members = 0;
    };

    // `model` places the sub-mesh in the world; `owned` sets it apart (drawn after the projectors).
    void Add(const Mesh& mesh, int subMesh, Material* material, MeshRenderer* renderer, const Mat4& model, bool owned);
    void Build();
    // This frame's batches, valid until the next Build.
    const std::vector<Batch>& Batches() const { return batches; }
    // How many sub-meshes the last Build merged.
    int LastMembers() const { return lastMembers; }
    void Clear();

    static constexpr float kCellSize = 160;       // metres of ground per batch
    static constexpr size_t kMaxVertices = 4096;  // larger meshes are not worth copying each frame

   private:
    struct Item {
        const Mesh* mesh = nullptr;
        int subMesh = 0;
        Material* material = nullptr;
        MeshRenderer* renderer = nullptr;
        Mat4 model;
        bool owned = false;
        int cellX = 0, cellZ = 0;
        int order = 0;
    };
    std::vector<Item> items;
    int lastMembers = 0;
    std::vector<int> sorted;
    std::vector<Batch> batches;
    std::vector<std::shared_ptr<Mesh>> spare;  // meshes of earlier frames, reused so their GPU buffers stay
};

}  // namespace eng
