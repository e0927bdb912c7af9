#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/MovingBatches.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlUiPainter.h"

namespace eng {

namespace {

using gl::LinearRgb;
using gl::LinearRgba;

// Texels along one side of the sun's shadow map. A covered radius of 51.2 metres gives texels of 2
// * 51.2 / 1024 = 0.1 metres.
constexpr int kShadowMapSize = 1024;
// A spot's cone is small: half the sun's resolution still gives centimetre texels.
constexpr int kSpotShadowSize = 512;
// The sun's shadows cover at most this much of the view's depth; a larger reach would spread the
// same texels thinner.
constexpr float kShadowDistance = 45.0f;
// Sizes the light arrays in DrawItem. Variant::Key keeps three bits for the light count, so a
// value above 7 would run into the next field.
constexpr int kMaxLights = 4;

// Texture units. Main and overlay are bound per item, the two shadow maps once per camera, and the
// depth unit only while decals or flares read the depth just drawn.
enum Unit { kUnitMain = 0, kUnitOverlay = 1, kUnitShadow = 2, kUnitSpotShadow = 3, kUnitDepth = 8 };

// A bounding sphere in world space, used for culling and for picking lights.
struct Sphere {
    Vec3 center;
    float radius = 0;
};

// Six planes whose normals point inwards. A sphere is rejected only when it lies wholly behind one
// of them, so one near a corner may pass though it is out of sight: culling errs towards drawing.
struct Frustum {
    Vec4 planes[6];
    bool Sees(const Sphere& s) const {
        for (auto& p : planes)
            if (p.x * s.center.x + p.y * s.center.y + p.z * s.center.z + p.w < -s.radius) return false;
        return true;
    }
    static Frustum FromMatrix(const Mat4& m) {
        Frustum f;
        auto row = [&](int r) { return Vec4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vec4 a, Vec4 b, float s) {
            return Vec4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s};
        };
        // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each bound
        // turns into a sum or difference of matrix rows: x >= -w becomes (r3 + r0) * p >= 0.
        f.planes[0] = add(r3, r0, 1);
        f.planes[1] = add(r3, r0, -1);
        f.planes[2] = add(r3, r1, 1);
        f.planes[3] = add(r3, r1, -1);
        f.planes[4] = add(r3, r2, 1);
        f.planes[5] = add(r3, r2, -1);
        for (auto& p : f.planes) {
            // Scaled to unit normals, so that the plane equation yields a distance that can be
            // compared with a sphere's radius.
            float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (l > 0) p = {p.x / l, p.y / l, p.z / l, p.w / l};
        }
        return f;
    }
};

// What a drawable is drawn as. The lit shader is compiled per kind with the number as its KIND
// define, so the values are part of the shaders.
enum class DrawKind : int { Standard = 0, CarPaint = 1, Glass = 2, Unlit = 3, UnlitTransparent = 4, Sky = 5 };

// Lit kinds take the lights, receive shadows and cast them.
bool Lit(DrawKind k) { return k == DrawKind::Standard || k == DrawKind::CarPaint || k == DrawKind::Glass; }

// One sub-mesh of a mesh renderer, gathered for this frame.
struct Drawable {
    MeshRenderer* renderer = nullptr;
    // Supplies the layer that the camera masks test. For a merged batch it is the object of the
    // batch's first member.
    Object* object = nullptr;
    const gl::GpuMesh* mesh = nullptr;
    uint32_t firstIndex = 0;  // the sub-mesh's range of the mesh's indices
    int indexCount = 0;
    Material* material = nullptr;
    Mat4 model;
    // Inverse transpose of the model's 3x3 part, column by column, ready for SetMat3.
    float normal[9] = {};
    // The model matrix turns the triangles inside out, so DrawItem swaps the front face.
    bool mirrored = false;
    // Encloses the whole mesh the range lies in, even when only one sub-mesh is drawn.
    Sphere bounds;
    DrawKind kind = DrawKind::Standard;
    bool transparent = false;
    bool additive = false;
    bool owned = false;  // under a projector's owner: drawn after the projectors
    int triangles = 0;
    // Where it comes from, for the profile: drawn alone, a static batch, a moving batch.
    enum Source : uint8_t { kAlone, kStatic, kMoving } source = kAlone;
};

// A light other than the sun with its world pose worked out once. Gather drops lights without any
// brightness, so the ones listed here add something.
struct LightInfo {
    Light* light;
    Vec3 position, forward;
    Vec3 color;  // linear, times intensity
};

// A projector ready to draw: its matrix, its bounding sphere for culling and the values its shader
// takes.
struct ProjectorInfo {
    Projector* projector;
    Object* owner;  // receivers under this object are the projector's own (the car it belongs to)
    Mat4 viewProj;
    Vec3 forward;
    Sphere reach;
    Vec4 color;  // display rgb, strength
    float glow = 0.9f;
    Mat4 boxToWorld;  // the projector's clip cube in the world
    std::shared_ptr<Texture> cookie;
};

// Light and sky colours for shading, in linear space. BuildEnvironment fills it once per frame,
// and EnvironmentFor makes each camera's copy.
struct Environment {
    // Points from the scene towards the sun, the opposite of the light's forward axis.
    Vec3 sunDir{0.3f, 0.8f, -0.5f};
    Vec3 sunColor{0, 0, 0};
    Light* sun = nullptr;
    Vec3 zenith, horizon, ground;
    Vec3 ambSky, ambGround;
    float sunDisk = 1;
    float stars = 0;
    // Switches the shaders to the variant for indoor reflections; it is part of the variant keys.
    bool studio = false;
    bool fromSky = false;
};

// One frame's gathering, taken by the shadow, main and effect passes of every camera.
struct FrameScene {
    // The drawables, lights and projectors are not added to once Gather has returned: passLights,
    // shadowSpot and the sorted lists in DrawCamera point into these vectors.
    std::vector<Drawable> drawables;
    std::vector<Camera*> cameras;
    std::vector<LightInfo> lights;  // lights other than the sun, which is the environment's
    std::vector<ProjectorInfo> projectors;
    std::vector<LensFlare*> flares;
    std::vector<ParticleSystem*> particleSystems;
    Environment environment;  // outdoors, as the sky sets it; a camera indoors adjusts it
};

// This frame's world matrix of each object the gathering reaches and its place in the space of
// its tree's top object, each made once from its parent's: a table keyed by address that
// allocates nothing once it has grown to the scene's size (a map's node per object did).
class PoseTable {
   public:
    struct Pose {
        Mat4 world, inTop;
    };
    void Clear() {
        ++stamp;
        count = 0;
    }
    Pose* Find(const Object* o) {
        if (slots.empty()) return nullptr;
        for (size_t i = Hash(o);; i = (i + 1) & (slots.size() - 1)) {
            const Slot& s = slots[i];
            if (s.stamp != stamp) return nullptr;
            if (s.key == o) return &At(s.pose);
        }
    }
    // For an object not yet in the table; the reference stays valid until the next Clear.
    Pose& Add(const Object* o) {
        if ((count + 1) * 2 > slots.size()) Grow();
        size_t i = Hash(o);
        while (slots[i].stamp == stamp) i = (i + 1) & (slots.size() - 1);
        slots[i] = {o, stamp, static_cast<uint32_t>(count)};
        if (count / kChunk >= chunks.size()) chunks.push_back(std::make_unique<Pose[]>(kChunk));
        return At(static_cast<uint32_t>(count++));
    }

   private:
    static constexpr size_t kChunk = 1024;
    struct Slot {
        const Object* key = nullptr;
        uint32_t stamp = 0;
        uint32_t pose = 0;
    };
    std::vector<Slot> slots;  // a power of two long, at most half full
    uint32_t stamp = 1;
    size_t count = 0;
    std::vector<std::unique_ptr<Pose[]>> chunks;  // chunked: growing moves no pose
    Pose& At(uint32_t i) { return chunks[i / kChunk][i % kChunk]; }
    size_t Hash(const Object* o) const {
        auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 20) & (slots.size() - 1);
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(std::max<size_t>(4096, old.size() * 2), Slot{});
        for (const Slot& s : old) {
            if (s.stamp != stamp) continue;
            size_t i = Hash(s.key);
            while (slots[i].stamp == stamp) i = (i + 1) & (slots.size() - 1);
            slots[i] = s;
        }
    }
};

// Normal matrix: inverse transpose of the upper 3x3.
bool NormalMatrix(const Mat4& m, float out[9]) {
    // Divides the cofactors by the determinant. A scale of (2, 1, 1) has determinant 2 and
    // cofactors (1, 2, 2), giving (0.5, 1, 1): normals shrink along the stretched axis and stay
    // square to the surface.
    float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A flattened matrix has no inverse; its normals become zero rather than infinite.
    float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Cofactor matrix (already the transpose of the inverse, times det), column-major.
    float cof[9] = {(e * i - f * h),  -(d * i - f * g), (d * h - e * g),  -(b * i - c * h), (a * i - c * g),
                    -(a * h - b * g), (b * f - c * e),  -(a * f - c * d), (a * e - b * d)};
    // cof is laid out row by row as the inverse transpose; store column-major.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) out[col * 3 + r] = cof[r * 3 + col] * k;
    // A negative determinant means an odd number of mirrored axes.
    return det < 0;
}

// Length of the longest transformed axis. Scales of 1, 2 and 3 give 3, so that a bounding sphere
// still covers an unevenly scaled mesh.
float MaxScale(const Mat4& m) {
    auto len = [&](int c) { return std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c)); };
    return std::max({len(0), len(1), len(2)});
}

bool Has(const Material& m, const char* name) { return m.HasProperty(name); }

// The renderer's own material for a sub-mesh, else the mesh file's; a single material covers
// every sub-mesh of a renderer that names no more.
Material* MaterialFor(const MeshRenderer& mr, int part) {
    auto i = static_cast<size_t>(part);
    // An index within the renderer's list decides the matter even when its slot is empty: the
    // result is then null, and GatherMesh skips the part.
    if (i < mr.materials.size()) return mr.materials[i].get();
    if (i < mr.mesh->materials.size()) return mr.mesh->materials[i].get();
    if (mr.materials.size() == 1 && mr.mesh->materials.empty()) return mr.materials[0].get();
    return nullptr;
}

// Maps the material's shader to a draw kind. Flare becomes an unlit see-through item that adds
// light; shaders not named here, such as Emissive, draw as Standard.
void Classify(const Material& mat, Drawable& d) {
    switch (mat.shader) {
        case ShaderKind::CarPaint:
            d.kind = DrawKind::CarPaint;
            break;
        case ShaderKind::Glass:
            d.kind = DrawKind::Glass;
            break;
        case ShaderKind::Unlit:
            d.kind = DrawKind::Unlit;
            break;
        case ShaderKind::UnlitTransparent:
            d.kind = DrawKind::UnlitTransparent;
            break;
        case ShaderKind::Flare:
            d.kind = DrawKind::UnlitTransparent;
            d.additive = true;
            break;
        case ShaderKind::Sky:
            d.kind = DrawKind::Sky;
            break;
        default:
            d.kind = DrawKind::Standard;
            break;
    }
    // A render queue of 3000 or more makes any kind see-through, so a Standard material can be
    // sorted and blended with the glass.
    d.transparent = d.kind == DrawKind::Glass || d.kind == DrawKind::UnlitTransparent || mat.renderQueue >= 3000;
}

// `boundsOf`: the mesh whose bounds the range lies in (the renderer's own when null).
Drawable MakeDrawable(MeshRenderer* mr, Object* o, const gl::GpuMesh* gm, Mesh::SubMesh range, Material* mat,
                      const Mat4& model, const Mesh* boundsOf = nullptr) {
    // Needs a material, and a mesh on the renderer unless `boundsOf` is given. A static batch
    // passes its own mesh, whose bounds remain after its vertices are released.
    Drawable d;
    d.renderer = mr;
    d.object = o;
    d.mesh = gm;
    d.firstIndex = range.firstIndex;
    d.indexCount = static_cast<int>(range.indexCount);
    d.material = mat;
    d.model = model;
    d.mirrored = NormalMatrix(d.model, d.normal);
    const Mesh& bm = boundsOf ? *boundsOf : *mr->mesh;
    d.bounds.center = d.model.TransformPoint((bm.boundsMin + bm.boundsMax) * 0.5f);
    // Half the box's diagonal, scaled up: a box of 2 by 2 by 1 has a diagonal of 3 and a radius of
    // 1.5, or 3 at double scale.
    d.bounds.radius = (bm.boundsMax - bm.boundsMin).Length() * 0.5f * MaxScale(d.model);
    Classify(*mat, d);
    d.triangles = d.indexCount / 3;
    return d;
}

void DrawRange(const Drawable& d) {
    glBindVertexArray(d.mesh->vao);
    // The offset into the bound index buffer is given in bytes disguised as a pointer: first index
    // 300 becomes byte 1200.
    glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
}

// Brightness with the Rec. 709 weights, which sum to 1, so white gives 1.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Whether `o` or one of its ancestors carries a projector (is among `owners`).
bool UnderAny(const Object* o, const std::vector<const Object*>& owners) {
    // Climbs from the object itself to the root. An empty owner list ends the walk before it
    // starts.
    for (; o && !owners.empty(); o = o->Parent())
        if (std::find(owners.begin(), owners.end(), o) != owners.end()) return true;
    return false;
}

// A camera's projection for a view of the given shape, its clip planes and field of view kept sane.
Mat4 CameraProjection(const Camera& cam, float aspect) {
    // Keeps the near plane above zero and the far plane beyond it, since a projection divides by
    // their difference. Near 0 and far 0 become 0.001 and 0.011.
    float nearC = std::max(0.001f, cam.nearClip), farC = std::max(nearC + 0.01f, cam.farClip);
    return cam.orthographic ? Mat4::Ortho(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                                          -cam.orthographicSize, cam.orthographicSize, nearC, farC)
                            : Mat4::Perspective(std::clamp(cam.fieldOfView, 1.0f, 170.0f), aspect, nearC, farC);
}

}  // namespace

struct GlRenderer::Impl {
    std::string error;
    bool ok = false;
    int screenW = 1280, screenH = 720;
    float renderScale = 1;
    bool measureGpu = false;
    // CARSHOP_GL_CHECK=1 reports GL errors once a frame (slow: it waits for the driver).
    bool checkErrors = std::getenv("CARSHOP_GL_CHECK") != nullptr;
    // CARSHOP_GL_PROFILE=1 prints where each frame's time goes (waits for the GPU between stages).
    bool profile = std::getenv("CARSHOP_GL_PROFILE") != nullptr;
    std::chrono::steady_clock::time_point stageStart;
    std::string profileLine;
    // Adds the time since the previous call to the profile line under this name. glFinish makes
    // the GPU's share fall into the stage that caused it.
    void Stage(const char* name) {
        if (!profile) return;
        glFinish();
        auto now = std::chrono::steady_clock::now();
        char buf[64];
        std::snprintf(buf, sizeof buf, " %s %.1f", name,
                      std::chrono::duration<double, std::milli>(now - stageStart).count());
        profileLine += buf;
        stageStart = now;
    }
    FrameStats stats;
    // Indexed by Drawable::Source; counted only while profiling and cleared after each printed
    // line.
    int drawnBySource[3] = {};
    int trianglesBySource[3] = {};
    // A software rasteriser starts on a frame's triangles only once they are flushed. Handed over
    // in a few large pieces, its threads draw one piece while this thread sets up the next; every
    // piece costs a pass over the whole target, so the pieces stay large.
    static constexpr int kFlushTriangles = 20000;
    int sinceFlush = 0;
    // Flushes once enough triangles have gathered: 12000 and then 9000 make 21000, which passes
    // the limit, and the count starts again at 0.
    void Submitted(int triangles) {
        sinceFlush += triangles;
        if (sinceFlush < kFlushTriangles) return;
        sinceFlush = 0;
        glFlush();
    }

    gl::Program depth, copy, blur, particles, flare;
    // Lit variants by kind and shadow mode, built on first use.
    std::unordered_map<int, std::unique_ptr<gl::Program>> litPrograms;
    // The frame each variant last drew in. The software rasteriser keeps megabytes of compiled
    // code and state per variant it has drawn with, so the variants of the scene before (the
    // garage's, once on the road) are let go a few seconds into the next one, when it has drawn
    // with all it needs at its start; and while a scene plays, one unused for ten seconds (a
    // street light's count of lights on the walls driven past).
    std::unordered_map<int, long long> programUsed;
    long long drawnFrames = 0, sceneFirstFrame = 0;
    std::string drawnScene;
    bool dropPending = false;
    static constexpr long long kSettleFrames = 180, kIdleFrames = 300;
    void DropPreviousScenePrograms(const World& world);
    std::unordered_map<const gl::Program*, int> programPass;  // the camera pass whose uniforms it holds
    int pass = 0;
    Vec3 passCamPos;
    const Camera* passCam = nullptr;
    Vec3 passFog;
    // A lit shader variant: what it is compiled with.
    struct Variant {
        int kind = 0;  // a DrawKind
        int shadows = 0, lights = 0, spotShadow = 0;
        bool lightLoop = false;  // compiled with the loop over local lights (lights may be 0)
        bool mainTex = false, overlay = false, matte = false;
        // Any number of local lights is one variant: the count is a uniform, as are fog and studio.
        int Key() const {
            return kind | shadows << 3 | int(lightLoop) << 5 | spotShadow << 8 | int(mainTex) << 11 |
                   int(overlay) << 12 | int(matte) << 15;
        }
    };
    gl::Program* LitProgram(const Variant& v);
    gl::Program* SkyProgram();
    bool passFogOn = false;
    gl::ResourceCache cache;
    gl::RenderTarget screenTarget, blurHalf, blurA, blurB;
    GLuint shadowFbo = 0, shadowTex = 0, dummyDepth = 0, whiteTex = 0, clearTex = 0, emptyVao = 0;
    GLuint spotFbo = 0, spotTex = 0;
    // The brightest shadow-casting spot light in view this pass, if any.
    const LightInfo* shadowSpot = nullptr;
    Mat4 spotMatrix;
    void RenderSpotShadow(const FrameScene& scene, const Camera& cam, const Frustum& view);
    void DrawCasters(const FrameScene& scene, const Mat4& lightViewProj, const Camera& cam, int size);
    GLuint particleVao = 0, particleVbo = 0, flareFbo = 0;
    std::unique_ptr<gl::UiPainter> ui;

    // Gathering's working lists and world matrices (kept for the passes of the frame).
    PoseTable poses;
    std::vector<Light*> gatheredLights;
    std::vector<Projector*> gatheredProjectors;
    std::vector<std::pair<float, Projector*>> projectorOrder;  // distance from the view
    FrameScene spare;                                          // last frame's storage, reused
    StaticBatches staticBatches;
    void UseBatches(FrameScene& scene);
    // An opaque sub-mesh seen this frame, drawn alone unless a static batch draws it.
    struct Pending {
        MeshRenderer* renderer;
        Object* object;
        const gl::GpuMesh* mesh;
        Mesh::SubMesh range;
        Material* material;
        Mat4 model;
        int offer;
    };
    std::vector<Pending> pending;
    // A sub-mesh of a renderer that is merged while it moves.
    struct MovingItem {
        MeshRenderer* renderer;
        Object* object;
        int part;
        Material* material;
        Mat4 model;
    };
    std::vector<MovingItem> movingItems;
    MovingBatches movingBatches;
    void UseMovingBatches(FrameScene& scene, const std::vector<const Object*>& projectorOwners);
    void GatherMesh(MeshRenderer* mr, Object* o, const Mat4& world, const Mat4& local, const Object* top,
                    const Mat4& inTop, FrameScene& scene);
    // The environment and the lights of the camera being drawn.
    Environment env;
    std::vector<const LightInfo*> passLights;
    void EnvironmentFor(const FrameScene& scene, const Camera& cam);
    Mat4 shadowMatrix;
    int shadowMode = 0;
    float shadowTexel = 1.0f / kShadowMapSize;
    float shadowWorldTexel = 0.05f;
    Mat4 passViewProj;
    float shadowStrength = 0.8f;

    bool Init();
    const PoseTable::Pose& PoseOf(const Object* o);
    const Mat4& WorldMatrix(const Object* o) { return PoseOf(o).world; }
    FrameScene Gather(World& world, FrameScene storage);
    void BuildEnvironment(World& world, Environment& env);
    void DrawCamera(const FrameScene& scene, Camera& cam, gl::RenderTarget& target);
    void RenderShadowMap(const FrameScene& scene, const Camera& cam, Vec3 camPos, Quat camRot, float aspect);
    void SetFrameUniforms(gl::Program& p, Vec3 camPos, const Camera& cam, Vec3 fogColor);
    void DrawItem(const Drawable& d);
    void DrawParticles(const FrameScene& scene, const Mat4& viewProj, Vec3 camRight, Vec3 camUp, Vec3 camPos, int mask);
    void DrawFlares(const FrameScene& scene, const Camera& cam, const Mat4& viewProj, Vec3 camPos,
                    gl::RenderTarget& target, int mask);
    void Blur(gl::RenderTarget& target, const BlurEffect& effect);
    void DrawDecals(const FrameScene& scene, gl::RenderTarget& target, const int viewport[4], const Mat4& viewProj);
    gl::Program decal;
    void Copy(GLuint texture, int w, int h);

    // Warm-up (SetWarmUp): the scene last drawn on screen, the small target a scene's first frame
    // is drawn into, and the window's picture kept from the frame that asked for a scene load.
    bool warmUp = false;
    bool warmedAny = false;
    // A warm-up that would take long is spread over frames: past the deadline the frame's
    // remaining draws are left for the next one, which warms up again.
    static constexpr double kWarmBudgetMs = 15;
    static constexpr int kMaxWarmFrames = 30;
    bool warming = false, warmSkipped = false, warmGoesOn = false;
    int warmFrames = 0;
    std::chrono::steady_clock::time_point warmDeadline;
    std::string warmedScene;
    gl::RenderTarget warmTarget;
    GLuint heldFbo = 0, heldTex = 0;
    int heldW = 0, heldH = 0;
    void HoldPicture();
    void ShowHeldPicture(bool last);
    void ReleaseHeldPicture();
};

void GlRenderer::Impl::HoldPicture() {
    if (!heldTex || heldW != screenW || heldH != screenH) {
        ReleaseHeldPicture();
        glGenTextures(1, &heldTex);
        glBindTexture(GL_TEXTURE_2D, heldTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, screenW, screenH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &heldFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, heldFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, heldTex, 0);
        heldW = screenW;
        heldH = screenH;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, heldFbo);
    glBlitFramebuffer(0, 0, screenW, screenH, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Over whatever the warm-up drew into the window: the kept picture, or black (the splash).
void GlRenderer::Impl::ShowHeldPicture(bool last) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (heldTex && heldW == screenW && heldH == screenH) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, heldFbo);
        glBlitFramebuffer(0, 0, screenW, screenH, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glViewport(0, 0, screenW, screenH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (last) ReleaseHeldPicture();  // a screen's worth of memory, needed again only at the next load
}

void GlRenderer::Impl::ReleaseHeldPicture() {
    if (heldFbo) glDeleteFramebuffers(1, &heldFbo);
    if (heldTex) glDeleteTextures(1, &heldTex);
    heldFbo = heldTex = 0;
    heldW = heldH = 0;
}

bool GlRenderer::Impl::Init() {
    for (DrawKind kind : {DrawKind::Standard, DrawKind::CarPaint, DrawKind::Unlit}) {
        Variant v;
        v.kind = static_cast<int>(kind);
        if (!LitProgram(v)) return false;
    }
    if (!depth.Build("depth", gl::shaders::kDepthVertex, gl::shaders::kDepthFragment, &error) ||
        !copy.Build("copy", gl::shaders::kFullscreenVertex, gl::shaders::kCopyFragment, &error) ||
        !blur.Build("blur", gl::shaders::kFullscreenVertex, gl::shaders::kBlurFragment, &error) ||
        !particles.Build("particles", gl::shaders::kParticleVertex, gl::shaders::kParticleFragment, &error) ||
        !flare.Build("flare", gl::shaders::kFlareVertex, gl::shaders::kFlareFragment, &error) ||
        !decal.Build("decal", gl::shaders::kFullscreenVertex, gl::shaders::kDecalFragment, &error))
        return false;

    flare.Use();
    flare.Set("uDepth", kUnitDepth);

    glGenVertexArrays(1, &emptyVao);
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The overlay of a paint without a vinyl: nothing over the colour. Sampled as vinyls are, so
    // that the rasteriser's code for the paint is the same with and without one.
    glGenTextures(1, &clearTex);
    glBindTexture(GL_TEXTURE_2D, clearTex);
    const uint8_t clear[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    auto makeShadowTexture = [](GLuint& tex, int size) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    };
    makeShadowTexture(shadowTex, kShadowMapSize);
    makeShadowTexture(dummyDepth, 1);
    makeShadowTexture(spotTex, kSpotShadowSize);
    glGenFramebuffers(1, &spotFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, spotFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, spotTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    ui = std::make_unique<gl::UiPainter>();
    if (!ui->Init(&error)) return false;
    return true;
}

gl::Program* GlRenderer::Impl::LitProgram(const Variant& v) {
    int key = v.Key();
    programUsed[key] = drawnFrames;
    auto& slot = litPrograms[key];
    if (!slot) {
        std::string defines = "#version 330 core\n#define KIND " + std::to_string(v.kind) + "\n#define SHADOWS " +
                              std::to_string(v.shadows) + "\n#define LIGHTS " + std::to_string(int(v.lightLoop)) +
                              "\n#define MAIN_TEX " + std::to_string(int(v.mainTex)) + "\n#define OVERLAY " +
                              std::to_string(int(v.overlay)) + "\n#define MATTE " + std::to_string(int(v.matte)) +
                              "\n#define SPOT_SHADOW " + std::to_string(v.spotShadow) + "\n";
        auto p = std::make_unique<gl::Program>();
        std::string fragment =
            defines + gl::shaders::kLitFragmentHead + gl::shaders::kSkyFunctions + gl::shaders::kLitFragmentBody;
        std::string name = "lit variant " + std::to_string(key);
        if (!p->Build(name.c_str(), defines + gl::shaders::kLitVertex, fragment, &error)) {
            Log::Error("Drawing: " + error);
            return nullptr;
        }
        p->Use();
        p->Set("uMainTex", kUnitMain);
        p->Set("uOverlayTex", kUnitOverlay);
        p->Set("uShadowMap", kUnitShadow);
        p->Set("uSpotShadowMap", kUnitSpotShadow);
        slot = std::move(p);
        ++stats.programsBuilt;
    }
    gl::Program* p = slot.get();
    p->Use();
    auto& seen = programPass[p];
    if (seen != pass && passCam) {
        seen = pass;
        SetFrameUniforms(*p, passCamPos, *passCam, passFog);
    }
    return p;
}

gl::Program* GlRenderer::Impl::SkyProgram() {
    bool stars = env.stars > 0;
    int key = (1 << 20) | int(stars);
    programUsed[key] = drawnFrames;
    auto& slot = litPrograms[key];
    if (!slot) {
        std::string defines = "#version 330 core\n#define STARS " + std::to_string(int(stars)) + "\n";
        auto p = std::make_unique<gl::Program>();
        if (!p->Build(
                "sky", gl::shaders::kFullscreenVertex,
                defines + gl::shaders::kSkyFragmentHead + gl::shaders::kSkyFunctions + gl::shaders::kSkyFragmentBody,
                &error)) {
            Log::Error("Drawing: " + error);
            return nullptr;
        }
        slot = std::move(p);
        ++stats.programsBuilt;
    }
    slot->Use();
    return slot.get();
}

void GlRenderer::Impl::DropPreviousScenePrograms(const World& world) {
    ++drawnFrames;
    if (world.ActiveSceneName() != drawnScene) {
        drawnScene = world.ActiveSceneName();
        sceneFirstFrame = drawnFrames;
        dropPending = true;
        // A scene that warms up makes what it needs behind the loader's picture: the last
        // scene's variants go before, not after, so that the two sets are never held together.
        if (warmUp && !world.SceneLoadPending()) {
            litPrograms.clear();
            programUsed.clear();
            programPass.clear();
            dropPending = false;
        }
    }
    bool settled = dropPending && drawnFrames - sceneFirstFrame >= kSettleFrames;
    if (!settled && drawnFrames % 60) return;
    if (settled) dropPending = false;
    long long before = settled ? sceneFirstFrame : drawnFrames - kIdleFrames;
    for (auto it = litPrograms.begin(); it != litPrograms.end();) {
        auto used = programUsed.find(it->first);
        if (it->second && used != programUsed.end() && used->second < before) {
            programPass.erase(it->second.get());
            programUsed.erase(used);
            it = litPrograms.erase(it);
        } else {
            ++it;
        }
    }
}

const PoseTable::Pose& GlRenderer::Impl::PoseOf(const Object* o) {
    if (const PoseTable::Pose* known = poses.Find(o)) return *known;
    Mat4 local = Mat4::TRS(o->LocalPosition(), o->LocalRotation(), o->LocalScale());
    const Object* parent = o->Parent();
    if (!parent) {
        PoseTable::Pose& p = poses.Add(o);
        p.world = local;
        p.inTop = Mat4::Identity();  // a top object is its own tree's space
        return p;
    }
    const PoseTable::Pose& up = PoseOf(parent);
    PoseTable::Pose& p = poses.Add(o);
    p.world = up.world * local;
    p.inTop = parent->Parent() ? up.inTop * local : local;
    return p;
}

// Sorts a renderer's sub-meshes three ways: parts of a moving renderer into movingItems,
// see-through and sky parts straight into the drawables, and the rest offered to the static
// batches and kept in `pending`.
void GlRenderer::Impl::GatherMesh(MeshRenderer* mr, Object* o, const Mat4& world, const Mat4& local, const Object* top,
                                  const Mat4& inTop, FrameScene& scene) {
    if (!mr->mesh) return;
    int parts = mr->mesh->SubMeshCount();
    // Moving parts are merged anew each frame, so large meshes are left out and drawn on their
    // own.
    bool moving = mr->mergeWhileMoving && mr->mesh->vertices.size() <= MovingBatches::kMaxVertices;
    const gl::GpuMesh* gm = nullptr;
    for (int part = 0; part < parts; ++part) {
        Material* mat = MaterialFor(*mr, part);
        if (!mat || mat->shader == ShaderKind::Projector) continue;
        Mesh::SubMesh range = mr->mesh->Range(part);
        if (range.indexCount == 0) continue;
        // A throwaway drawable, used only to learn the material's kind before a full one is worth
        // building.
        Drawable probe;
        Classify(*mat, probe);
        bool alone = probe.transparent || probe.kind == DrawKind::Sky;
        // See-through parts stay apart: they are drawn back to front, one by one.
        if (moving && !alone) {
            movingItems.push_back({mr, o, part, mat, world});
            continue;
        }
        // Fetched at the first part that needs it, so a mesh whose parts are all merged while
        // moving is not requested here. When it cannot be had, the remaining parts are left out.
        if (!gm && !(gm = cache.GetMesh(mr->mesh))) break;
        if (alone) {
            scene.drawables.push_back(MakeDrawable(mr, o, gm, range, mat, world));
            continue;
        }
        // Batched in the space of the whole tree, or of the parent while the parent moves in it:
        // a wheel's parts merge and turn with the wheel.
        const Object* parent = o->Parent();
        // An object with a parent is offered in two spaces at once. A top object has no tree above
        // it, so its world matrix stands for both.
        int offer = parent ? staticBatches.Offer(mr, part, mat, parent, local, top, inTop)
                           : staticBatches.Offer(mr, part, mat, nullptr, world, nullptr, world);
        pending.push_back({mr, o, gm, range, mat, world, offer});
    }
}

FrameScene GlRenderer::Impl::Gather(World& world, FrameScene scene) {
    poses.Clear();
    gatheredLights.clear();
    gatheredProjectors.clear();
    scene.drawables.clear();
    scene.cameras.clear();
    scene.lights.clear();
    scene.projectors.clear();
    scene.flares.clear();
    scene.particleSystems.clear();
    pending.clear();
    movingItems.clear();
    // Only what may draw is visited: the world's drawing components enabled on active objects.
    for (const DrawList::Entry& e : DrawList::Of(world)) {
        Component* comp = e.component;
        switch (e.kind) {
            case DrawnKind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(comp);
                if (!mr->mesh) break;
                Object* o = mr->OwnerObject();
                // Batched in the space of the top object of its tree (a top object is that space).
                const Object* top = o->Parent() ? o->Root() : nullptr;
                const PoseTable::Pose& pose = PoseOf(o);
                Mat4 local = Mat4::TRS(o->LocalPosition(), o->LocalRotation(), o->LocalScale());
                GatherMesh(mr, o, pose.world, local, top, pose.inTop, scene);
                break;
            }
            case DrawnKind::Camera:
                scene.cameras.push_back(static_cast<Camera*>(comp));
                break;
            case DrawnKind::Light:
                gatheredLights.push_back(static_cast<Light*>(comp));
                break;
            case DrawnKind::Projector:
                gatheredProjectors.push_back(static_cast<Projector*>(comp));
                break;
            case DrawnKind::Flare:
                scene.flares.push_back(static_cast<LensFlare*>(comp));
                break;
            case DrawnKind::Particles:
                scene.particleSystems.push_back(static_cast<ParticleSystem*>(comp));
                break;
        }
    }
    Stage("walk");
    UseBatches(scene);
    Stage("batches");

    BuildEnvironment(world, scene.environment);

    for (Light* l : gatheredLights) {
        if (l == scene.environment.sun) continue;
        const Mat4& m = WorldMatrix(l->OwnerObject());
        LightInfo info{l,
                       {m(0, 3), m(1, 3), m(2, 3)},
                       m.TransformVector({0, 0, 1}).Normalized(),
                       LinearRgb(l->color) * std::max(0.0f, l->intensity)};
        if (info.color.SqrLength() <= 0) continue;
        scene.lights.push_back(info);
    }

    // Street lamps alone can number hundreds: the nearest to the view are the ones that show.
    // Chosen before any is set up, so that the far ones cost a distance each and no more.
    constexpr size_t kMaxProjectors = 64;
    if (gatheredProjectors.size() > kMaxProjectors) {
        const Camera* main = Camera::Main();
        Vec3 eye = main ? main->GetObject().Position() : Vec3{};
        projectorOrder.clear();
        for (Projector* p : gatheredProjectors) projectorOrder.push_back({Distance(p->GetObject().Position(), eye), p});
        std::nth_element(projectorOrder.begin(), projectorOrder.begin() + kMaxProjectors, projectorOrder.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        gatheredProjectors.clear();
        for (size_t i = 0; i < kMaxProjectors; ++i) gatheredProjectors.push_back(projectorOrder[i].second);
    }
    for (Projector* p : gatheredProjectors) {
        Material* mat = p->material.get();
        if (!mat) continue;
        Object& o = p->GetObject();
        Vec3 pos = o.Position();
        Quat rot = o.Rotation();
        Mat4 view = Mat4::ViewFromPose(pos, rot);
        float nearC = std::max(0.001f, p->nearClip), farC = std::max(nearC + 0.01f, p->farClip);
        Mat4 proj;
        float halfH, halfW;
        if (p->orthographic) {
            halfH = std::max(0.001f, p->orthographicSize);
            halfW = halfH * std::max(0.001f, p->aspectRatio);
            proj = Mat4::Ortho(-halfW, halfW, -halfH, halfH, nearC, farC);
        } else {
            halfH = farC * std::tan(std::clamp(p->fieldOfView, 1.0f, 170.0f) * Deg2Rad * 0.5f);
            halfW = halfH * std::max(0.001f, p->aspectRatio);
            proj = Mat4::Perspective(p->fieldOfView, std::max(0.001f, p->aspectRatio), nearC, farC);
        }
        ProjectorInfo info;
        info.projector = p;
        info.owner = o.Parent() ? o.Parent() : &o;
        info.viewProj = proj * view;
        info.forward = (rot * Vec3::Forward()).Normalized();
        info.reach.center = pos + info.forward * ((nearC + farC) * 0.5f);
        info.reach.radius = Vec3{halfW, halfH, (farC - nearC) * 0.5f}.Length();
        Color c = Has(*mat, "_Color") ? mat->GetColor("_Color") : Color{0, 0, 0, 1};
        float strength = c.a * (Has(*mat, "_Alpha") ? mat->GetFloat("_Alpha") : 1.0f);
        if (strength <= 0) continue;
        info.color = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), std::min(strength, 1.0f)};
        info.boxToWorld = info.viewProj.Inverse();
        info.glow = 0.45f * (Has(*mat, "_Intensity") ? std::max(0.0f, mat->GetFloat("_Intensity")) : 2.0f);
        info.cookie = mat->GetTexture("_MainTex");
        if (!info.cookie) info.cookie = mat->GetTexture("_ShadowTex");
        scene.projectors.push_back(info);
    }
    std::vector<const Object*> owners;
    for (auto& p : scene.projectors) owners.push_back(p.owner);
    for (auto& d : scene.drawables) d.owned = d.owned || UnderAny(d.object, owners);
    Stage("lights+projectors");
    UseMovingBatches(scene, owners);
    return scene;
}

// Static geometry that stood still is drawn merged per material: its renderers draw alone only
// while they are not in a batch.
void GlRenderer::Impl::UseBatches(FrameScene& scene) {
    // Must follow the last offer and precede the first Drawn call: here batches come apart and new
    // ones form, which settles who draws alone.
    staticBatches.EndFrame();
    for (const Pending& p : pending)
        if (!staticBatches.Drawn(p.offer))
            scene.drawables.push_back(MakeDrawable(p.renderer, p.object, p.mesh, p.range, p.material, p.model));
    for (const StaticBatches::Batch& b : staticBatches.Batches()) {
        if (!b.live) continue;
        // Comes before the vertices are released below, since a new batch has to be uploaded from
        // them.
        const gl::GpuMesh* gm = cache.GetMesh(b.mesh);
        if (!gm) continue;
        // A batch never changes: once on the GPU its vertices are not kept twice.
        if (!b.mesh->vertices.empty()) {
            // Swapping with an empty vector gives the memory back; clear would keep the capacity.
            std::vector<Vertex>().swap(b.mesh->vertices);
            std::vector<uint32_t>().swap(b.mesh->indices);
        }
        // The count comes from the GPU copy because the batch's own index list is empty after its
        // first frame.
        Mesh::SubMesh all{0, static_cast<uint32_t>(gm->indexCount)};
        // The batch's vertices are in the space of its root, so it is drawn with the root's
        // current world matrix: a merged wheel turns though its vertices stay put. Without a root
        // they are world positions already.
        scene.drawables.push_back(MakeDrawable(b.first, b.first->OwnerObject(), gm, all, b.material,
                                               b.root ? WorldMatrix(b.root) : Mat4::Identity(), b.mesh.get()));
        scene.drawables.back().source = Drawable::kStatic;
    }
}

// The parts of moving cars, merged per material and cell of the ground for this frame.
void GlRenderer::Impl::UseMovingBatches(FrameScene& scene, const std::vector<const Object*>& owners) {
    if (movingItems.empty() && movingBatches.Batches().empty()) return;
    // Only what some camera may see is copied; the margin keeps the shadows of cars just out of
    // view.
    std::vector<Frustum> views;
    for (const Camera* cam : scene.cameras) {
        float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
        if (cam->targetTexture && cam->targetTexture->isRenderTexture)
            w = static_cast<float>(cam->targetTexture->width), h = static_cast<float>(cam->targetTexture->height);
        w *= std::max(0.01f, cam->viewportSize.x);
        h *= std::max(0.01f, cam->viewportSize.y);
        float aspect = w / std::max(1.0f, h);
        const Object& co = cam->GetObject();
        views.push_back(
            Frustum::FromMatrix(CameraProjection(*cam, aspect) * Mat4::ViewFromPose(co.Position(), co.Rotation())));
    }
    constexpr float kShadowMargin = 12;
    for (const MovingItem& it : movingItems) {
        const Mesh& mesh = *it.renderer->mesh;
        Sphere reach{it.model.TransformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f),
                     (mesh.boundsMax - mesh.boundsMin).Length() * 0.5f * MaxScale(it.model) + kShadowMargin};
        if (std::none_of(views.begin(), views.end(), [&](const Frustum& f) { return f.Sees(reach); })) continue;
        movingBatches.Add(*it.renderer->mesh, it.part, it.material, it.renderer, it.model, UnderAny(it.object, owners));
    }
    movingBatches.Build();
    for (const MovingBatches::Batch& b : movingBatches.Batches()) {
        const gl::GpuMesh* gm = cache.GetMesh(b.mesh);
        if (!gm) continue;
        // Made again next frame: the copy on the GPU is all this one needs, and keeping every
        // batch's vertices twice over would cost megabytes with the traffic about.
        std::vector<Vertex>().swap(b.mesh->vertices);
        std::vector<uint32_t>().swap(b.mesh->indices);
        Mesh::SubMesh all{0, static_cast<uint32_t>(gm->indexCount)};
        Drawable d = MakeDrawable(b.first, b.first->OwnerObject(), gm, all, b.material, Mat4::Identity(), b.mesh.get());
        d.owned = b.owned;
        d.source = Drawable::kMoving;
        scene.drawables.push_back(d);
    }
    stats.movingParts = movingBatches.LastMembers();
    stats.movingBatches = static_cast<int>(movingBatches.Batches().size());
}

void GlRenderer::Impl::BuildEnvironment(World& world, Environment& env) {
    env = Environment{};
    Sky* skyComp = Sky::Drawn(world);

    Light* sun = skyComp ? skyComp->sun.Get() : nullptr;
    if (sun && (!sun->Enabled() || !sun->OwnerObject()->ActiveInHierarchy())) sun = nullptr;
    if (!sun) {
        for (Light* l : gatheredLights)
            if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
    } else if (std::find(gatheredLights.begin(), gatheredLights.end(), sun) == gatheredLights.end()) {
        sun = nullptr;
    }
    env.sun = sun;
    if (sun) {
        env.sunDir = -(WorldMatrix(sun->OwnerObject()).TransformVector({0, 0, 1}).Normalized());
        env.sunColor = LinearRgb(sun->color) * std::max(0.0f, sun->intensity);
    }
    if (skyComp) {
        env.fromSky = true;
        Color sc = skyComp->SkyColor(), ac = skyComp->AmbientColor();
        bool day = skyComp->IsDay();
        // By night the haze over the horizon carries the city's own glow; at dawn and dusk it
        // warms while the zenith stays blue: a gradient a day shows.
        Color haze = day ? Color{0.85f, 0.88f, 0.92f} : Color{0.2f, 0.18f, 0.2f};
        Color horizon = Lerp(Lerp(sc, haze, 0.5f), Color{0.98f, 0.56f, 0.3f}, skyComp->Twilight() * 0.6f);
        env.zenith = LinearRgb(sc) * 0.85f;
        env.horizon = LinearRgb(horizon);
        env.ground = LinearRgb(ac) * Vec3{0.42f, 0.4f, 0.38f}.x;
        // Moonlight: night keeps enough ambient to read shapes by.
        float night = day ? 0.0f : 1.0f;
        // The open sky lights shaded sides well; the ground bounces back a warmer, dimmer share.
        env.ambSky = (LinearRgb(ac) * 1.6f + LinearRgb(sc) * 0.5f) + Vec3{0.03f, 0.036f, 0.06f} * night;
        env.ambGround = LinearRgb(ac) * 0.9f + Vec3{0.012f, 0.012f, 0.016f} * night;
        env.sunDisk = day ? 1.0f : 0.0f;
        float dayness = Clamp01(Luminance(sc) / 0.6f);
        env.stars = day ? 0.0f : 1.0f - dayness;
    } else {
        env.ambSky = {0.22f, 0.23f, 0.25f};
        env.ambGround = {0.08f, 0.08f, 0.09f};
    }
}

// A camera that clears to a colour is indoors (the garage): its reflections show a light box
// tinted by the ambient light instead of the open sky. Without a sky the scene is indoors too.
void GlRenderer::Impl::EnvironmentFor(const FrameScene& scene, const Camera& cam) {
    // Works on a copy, so that one indoor camera does not change the light of the cameras after
    // it.
    env = scene.environment;
    if (env.fromSky && cam.clearFlags == CameraClear::Sky) return;
    Vec3 amb = env.ambSky;
    // Divides out the brightness and keeps the hue; the floor of 0.05 avoids dividing by zero in
    // the dark. Ambient (0.22, 0.23, 0.25) gives a tint of (0.88, 0.92, 1) and a horizon of
    // (0.264, 0.276, 0.3).
    float level = std::max({amb.x, amb.y, amb.z, 0.05f});
    Vec3 tint = amb / level;
    env.studio = true;
    env.zenith = tint * 0.05f;
    env.horizon = tint * 0.3f;
    env.ground = tint * 0.03f;
    env.sunDisk = 0;  // a room shows its lamps, not the sun
    env.stars = 0;
}

void GlRenderer::Impl::SetFrameUniforms(gl::Program& p, Vec3 camPos, const Camera& cam, Vec3 fogColor) {
    p.Set("uCamPos", camPos);
    p.Set("uSunDir", env.sunDir);
    p.Set("uSunColor", env.sunColor);
    p.Set("uSkyZenith", env.zenith);
    p.Set("uSkyHorizon", env.horizon);
    p.Set("uGround", env.ground);
    p.Set("uSunDisk", env.sunDisk);
    p.Set("uStudio", env.studio ? 1.0f : 0.0f);
    if (p.Loc("uViewProj") >= 0) {
        p.Set("uViewProj", passViewProj);
        p.Set("uAmbSky", env.ambSky);
        p.Set("uAmbGround", env.ambGround);
        p.Set("uFogColor", fogColor);
        p.Set("uFogOn", passFogOn ? 1.0f : 0.0f);
        float farC = std::max(cam.farClip, cam.nearClip + 1);
        p.Set("uFogStart", farC * 0.45f);
        p.Set("uFogEnd", farC * 0.98f);
        p.Set("uShadowMat", shadowMatrix);
        p.Set("uShadowTexel", shadowTexel);
        p.Set("uShadowWorldTexel", shadowWorldTexel);
        if (shadowSpot) {
            p.Set("uSpotShadowMat", spotMatrix);
            p.Set("uSpotShadowStrength", Clamp01(shadowSpot->light->shadowStrength));
        }
        p.Set("uShadowStrength", shadowStrength);
    }
}

// Fits an orthographic box round the visible scene, seen from the sun, and draws the casters'
// depth into it. It leaves the matrix and texel sizes for SetFrameUniforms, and the shadow
// framebuffer bound.
void GlRenderer::Impl::RenderShadowMap(const FrameScene& scene, const Camera& cam, Vec3 camPos, Quat camRot,
                                       float aspect) {
    shadowMode = 0;
    Light* sun = env.sun;
    if (!sun || sun->shadows == ShadowKind::None || sun->intensity <= 0 || env.sunDir.y < -0.05f) return;
    shadowMode = sun->shadows == ShadowKind::Soft ? 2 : 1;
    shadowStrength = Clamp01(sun->shadowStrength);

    // Cover the nearer part of what the camera sees: a sphere round that slice of the frustum,
    // or the visible casters and receivers when they fit in less.
    float dist = std::min(std::max(cam.farClip, 1.0f), kShadowDistance);
    float tanY = std::tan(std::clamp(cam.fieldOfView, 1.0f, 170.0f) * Deg2Rad * 0.5f);
    Vec3 fwd = camRot * Vec3::Forward(), right = camRot * Vec3::Right(), up = camRot * Vec3::Up();
    // The first guess is a sphere in the middle of the slice, just large enough for its eight
    // corners.
    Vec3 center = camPos + fwd * (dist * 0.5f);
    float radius = 0;
    for (float d : {cam.nearClip, dist})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                Vec3 corner = camPos + fwd * d + right * (sx * d * tanY * aspect) + up * (sy * d * tanY);
                radius = std::max(radius, Distance(corner, center));
            }
    {
        // Starts inside out, so that the first sphere sets both ends of the box.
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        Mat4 camProj = Mat4::Perspective(cam.fieldOfView, aspect, cam.nearClip, dist);
        Frustum f = Frustum::FromMatrix(camProj * Mat4::ViewFromPose(camPos, camRot));
        bool any = false;
        for (auto& d : scene.drawables) {
            // Counts only lit, opaque things in view, since these are what shadows are seen on.
            if (d.transparent || !Lit(d.kind) || !f.Sees(d.bounds)) continue;
            any = true;
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], d.bounds.center[i] - d.bounds.radius);
                hi[i] = std::max(hi[i], d.bounds.center[i] + d.bounds.radius);
            }
        }
        if (any) {
            Vec3 c = (lo + hi) * 0.5f;
            float r = (hi - lo).Length() * 0.5f;
            // The smaller of the two spheres wins: fewer metres over the same texels give sharper
            // shadows.
            if (r < radius) {
                center = c;
                radius = r;
            }
        }
    }
    // A tiny or empty scene would otherwise give a box without width and texels of size zero.
    radius = std::max(radius, 1.0f);

    // A direction and an up vector that are almost parallel define no rotation, so a sun straight
    // overhead uses another up axis.
    Quat lightRot = Quat::LookRotation(-env.sunDir, std::fabs(env.sunDir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    // Placed at the origin rather than at the camera, so that the texel grid stays fixed in the
    // world.
    Mat4 lightView = Mat4::ViewFromPose({0, 0, 0}, lightRot);
    // Snap the centre to whole texels so that the shadow edges do not crawl as the camera moves.
    Vec3 lc = lightView.TransformPoint(center);
    // With a radius of 51.2 a texel is 0.1 wide, and a centre at 3.27 snaps down to 3.2.
    float texel = 2 * radius / kShadowMapSize;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // The box reaches 120 further towards the sun, so that tall things outside the view still
    // throw their shadows into it.
    float depthReach = radius + 120.0f;
    Mat4 proj =
        Mat4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - depthReach, lc.z + radius + 5);
    shadowMatrix = proj * lightView;
    shadowTexel = 1.0f / kShadowMapSize;
    shadowWorldTexel = texel;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    DrawCasters(scene, shadowMatrix, cam, kShadowMapSize);
}

// Draws depth seen from a light into the framebuffer the caller has bound. Culling is switched on
// again and the depth offset off at the end; viewport, scissor and depth function are set anew by
// DrawCamera.
void GlRenderer::Impl::DrawCasters(const FrameScene& scene, const Mat4& lightViewProj, const Camera& cam, int size) {
    glViewport(0, 0, size, size);
    // Clearing obeys the scissor box and the depth mask, so both are reset before the clear;
    // otherwise old depth from an earlier camera could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    // Thin parts (planes, panels) cast from either side.
    glDisable(GL_CULL_FACE);
    depth.Use();
    depth.Set("uViewProj", lightViewProj);
    // Casters are culled against the light's box, not the camera's view: something behind the
    // camera can still throw a visible shadow.
    Frustum lf = Frustum::FromMatrix(lightViewProj);
    for (auto& d : scene.drawables) {
        if (d.transparent || !Lit(d.kind) || !d.renderer->castShadows || !lf.Sees(d.bounds)) continue;
        // The mask keeps the shift within 0 to 31; a layer the camera does not draw casts no
        // shadow in its picture either.
        if (!(cam.cullingMask & (1 << (d.object->layer & 31)))) continue;
        depth.Set("uModel", d.model);
        DrawRange(d);
        stats.shadowCasters++;
        Submitted(d.triangles);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

// Picks one spot light for this camera and draws its shadow map. shadowSpot stays null when none
// qualifies, and that tells DrawItem, SetFrameUniforms and the texture binding to do without.
void GlRenderer::Impl::RenderSpotShadow(const FrameScene& scene, const Camera& cam, const Frustum& view) {
    shadowSpot = nullptr;
    float best = 0;
    for (auto& li : scene.lights) {
        const Light& l = *li.light;
        if (l.type != LightType::Spot || l.shadows == ShadowKind::None || l.range <= 0) continue;
        // A sphere round the cone, centred halfway along it. Range 10 and an angle of 90 degrees
        // give a centre 5 ahead and a radius of 5 + 10 = 15. The cap on the angle keeps the
        // tangent from running away near 180 degrees.
        Sphere reach{li.position + li.forward * (l.range * 0.5f),
                     l.range * 0.5f + l.range * std::tan(std::min(l.spotAngle, 150.0f) * 0.5f * Deg2Rad)};
        if (!view.Sees(reach)) continue;
        float power = li.color.x + li.color.y + li.color.z;
        // Only a greater power replaces the choice, so among equal lights the first stays from
        // frame to frame and the shadow does not jump.
        if (power > best) best = power, shadowSpot = &li;
    }
    if (!shadowSpot) return;
    const Light& l = *shadowSpot->light;
    Quat rot = l.GetObject().Rotation();
    // A little wider than the cone, so that filtering at its rim still reads inside the map. The
    // near plane is 1 percent of the range, 0.2 for a range of 20, which spares depth precision.
    Mat4 proj =
        Mat4::Perspective(std::clamp(l.spotAngle + 4, 5.0f, 160.0f), 1, std::max(0.05f, l.range * 0.01f), l.range);
    spotMatrix = proj * Mat4::ViewFromPose(shadowSpot->position, rot);
    glBindFramebuffer(GL_FRAMEBUFFER, spotFbo);
    DrawCasters(scene, spotMatrix, cam, kSpotShadowSize);
}

void GlRenderer::Impl::DrawItem(const Drawable& d) {
    if (warming && (warmSkipped || std::chrono::steady_clock::now() > warmDeadline)) {
        warmSkipped = true;
        return;
    }
    Material& m = *d.material;
    Variant v;
    v.kind = static_cast<int>(d.kind == DrawKind::UnlitTransparent ? DrawKind::Unlit : d.kind);
    bool lit = Lit(d.kind);
    v.shadows = lit ? shadowMode : 0;

    // The brightest few lights that reach this object.
    const LightInfo* chosen[kMaxLights];
    if (lit) {
        struct Pick {
            const LightInfo* l;
            float score;
        };
        Pick picks[16];
        int n = 0;
        for (const LightInfo* lp : passLights) {
            const LightInfo& li = *lp;
            float score;
            if (li.light->type == LightType::Directional) {
                score = 1e6f;
            } else {
                float reach = Distance(li.position, d.bounds.center) - d.bounds.radius;
                if (reach > li.light->range) continue;
                score = (li.color.x + li.color.y + li.color.z) / (1.0f + std::max(0.0f, reach));
            }
            if (n < 16) picks[n++] = {&li, score};
        }
        std::sort(picks, picks + n, [](const Pick& a, const Pick& b) { return a.score > b.score; });
        v.lights = std::min(n, kMaxLights);
        for (int i = 0; i < v.lights; ++i) chosen[i] = picks[i].l;
        // The shadowed spot goes first: the shader shades light 0 with its shadow map.
        for (int i = 0; i < v.lights; ++i)
            if (chosen[i] == shadowSpot) {
                std::swap(chosen[0], chosen[i]);
                v.spotShadow = shadowSpot->light->shadows == ShadowKind::Soft ? 2 : 1;
            }
    }
    gl::GpuTexture mainTex = cache.GetTexture(m.GetTexture("_MainTex"));
    gl::GpuTexture overlay{};
    if (d.kind == DrawKind::CarPaint) overlay = cache.GetTexture(m.GetTexture("_OverlayMainTex"));
    v.mainTex = mainTex.id != 0;
    // Paint and glass cover little of the screen: one variant each, with or without a vinyl and
    // lights, costs them less than the compiled code of two or four would cost the memory.
    if (d.kind == DrawKind::CarPaint && !overlay.id) overlay = {clearTex, false};
    v.overlay = overlay.id != 0;
    v.lightLoop = v.lights > 0 || d.kind == DrawKind::CarPaint || d.kind == DrawKind::Glass;
    v.matte = d.kind == DrawKind::Standard && m.GetFloat("_Glossiness") < 0.4f && m.GetFloat("_Metallic") < 0.2f;

    gl::Program* program = LitProgram(v);
    if (!program) return;
    gl::Program& sh = *program;
    sh.Set("uModel", d.model);
    sh.SetMat3("uNormalMat", d.normal);
    Color c = m.color();
    Vec4 lc = LinearRgba(c);
    Vec3 emission{0, 0, 0};
    float intensity = Has(m, "_Intensity") ? std::max(0.0f, m.GetFloat("_Intensity")) : 1.0f;
    if (m.shader == ShaderKind::Emissive) {
        emission = Vec3{lc.x, lc.y, lc.z} * intensity;
        lc = {lc.x * 0.4f, lc.y * 0.4f, lc.z * 0.4f, lc.w};
    }
    if (Has(m, "_EmissionColor")) emission += LinearRgb(m.GetColor("_EmissionColor")) * intensity;
    sh.Set("uColor", lc);
    sh.Set("uEmission", emission);
    if (lit) {
        sh.Set("uGloss", Clamp01(m.GetFloat("_Glossiness")));
        sh.Set("uMetallic", Clamp01(m.GetFloat("_Metallic")));
        sh.Set("uReflGloss", Has(m, "_ReflectionGlossiness") ? Clamp01(m.GetFloat("_ReflectionGlossiness")) : 0.9f);
        sh.Set("uReceiveShadows", d.renderer->receiveShadows ? 1.0f : 0.0f);
    }
    if (v.mainTex) {
        glActiveTexture(GL_TEXTURE0 + kUnitMain);
        glBindTexture(GL_TEXTURE_2D, mainTex.id);
        sh.Set("uMainFlip", mainTex.flipV ? 1.0f : 0.0f);
        Vec3 tiling = Has(m, "_Tiling") ? m.GetVector("_Tiling") : Vec3{1, 1, 0};
        Vec3 offset = m.GetVector("_Offset");
        sh.Set("uMainST", Vec4{tiling.x, tiling.y, offset.x, offset.y});
    }
    if (v.overlay) {
        glActiveTexture(GL_TEXTURE0 + kUnitOverlay);
        glBindTexture(GL_TEXTURE_2D, overlay.id);
        sh.Set("uOverlayFlip", overlay.flipV ? 1.0f : 0.0f);
        sh.Set("uOverlayColor", Has(m, "_OverlayColor") ? LinearRgba(m.GetColor("_OverlayColor")) : Vec4{1, 1, 1, 1});
    }
    if (v.lights) {
        float pos[kMaxLights * 4], dir[kMaxLights * 4], col[kMaxLights * 3], kind[kMaxLights * 3];
        for (int i = 0; i < v.lights; ++i) {
            const LightInfo& li = *chosen[i];
            bool directional = li.light->type == LightType::Directional, spot = li.light->type == LightType::Spot;
            float cosHalf = std::cos(std::clamp(li.light->spotAngle, 1.0f, 179.0f) * 0.5f * Deg2Rad);
            float p4[4] = {li.position.x, li.position.y, li.position.z, std::max(0.01f, li.light->range)};
            float d4[4] = {li.forward.x, li.forward.y, li.forward.z, spot ? cosHalf : -1.0f};
            float c3[3] = {li.color.x, li.color.y, li.color.z};
            float k3[3] = {directional ? 1.0f : 0.0f, spot ? 1.0f : 0.0f, 0};
            std::copy_n(p4, 4, pos + i * 4);
            std::copy_n(d4, 4, dir + i * 4);
            std::copy_n(c3, 3, col + i * 3);
            std::copy_n(k3, 3, kind + i * 3);
        }
        glUniform4fv(sh.Loc("uLightPos"), v.lights, pos);
        glUniform4fv(sh.Loc("uLightDir"), v.lights, dir);
        glUniform3fv(sh.Loc("uLightColor"), v.lights, col);
        glUniform3fv(sh.Loc("uLightKind"), v.lights, kind);
    }
    if (v.lightLoop) sh.Set("uLightCount", v.lights);
    glFrontFace(d.mirrored ? GL_CCW : GL_CW);
    DrawRange(d);
    stats.drawCalls++;
    stats.triangles += d.triangles;
    if (profile) {
        drawnBySource[d.source]++;
        trianglesBySource[d.source] += d.triangles;
    }
    Submitted(d.triangles);
}

// Turns each system's particles into camera-facing quads on the CPU and draws them in one call per
// system. The caller has blending on, and depth writes and culling off; far-to-near order holds
// within a system, not between systems.
void GlRenderer::Impl::DrawParticles(const FrameScene& scene, const Mat4& viewProj, Vec3 camRight, Vec3 camUp,
                                     Vec3 camPos, int mask) {
    std::vector<float> verts;
    for (ParticleSystem* ps : scene.particleSystems) {
        if (ps->Particles().empty() || !(mask & (1 << (ps->GetObject().layer & 31)))) continue;
        Material* mat = ps->material.get();
        bool additive = mat && (mat->shader == ShaderKind::Emissive || mat->shader == ShaderKind::Flare ||
                                mat->GetFloat("_Additive") > 0);
        Color tint = mat && Has(*mat, "_Color") ? mat->GetColor("_Color") : Color::White();
        float stretch = mat ? mat->GetFloat("_Stretch") : 0.0f;
        const Mat4& owner = WorldMatrix(ps->OwnerObject());

        // Far ones first, so that alpha blending layers them right.
        std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
        // Keeps pointers to the particles instead of copies, which is fine while nothing changes
        // the system during the draw.
        order.reserve(ps->Particles().size());
        for (auto& p : ps->Particles()) {
            Vec3 wp = ps->worldSpace ? p.position : owner.TransformPoint(p.position);
            order.push_back({(wp - camPos).SqrLength(), &p});
        }
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        verts.clear();
        for (auto& [dist, p] : order) {
            Vec3 wp = ps->worldSpace ? p->position : owner.TransformPoint(p->position);
            // Age as a share of the lifetime, from 0 to 1; the tiny minimum avoids dividing by
            // zero.
            float t = Clamp01(p->age / std::max(p->lifetime, 1e-4f));
            Color c = Lerp(ps->startColor, ps->endColor, t) * tint;
            // Additive blending below ignores alpha, so it is multiplied in first: a colour of 0.8
            // at alpha 0.25 adds 0.2.
            if (additive) c = {c.r * c.a, c.g * c.a, c.b * c.a, 1};
            float h = p->size * 0.5f;
            Vec3 r = camRight * h, u = camUp * h;
            if (stretch > 0) {
                // Sparks: drawn as streaks along their motion.
                Vec3 vel = ps->worldSpace ? p->velocity : owner.TransformVector(p->velocity);
                Vec3 toCam = (camPos - wp).Normalized();
                Vec3 along = ProjectOnPlane(vel, toCam);
                // A spark flying straight at the camera has no direction on screen and keeps the
                // square shape.
                if (along.SqrLength() > 1e-6f) {
                    Vec3 dir = along.Normalized();
                    // Half length and half width of the streak. With a half size of 0.05, speed 4
                    // across the view and stretch 0.1, the half length is 0.05 + 0.2 = 0.25 and
                    // the half width 0.0175.
                    u = dir * (h + along.Length() * stretch * 0.5f);
                    r = Cross(dir, toCam).Normalized() * (h * 0.35f);
                }
            }
            Vec3 q[4] = {wp - r - u, wp + r - u, wp + r + u, wp - r + u};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Two triangles from four corners: six vertices, or 54 floats, per particle.
            for (int k : {0, 1, 2, 0, 2, 3})
                verts.insert(verts.end(), {q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
        }
        if (verts.empty()) continue;
        particles.Use();
        particles.Set("uViewProj", viewProj);
        gl::GpuTexture tex = mat ? cache.GetTexture(mat->GetTexture("_MainTex")) : gl::GpuTexture{};
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex.id ? tex.id : whiteTex);
        particles.Set("uTex", 0);
        particles.Set("uHasTex", tex.id ? 1 : 0);
        particles.Set("uFlip", tex.flipV ? 1.0f : 0.0f);
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        // Replacing the whole buffer lets the driver hand out new storage, so it need not wait for
        // the previous system's draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
        stats.drawCalls++;
    }
}

// Draws each flare as an additive quad round its screen position. The caller has bound a
// framebuffer without depth, because the shader reads target.depth as a texture.
void GlRenderer::Impl::DrawFlares(const FrameScene& scene, const Camera& cam, const Mat4& viewProj, Vec3 camPos,
                                  gl::RenderTarget& target, int mask) {
    bool any = false;
    for (LensFlare* f : scene.flares) {
        if (f->brightness <= 0.001f || !(mask & (1 << (f->GetObject().layer & 31)))) continue;
        Object& o = f->GetObject();
        Light* l = o.GetComponent<Light>();
        bool infinite = l && l->type == LightType::Directional;
        // A directional light has no place of its own, so its flare sits opposite to its direction
        // at 90 percent of the far distance, inside the clip range.
        Vec3 wp = infinite ? camPos - o.Forward() * (cam.farClip * 0.9f) : o.Position();
        Vec4 clip = viewProj * Vec4{wp.x, wp.y, wp.z, 1};
        // Points behind the camera would be mirrored to the front by the division below.
        if (clip.w <= 0.01f) continue;
        Vec3 ndc{clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
        // The margin up to 1.2 keeps a flare whose centre has just left the picture, since its
        // glow may still reach in.
        if (std::fabs(ndc.x) > 1.2f || std::fabs(ndc.y) > 1.2f || ndc.z > 1 || ndc.z < -1) continue;
        // The state is changed at the first visible flare only, so a view without flares costs
        // nothing here.
        if (!any) {
            any = true;
            flare.Use();
            glActiveTexture(GL_TEXTURE0 + kUnitDepth);
            glBindTexture(GL_TEXTURE_2D, target.depth);
            glBindVertexArray(emptyVao);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDisable(GL_CULL_FACE);
        }
        float aspect = float(target.width) / float(std::max(1, target.height));
        float b = std::min(f->brightness, 4.0f);
        // Size follows the square root of brightness: brightness 4 doubles it. A light at infinity
        // gets twice the size.
        float half = 0.32f * std::max(0.05f, f->size) * std::sqrt(b) * (infinite ? 2.0f : 1.0f);
        flare.Set("uCenter", ndc);
        // Divided by the aspect so that the glow looks round: a half size of 0.32 at aspect 1.6 is
        // 0.2 across.
        flare.Set("uHalfSize", Vec2{half / aspect, half});
        flare.Set("uInfinite", infinite ? 1 : 0);
        Color c = f->color;
        flare.Set("uColor", Vec4{c.r, c.g, c.b, b * 0.8f});
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        stats.drawCalls++;
    }
    if (any) {
        glEnable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0 + kUnitDepth);
        // Unbinds the depth texture, which will be an attachment again and must not be readable at
        // the same time.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void GlRenderer::Impl::DrawDecals(const FrameScene& scene, gl::RenderTarget& target, const int vp[4],
                                  const Mat4& viewProj) {
    if (scene.projectors.empty()) return;
    Frustum f = Frustum::FromMatrix(viewProj);
    Mat4 invViewProj = viewProj.Inverse();
    bool started = false;
    for (auto& p : scene.projectors) {
        if (!f.Sees(p.reach)) continue;
        // The fog swallows far decals as it does the surfaces under them.
        float fade = 1;
        if (passFogOn) {
            float farC = std::max(passCam->farClip, passCam->nearClip + 1);
            float t =
                Clamp01((Distance(p.reach.center, passCamPos) - p.reach.radius * 0.5f - farC * 0.45f) / (farC * 0.53f));
            fade = 1 - t * t;
            if (fade <= 0) continue;
        }
        // The box's footprint on screen; all of the viewport when the box reaches behind the camera.
        float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
        bool behind = false;
        for (int i = 0; i < 8 && !behind; ++i) {
            Vec4 corner{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1};
            Vec4 w = p.boxToWorld * corner;
            Vec4 c = viewProj * Vec4{w.x / w.w, w.y / w.w, w.z / w.w, 1};
            if (c.w <= 0.01f) {
                behind = true;
                break;
            }
            x0 = std::min(x0, c.x / c.w), x1 = std::max(x1, c.x / c.w);
            y0 = std::min(y0, c.y / c.w), y1 = std::max(y1, c.y / c.w);
        }
        int sx = vp[0], sy = vp[1], sw = vp[2], sh = vp[3];
        if (!behind) {
            x0 = std::max(x0, -1.0f), y0 = std::max(y0, -1.0f), x1 = std::min(x1, 1.0f), y1 = std::min(y1, 1.0f);
            if (x1 <= x0 || y1 <= y0) continue;
            sx = vp[0] + static_cast<int>(std::floor((x0 * 0.5f + 0.5f) * vp[2]));
            sy = vp[1] + static_cast<int>(std::floor((y0 * 0.5f + 0.5f) * vp[3]));
            sw = static_cast<int>(std::ceil((x1 - x0) * 0.5f * vp[2])) + 2;
            sh = static_cast<int>(std::ceil((y1 - y0) * 0.5f * vp[3])) + 2;
        }
        if (!started) {
            started = true;
            if (!flareFbo) glGenFramebuffers(1, &flareFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, flareFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
            glViewport(vp[0], vp[1], vp[2], vp[3]);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_SRC1_COLOR);
            glEnable(GL_SCISSOR_TEST);
            decal.Use();
            decal.Set("uDepth", kUnitDepth);
            decal.Set("uCookie", 0);
            decal.Set("uInvViewProj", invViewProj);
            decal.Set("uViewport", Vec4{float(vp[0]), float(vp[1]), float(vp[2]), float(vp[3])});
            glActiveTexture(GL_TEXTURE0 + kUnitDepth);
            glBindTexture(GL_TEXTURE_2D, target.depth);
            glBindVertexArray(emptyVao);
        }
        glScissor(sx, sy, sw, sh);
        gl::GpuTexture cookie = cache.GetTexture(p.cookie);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cookie.id ? cookie.id : whiteTex);
        decal.Set("uProjMat", p.viewProj);
        decal.Set("uProjColor", Vec4{p.color.x, p.color.y, p.color.z, p.color.w * fade});
        decal.Set("uProjDir", Vec4{p.forward.x, p.forward.y, p.forward.z, cookie.id ? 1.0f : 0.0f});
        decal.Set("uGlow", p.glow);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls++;
    }
    if (!started) return;
    glActiveTexture(GL_TEXTURE0 + kUnitDepth);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glScissor(vp[0], vp[1], vp[2], vp[3]);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Draws a texture over the first w by h pixels of the framebuffer the caller has bound. Texture
// unit 0 stays active afterwards, which Blur relies on.
void GlRenderer::Impl::Copy(GLuint texture, int w, int h) {
    copy.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    copy.Set("uTex", 0);
    copy.Set("uRect", Vec4{0, 0, 1, 1});
    glViewport(0, 0, w, h);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Blurs the whole target, including what earlier cameras drew into it, and not just the current
// viewport. The picture goes down to a quarter, back and forth between two targets, and up again.
void GlRenderer::Impl::Blur(gl::RenderTarget& target, const BlurEffect& effect) {
    if (effect.blurSize <= 0.01f || effect.iterations <= 0) return;
    // Blurred at a quarter of the size (halved twice, so that no detail is skipped): cheap, and
    // the downsampling already softens. Taps stay close together; a larger blur runs more passes.
    int hw = std::max(1, target.width / 2), hh = std::max(1, target.height / 2);
    int w = std::max(1, target.width / 4), h = std::max(1, target.height / 4);
    blurHalf.Resize(hw, hh);
    blurA.Resize(w, h);
    blurB.Resize(w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, blurHalf.fbo);
    Copy(target.color, hw, hh);
    glBindFramebuffer(GL_FRAMEBUFFER, blurA.fbo);
    Copy(blurHalf.color, w, h);
    blur.Use();
    blur.Set("uTex", 0);
    glBindVertexArray(emptyVao);
    float size = std::min(effect.blurSize, 12.0f);
    // Strength decides the number of passes: 3 iterations at size 4 make 3, while size 12 would
    // make 9 and is held at 8.
    int passes = std::clamp(static_cast<int>(std::lround(effect.iterations * size / 4.0f)), 1, 8);
    // Distance between taps in texels: size 4 gives 1.05, and the limit of 1.2 is reached at size
    // 4.75.
    float spread = std::min(1.2f, 0.25f + size * 0.2f);
    // Each round blurs sideways into B and then upwards back into A, so the result is in A
    // whatever the number of rounds.
    for (int i = 0; i < passes; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, blurB.fbo);
        glBindTexture(GL_TEXTURE_2D, blurA.color);
        // Texels turned into texture coordinates by dividing by the size.
        blur.Set("uStep", Vec2{spread / w, 0});
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, blurA.fbo);
        glBindTexture(GL_TEXTURE_2D, blurB.color);
        blur.Set("uStep", Vec2{0, spread / h});
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    Copy(blurA.color, target.width, target.height);
    glEnable(GL_CULL_FACE);
}

// Draws everything one camera sees into its part of the target. Lights, environment and shadow
// maps come first because they bind framebuffers of their own; the target is bound after them and
// again at the end.
void GlRenderer::Impl::DrawCamera(const FrameScene& scene, Camera& cam, gl::RenderTarget& target) {
    stats.cameras++;
    Object& co = cam.GetObject();
    Vec3 camPos = co.Position();
    Quat camRot = co.Rotation();
    int vx = static_cast<int>(std::round(Clamp01(cam.viewportPosition.x) * target.width));
    int vy = static_cast<int>(std::round(Clamp01(cam.viewportPosition.y) * target.height));
    int vw = std::max(1, static_cast<int>(std::round(Clamp01(cam.viewportSize.x) * target.width)));
    int vh = std::max(1, static_cast<int>(std::round(Clamp01(cam.viewportSize.y) * target.height)));
    // A viewport that sticks out is cut at the edge: on 800 pixels, position 0.75 and size 0.5
    // start at 600 and leave 200 of the 400.
    vw = std::min(vw, target.width - vx);
    vh = std::min(vh, target.height - vy);
    if (vw <= 0 || vh <= 0) return;
    float aspect = float(vw) / float(vh);
    Mat4 view = Mat4::ViewFromPose(camPos, camRot);
    Mat4 proj = CameraProjection(cam, aspect);
    Mat4 viewProj = proj * view;
    Frustum frustum = Frustum::FromMatrix(viewProj);
    int mask = cam.cullingMask;

    Stage("begin");
    // Only lights that reach into this view are weighed for each object.
    passLights.clear();
    for (auto& li : scene.lights) {
        const Light& l = *li.light;
        if (l.type != LightType::Directional && !frustum.Sees(Sphere{li.position, std::max(l.range, 0.0f)})) continue;
        passLights.push_back(&li);
    }
    // Chooses the sun and colours for this camera, so it must run before the sun's shadow map and
    // before any uniform is set.
    EnvironmentFor(scene, cam);
    RenderShadowMap(scene, cam, camPos, camRot, aspect);
    RenderSpotShadow(scene, cam, frustum);
    Stage("shadow");

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    // The scissor box limits the clear to this viewport; glViewport alone would not, and other
    // cameras' pictures on the target would be wiped.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    Vec3 bg = LinearRgb(cam.backgroundColor);
    switch (cam.clearFlags) {
        case CameraClear::Sky:
        case CameraClear::SolidColor:
            // The target is cleared with the display colour as it stands, while the fog colour
            // handed to the shaders is the linear one.
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClearDepth(1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            glClearDepth(1);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    Vec3 fogColor = cam.clearFlags == CameraClear::Sky ? env.horizon : bg;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // A new number makes the uniforms of every lit program stale, so all the pass fields below
    // must be in place before the first item is drawn.
    ++pass;
    passCam = &cam;
    passCamPos = camPos;
    passFog = fogColor;
    passViewProj = viewProj;
    // Fog belongs to outdoor scenes seen in perspective; elsewhere the variants leave it out.
    passFogOn = !cam.orthographic && env.fromSky;
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    // A shadow texture is bound even without shadows, so that the samplers do not point at a
    // texture of the wrong kind. Items bind only units 0 and 1, so these stay for the whole pass.
    glBindTexture(GL_TEXTURE_2D, shadowMode ? shadowTex : dummyDepth);
    glActiveTexture(GL_TEXTURE0 + kUnitSpotShadow);
    glBindTexture(GL_TEXTURE_2D, shadowSpot ? spotTex : dummyDepth);

    // Opaque, nearest first so that hidden pixels are rejected before shading.
    std::vector<std::pair<float, const Drawable*>> opaque, transparent;
    for (auto& d : scene.drawables) {
        if (!(mask & (1 << (d.object->layer & 31))) || !frustum.Sees(d.bounds)) continue;
        // The squared distance sorts the same way and saves the root.
        float dist = (d.bounds.center - camPos).SqrLength();
        if (d.transparent)
            transparent.push_back({dist, &d});
        else
            opaque.push_back({dist, &d});
    }
    // What projectors fall on is drawn first, then the projectors, then their own objects (a car
    // is not darkened by its own blob shadow); nearest first within each.
    std::sort(opaque.begin(), opaque.end(), [](auto& a, auto& b) {
        return a.second->owned != b.second->owned ? !a.second->owned : a.first < b.first;
    });
    // See-through items go farthest first, because blending needs what lies behind to be there
    // already.
    std::sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
    bool skyDome = false, decalsDone = false;
    const int viewport[4] = {vx, vy, vw, vh};
    for (auto& [dist, d] : opaque) {
        // The first owned item marks the point where all receivers are in the depth buffer and
        // nothing of the owners is yet.
        if (d->owned && !decalsDone) {
            decalsDone = true;
            DrawDecals(scene, target, viewport, viewProj);
        }
        if (d->kind == DrawKind::Sky) skyDome = true;
        DrawItem(*d);
    }
    // No owned item was in view, so the projectors are still to be drawn, now over all opaque
    // items.
    if (!decalsDone) DrawDecals(scene, target, viewport, viewProj);

    Stage("opaque");
    // The sky comes after the opaque items with the depth test still on; a sky dome among the
    // drawables replaces it.
    if (cam.clearFlags == CameraClear::Sky && !skyDome) {
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (gl::Program* sky = SkyProgram()) {
            SetFrameUniforms(*sky, camPos, cam, fogColor);
            // Uses the camera's rotation without its position, so the sky does not shift as the
            // camera moves.
            sky->Set("uInvViewProj", (proj * Mat4::ViewFromPose({0, 0, 0}, camRot)).Inverse());
            sky->Set("uStars", env.stars);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glEnable(GL_CULL_FACE);
        stats.drawCalls++;
    }

    Stage("sky");
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        // See-through items are still hidden by opaque ones but write no depth, so that they do
        // not cut each other out.
        glDepthMask(GL_FALSE);
        for (auto& [dist, d] : transparent) {
            if (d->additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else if (d->kind == DrawKind::Glass)
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            DrawItem(*d);
        }
    }
    // The last item may have been a mirrored one and left the winding reversed.
    glFrontFace(GL_CW);

    Vec3 camRight = camRot * Vec3::Right(), camUp = camRot * Vec3::Up();
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawParticles(scene, viewProj, camRight, camUp, camPos, mask);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    // Flares read the depth just drawn, so they are drawn through a second framebuffer on the same colour.
    if (!flareFbo) glGenFramebuffers(1, &flareFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, flareFbo);
    // Attached anew each time, since cameras may draw into different targets.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glViewport(vx, vy, vw, vh);
    DrawFlares(scene, cam, viewProj, camPos, target, mask);
    // DrawFlares leaves blending on and depth off, and neither may reach the next camera.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    Stage("transparent+particles+flares");
    if (auto* b = co.GetComponent<BlurEffect>(); b && b->Enabled()) Blur(target, *b);
    Stage("blur");
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
}

// Needs a current GL context, since Init compiles shaders and makes textures at once. A failure
// does not throw: it is kept for Ok and Error, and DrawFrame then does nothing.
GlRenderer::GlRenderer() : impl(std::make_unique<Impl>()) { impl->ok = impl->Init(); }
// Defined here, where Impl is a complete type, as unique_ptr needs to destroy it.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Ok() const { return impl->ok; }
const std::string& GlRenderer::Error() const { return impl->error; }
void GlRenderer::SetScreenSize(int w, int h) {
    impl->screenW = std::max(1, w);
    impl->screenH = std::max(1, h);
}
int GlRenderer::ScreenWidth() const { return impl->screenW; }
int GlRenderer::ScreenHeight() const { return impl->screenH; }
const GlRenderer::FrameStats& GlRenderer::LastFrame() const { return impl->stats; }
void GlRenderer::SetMeasureGpu(bool m) { impl->measureGpu = m; }
void GlRenderer::SetWarmUp(bool on) { impl->warmUp = on; }
void GlRenderer::SetRenderScale(float s) { impl->renderScale = std::clamp(s, 0.5f, 1.0f); }
float GlRenderer::RenderScale() const { return impl->renderScale; }

void GlRenderer::Render() {
    if (World* w = World::CurrentPtr()) DrawFrame(*w);
}

void GlRenderer::DrawFrame(World& world) {
    if (!impl->ok) return;
    auto start = std::chrono::steady_clock::now();
    Impl& r = *impl;
    r.DropPreviousScenePrograms(world);
    r.stats = FrameStats{};
    r.stageStart = start;
    DrawnGeometry::PrepareAll(world);
    FrameScene scene = r.Gather(world, std::move(r.spare));
    r.Stage("moving");
    // A scene's first frame warms up: everything it needs is made while the window holds still.
    // Not a scene that leaves at the end of this frame (the loader, passing on at once): it is
    // drawn as it is, and its picture is the one the next scene warms up behind.
    bool warm = r.warmUp && !world.SceneLoadPending() &&
                (!r.warmedAny || world.ActiveSceneName() != r.warmedScene || r.warmGoesOn);
    if (warm && !r.warmGoesOn) r.warmFrames = 0;
    r.warmedAny = true;
    r.warmedScene = world.ActiveSceneName();
    r.stats.warmUp = r.warming = warm;
    r.warmSkipped = false;
    r.warmDeadline = start + std::chrono::microseconds(static_cast<long long>(Impl::kWarmBudgetMs * 1000));

    // Render-texture cameras first, so that the screen's cameras and the UI can show their pictures.
    std::vector<Camera*> offscreen, onscreen;
    for (Camera* c : scene.cameras)
        (c->targetTexture && c->targetTexture->isRenderTexture ? offscreen : onscreen).push_back(c);
    auto byDepth = [](Camera* a, Camera* b) { return a->depth < b->depth; };
    std::stable_sort(offscreen.begin(), offscreen.end(), byDepth);
    std::stable_sort(onscreen.begin(), onscreen.end(), byDepth);
    std::vector<const Texture*> live;
    for (Camera* c : offscreen)
        if (gl::RenderTarget* t = r.cache.GetTarget(c->targetTexture)) {
            if (!c->holdPicture) r.DrawCamera(scene, *c, *t);
            live.push_back(c->targetTexture.get());
        }

    int sceneW = std::max(1, static_cast<int>(std::lround(r.screenW * r.renderScale)));
    int sceneH = std::max(1, static_cast<int>(std::lround(r.screenH * r.renderScale)));
    // The same shaders and states as the screen's, on a few pixels: the rasteriser compiles per
    // shader and state, not per size, and a small target costs next to nothing to fill.
    if (warm) sceneW = std::max(1, sceneW / 8), sceneH = std::max(1, sceneH / 8);
    gl::RenderTarget& sceneTarget = warm ? r.warmTarget : r.screenTarget;
    sceneTarget.Resize(sceneW, sceneH);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sceneW, sceneH);
    // Parts no camera covers are black (the first camera usually clears all of it anyway).
    bool covered =
        !onscreen.empty() && onscreen.front()->viewportPosition == Vec2{0, 0} &&
        onscreen.front()->viewportSize.x >= 1 && onscreen.front()->viewportSize.y >= 1 &&
        (onscreen.front()->clearFlags == CameraClear::Sky || onscreen.front()->clearFlags == CameraClear::SolidColor);
    if (!covered) {
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : onscreen) r.DrawCamera(scene, *c, sceneTarget);

    // The scene's picture is stretched to the screen with linear filtering when drawn smaller.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.color);
    GLint filter = sceneW == r.screenW && sceneH == r.screenH ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // A warm-up past its time leaves the UI's text and pictures to the next warm frame as well.
    if (warm && (r.warmSkipped || std::chrono::steady_clock::now() > r.warmDeadline))
        r.warmSkipped = true;
    else
        r.stats.uiQuads = r.ui->Present(world, r.screenW, r.screenH, r.cache, live, sceneTarget.color);
    if (warm) {
        r.warming = false;
        r.warmGoesOn = r.warmSkipped && ++r.warmFrames < Impl::kMaxWarmFrames;
        r.ShowHeldPicture(!r.warmGoesOn);
        if (!r.warmGoesOn) r.warmTarget.Release();
    } else if (r.warmUp && world.SceneLoadPending()) {
        r.HoldPicture();  // shown while the next scene warms up
    }
    r.Stage("present+ui");
    if (r.profile) {
        std::fprintf(stderr,
                     "frame:%s | draws %d (alone %d, static batches %d, moving batches %d), triangles %d (alone %d, "
                     "static %d, moving %d), casters %d, "
                     "moving parts %d in %d batches, ui quads %d in %d batches, scale %.2f\n",
                     r.profileLine.c_str(), r.stats.drawCalls, r.drawnBySource[0], r.drawnBySource[1],
                     r.drawnBySource[2], r.stats.triangles, r.trianglesBySource[0], r.trianglesBySource[1],
                     r.trianglesBySource[2], r.stats.shadowCasters, r.stats.movingParts, r.stats.movingBatches,
                     r.stats.uiQuads, r.ui->batches, r.renderScale);
        std::fill(std::begin(r.trianglesBySource), std::end(r.trianglesBySource), 0);
        r.profileLine.clear();
        std::fill(std::begin(r.drawnBySource), std::end(r.drawnBySource), 0);
    }

    r.spare = std::move(scene);
    r.cache.Collect();
    if (r.checkErrors)
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            Log::Warning("GL error " + std::to_string(e) + " in the frame");
    if (r.measureGpu) glFinish();
    r.stats.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Reads the window's back buffer, so it belongs after DrawFrame and before the buffers are
// swapped, when its contents become undefined. It waits for the GPU to finish the frame.
std::shared_ptr<Texture> GlRenderer::ReadScreen() const {
    int w = impl->screenW, h = impl->screenH;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL reads bottom row first; textures keep row 0 at the top.
    std::vector<uint8_t> flipped(px.size());
    size_t row = static_cast<size_t>(w) * 4;
    // Copies rows in reverse: with a height of 3, row 0 comes from row 2, and row 1 stays in the
    // middle.
    for (int y = 0; y < h; ++y)
        std::copy_n(&px[static_cast<size_t>(h - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
    // Blending leaves arbitrary alpha in the buffer; without this a saved picture could look
    // partly see-through.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return Texture::FromPixels(w, h, std::move(flipped));
}

// Returns false when the file cannot be written; the message is optional, so `error` may be null.
bool GlRenderer::SaveScreenshot(const std::string& file, std::string* error) const {
    auto t = ReadScreen();
    if (!t->SavePng(file)) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace eng
