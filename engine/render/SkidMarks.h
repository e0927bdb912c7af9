#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"

namespace eng {

class Material;
class Mesh;
class World;

// One tyre's trail as the marks know it: where its last segment ended.
struct SkidTrail {
    bool open = false;
    bool hasEdges = false;  // the start edge is known once the trail has a direction
    Vec3 point, left, right;
    float intensity = 0;
};

// Dark strips that sliding tyres leave on the ground: one ring of segments for the whole scene,
// the oldest overwritten first, each fading with its age. Drawn as one mesh in one call, a little
// above the ground so that it never fights the road for depth; the mesh is built only for drawn
// frames, and only when a segment was added or the fading has moved on.
class SkidMarks : public DrawnGeometry {
   public:
    static constexpr int kCapacity = 2000;
    struct Segment {
        Vec3 corners[4];  // start left, start right, end right, end left
        float intensity;  // 0..1: how hard the tyre slid
        double born;      // scaled game clock
    };

    float lifetime = 40;            // seconds until a mark has faded away
    float minSegmentLength = 0.3f;  // a trail grows in steps of at least this
    float maxSegmentLength = 4;     // a longer step (a car put elsewhere) starts a new trail
    // Above the contact point, along the ground's normal: the roads are drawn a few centimetres
    // above the ground the wheels roll on.
    float lift = 0.06f;
    float fadeStep = 0.5f;  // seconds of fading between mesh rebuilds

    // The scene's marks, made on first use; they go with the scene.
    static SkidMarks& Of(World& world);

    // Lays the trail on to `point` on ground facing `normal`, a strip `width` wide; a step shorter
    // than minSegmentLength waits for the tyre to move on.
    void Extend(SkidTrail& trail, Vec3 point, Vec3 normal, float width, float intensity);
    // The tyre grips again: its next mark starts afresh.
    static void End(SkidTrail& trail) { trail.open = trail.hasEdges = false; }

    int Count() const { return count; }
    // Oldest first.
    const Segment& At(int i) const { return ring[static_cast<size_t>((head + kCapacity - count + i) % kCapacity)]; }
    // How dark a segment shows now: its intensity, fading to nothing over its lifetime.
    float Opacity(const Segment& s) const;
    void Clear();

    const Mesh* DrawnMesh() const { return mesh.get(); }
    void PrepareForDrawing() override;

    ~SkidMarks() override;
    void Awake() override;
    void OnDestroy() override;

   private:
    std::vector<Segment> ring;
    int head = 0, count = 0;
    bool dirty = false;
    double builtAt = -1;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

}  // namespace eng
