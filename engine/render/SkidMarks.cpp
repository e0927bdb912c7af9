/*
 * Lays tyre marks as quads in a fixed ring and turns them into one mesh for drawing. Extend
 * compares each contact point with the caller's SkidTrail and, once the tyre has moved far enough,
 * writes a segment and marks the mesh dirty. PrepareForDrawing later rebuilds the mesh from the
 * ring, oldest first, encoding each segment's opacity as a texture coordinate. Awake must have run
 * before either, since it creates the ring, mesh and material.
 */
#include "engine/render/SkidMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

using namespace eng;

CARSHOP_COMPONENT(SkidMarks) {
    t.Field("lifetime", &SkidMarks::lifetime)
        .Field("minSegmentLength", &SkidMarks::minSegmentLength)
        .Field("maxSegmentLength", &SkidMarks::maxSegmentLength)
        .Field("lift", &SkidMarks::lift)
        .Field("fadeStep", &SkidMarks::fadeStep)
        .Method("Clear", &SkidMarks::Clear);
}

namespace {

std::vector<SkidMarks*>& Live() {
    static std::vector<SkidMarks*> live;
    return live;
}

// Opacity is carried in u (the texture's alpha falls from 1 at u = 0 to 0 at u = 1), so a mark
// fades by a new u and needs no colour per vertex; v runs across the tyre, softer at its edges.
std::shared_ptr<Texture> MarkTexture() {
    // Held weakly, so marks alive at the same time share one texture and it goes with its last
    // user. A later call then builds it again.
    static std::weak_ptr<Texture> shared;
    if (auto t = shared.lock()) return t;
    constexpr int w = 32, h = 8;
    std::vector<uint8_t> px(w * h * 4);
    for (int y = 0; y < h; ++y) {
        float across = std::fabs((y + 0.5f) / h * 2 - 1);  // 0 mid-tyre, 1 at the edge
        // The cube keeps the middle nearly solid and drops near the edge: the outermost rows have
        // across = 0.875, giving about 0.63.
        float edge = 1 - 0.55f * across * across * across;
        for (int x = 0; x < w; ++x) {
            float a = (1 - static_cast<float>(x) / (w - 1)) * edge;
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    }
    auto t = Texture::FromPixels(w, h, std::move(px));
    // Wrapping would let filtering at u = 0 mix in the transparent last column and weaken fresh
    // marks.
    t->repeat = false;
    shared = t;
    return t;
}

}  // namespace

namespace eng {

// Awake enters a new component in Live, which is how the next call for the same world finds it.
SkidMarks& SkidMarks::Of(World& world) {
    for (SkidMarks* m : Live())
        if (&m->GetWorld() == &world) return *m;
    Object* o = world.CreateObject("SkidMarks");
    return *o->AddComponent<SkidMarks>();
}

void SkidMarks::Awake() {
    frameCalls = false;
    Live().push_back(this);
    ring.resize(kCapacity);
    mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(kCapacity * 4);
    mesh->indices.reserve(kCapacity * 6);
    material = std::make_shared<Material>();
    material->shader = ShaderKind::UnlitTransparent;
    material->renderQueue = 3000;
    // Rubber on asphalt: near black, never quite opaque.
    material->SetMainColor({0.035f, 0.035f, 0.04f, 0.72f});
    material->SetTexture("_MainTex", MarkTexture());
    auto* r = GetObject().GetComponent<MeshRenderer>();
    if (!r) r = GetObject().AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetMaterial(material);
    r->castShadows = false;
    r->receiveShadows = false;
}

// The destructor erases as well, for marks that go without this call. Erasing an absent entry does
// nothing, so both may run.
void SkidMarks::OnDestroy() { std::erase(Live(), this); }
SkidMarks::~SkidMarks() { std::erase(Live(), this); }

void SkidMarks::Clear() {
    // The old segments stay in the ring but are no longer counted. The dirty flag makes the next
    // drawn frame empty the mesh.
    head = count = 0;
    dirty = true;
}

float SkidMarks::Opacity(const Segment& s) const {
    // Subtracted as doubles before narrowing, so a long running clock does not coarsen the age.
    // With intensity 0.8 and lifetime 40, an age of 10 gives 0.8 * 0.75 = 0.6.
    float age = static_cast<float>(GetWorld().Clock().time - s.born);
    return Clamp01(s.intensity) * Clamp01(1 - age / std::max(lifetime, 1e-3f));
}

void SkidMarks::Extend(SkidTrail& trail, Vec3 point, Vec3 normal, float width, float intensity) {
    intensity = Clamp01(intensity);
    Vec3 up = normal.SqrLength() > 1e-8f ? normal.Normalized() : Vec3::Up();
    Vec3 raised = point + up * lift;
    // The first contact only anchors the trail; a segment needs a second point.
    if (!trail.open) {
        trail = {true, false, raised, {}, {}, intensity};
        return;
    }
    Vec3 step = raised - trail.point;
    float length = step.Length();
    // The trail is left untouched, so distance is measured from the last laid point and slow
    // sliding still adds up to a segment.
    if (length < minSegmentLength) return;
    if (length > maxSegmentLength) {
        trail = {true, false, raised, {}, {}, intensity};
        return;
    }
    // Across the direction the tyre travelled, in the ground's plane.
    Vec3 side = Cross(up, step);
    // A step straight along the normal has no sideways direction, so a fixed one stands in and
    // normalizing a zero vector is avoided.
    side = side.SqrLength() > 1e-8f ? side.Normalized() * (width * 0.5f) : Vec3::Right() * (width * 0.5f);
    // Only the first segment squares its start edge to the travel. Later ones start from the
    // previous end edge, so the strip has no gaps in bends.
    if (!trail.hasEdges) {
        trail.left = trail.point - side;
        trail.right = trail.point + side;
        trail.hasEdges = true;
    }
    Segment& s = ring[static_cast<size_t>(head)];
    s.corners[0] = trail.left;
    s.corners[1] = trail.right;
    s.corners[2] = raised + side;
    s.corners[3] = raised - side;
    s.intensity = 0.5f * (trail.intensity + intensity);
    s.born = GetWorld().Clock().time;
    // Once the ring is full, head points at the oldest segment, which the next one overwrites,
    // while count stays at kCapacity.
    head = (head + 1) % kCapacity;
    count = std::min(count + 1, kCapacity);
    trail.point = raised;
    trail.left = s.corners[3];
    trail.right = s.corners[2];
    trail.intensity = intensity;
    dirty = true;
}

void SkidMarks::PrepareForDrawing() {
    double now = GetWorld().Clock().time;
    // Without new segments, the mesh is rebuilt only while marks exist and fadeStep seconds have
    // passed.
    if (!dirty && (count == 0 || now - builtAt < fadeStep)) return;
    dirty = false;
    builtAt = now;
    mesh->vertices.clear();
    mesh->indices.clear();
    for (int i = 0; i < count; ++i) {
        const Segment& s = At(i);
        float a = Opacity(s);
        if (a <= 0.004f) continue;
        // Taken from the vertices written so far, not from i * 4, because faded segments are
        // skipped.
        auto base = static_cast<uint32_t>(mesh->vertices.size());
        // Wound to face up, as the ground under it does, whichever way the tyre went.
        Vec3 n = Cross(s.corners[1] - s.corners[0], s.corners[2] - s.corners[0]);
        bool flip = n.y < 0;
        n = n.SqrLength() > 1e-10f ? n.Normalized() * (flip ? -1.0f : 1.0f) : Vec3::Up();
        const float v[4] = {0, 1, 1, 0};
        // Opacity 0.6 becomes u = 0.4, where the texture's alpha is about 0.6. The v values follow
        // the corner order left, right, right, left.
        for (int k = 0; k < 4; ++k) mesh->vertices.push_back({s.corners[k], n, {1 - a, v[k]}});
        static constexpr uint32_t kUp[6] = {0, 1, 2, 0, 2, 3}, kDown[6] = {0, 2, 1, 0, 3, 2};
        for (uint32_t k : flip ? kDown : kUp) mesh->indices.push_back(base + k);
    }
    mesh->RecalculateBounds();
    mesh->version++;
}

}  // namespace eng
