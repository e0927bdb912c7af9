/*
 * Inspects the car models as data: how many triangles they cost, which paint their parts use and
 * where their lamps sit. Each test instantiates a car template into its own world and reads the
 * meshes, with no frame run. The checks on paint and lamps first find a sub-mesh by the path of
 * its material and then measure the vertices it draws, so they depend on material paths as much as
 * on shape. Positions are in the mesh's own coordinates, with the front of the car towards
 * positive z.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneReader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"

using eng::MeshRenderer;
using eng::Object;
using eng::Vec3;

namespace {

const char* const kCars[] = {"010", "020", "030", "040", "050", "060", "070", "080", "090"};
// Tried for rims and tyres alike. An id without a template is skipped, so the list may be longer
// than what exists.
const char* const kSizes[] = {"010", "020", "030", "040", "050", "060", "070", "080", "090"};

struct Cost {
    size_t triangles = 0;
    int drawCalls = 0;
};

// Adds up per renderer, so a mesh used by two renderers counts twice and a renderer without a mesh
// costs nothing. Three indices make a triangle, so 36 indices count as 12, and each sub-mesh
// counts as one draw call.
Cost CostOf(Object& o) {
    Cost c;
    for (MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->mesh) continue;
        c.triangles += r->mesh->indices.size() / 3;
        c.drawCalls += r->mesh->SubMeshCount();
    }
    return c;
}

// The sub-mesh of `r` drawn with the material at `path`, or -1.
int SubMeshWith(const MeshRenderer& r, const std::string& path) {
    for (int i = 0; i < r.mesh->SubMeshCount(); ++i) {
        // The renderer's own material wins. If its slot is empty or absent, the mesh's material in
        // the same slot is used.
        const eng::Material* m = i < static_cast<int>(r.materials.size()) && r.materials[i] ? r.materials[i].get()
                                 : i < static_cast<int>(r.mesh->materials.size())           ? r.mesh->materials[i].get()
                                                                                            : nullptr;
        if (m && m->path == path) return i;
    }
    return -1;
}

// The bounds start inside out, so the first vertex replaces both ends. A sub-mesh without indices
// keeps them that way, with both sides false.
struct Span {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool left = false, right = false;
};

Span SpanOf(const eng::Mesh& mesh, int subMesh) {
    Span s;
    auto range = mesh.Range(subMesh);
    // Goes through the indices rather than the vertex list, because the sub-meshes share one
    // vertex array and only the vertices this one draws may count.
    for (uint32_t k = range.firstIndex; k < range.firstIndex + range.indexCount; ++k) {
        const Vec3& p = mesh.vertices[mesh.indices[k]].position;
        s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y), std::min(s.lo.z, p.z)};
        s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y), std::max(s.hi.z, p.z)};
        // Vertices within 0.3 of the centre line count for neither side. A strip from -0.2 to 0.2
        // sets no flag, so both flags together mean that something sits on each side.
        s.left |= p.x < -0.3f;
        s.right |= p.x > 0.3f;
    }
    return s;
}

class EveryCarLook : public ::testing::TestWithParam<const char*> {
   protected:
    // Returns null for a path without a template, which the search for the heaviest wheels relies
    // on. The object belongs to the world.
    Object* Make(const std::string& path) {
        auto t = world.GetResources().Load<eng::Template>(path);
        if (!t) return nullptr;
        return world.Instantiate(*t->Root(), Vec3{0, 0, 0}, eng::Quat::Identity());
    }
    eng::World world;
    eng::LogCapture log;
};

}  // namespace

// The player's car with the heaviest rim and tyre the garage sells on all four anchors stays
// within the budget of a player car; prints the figures for the content table.
TEST_P(EveryCarLook, StaysWithinTheTriangleBudgetWithTheHeaviestWheels) {
    const std::string c = GetParam();
    Object* car = Make("CarPrefabs/" + c + "_Car");
    ASSERT_TRUE(car);
    Cost body = CostOf(*car);
    // Rim and tyre are searched separately, so the heaviest pair need not share a size. Draw calls
    // come from the piece with the most triangles, not from their own maximum.
    Cost rim, tyre;
    for (const char* size : kSizes) {
        if (Object* r = Make(std::string("Wheels/Rims/") + size)) {
            Cost k = CostOf(*r);
            if (k.triangles > rim.triangles) rim = k;
        }
        if (Object* t = Make(std::string("Wheels/Tires/Standard/") + size + "_Tire")) {
            Cost k = CostOf(*t);
            if (k.triangles > tyre.triangles) tyre = k;
        }
    }
    // If no wheel template loaded, the cost would be zero and the budget would pass without having
    // been tested.
    ASSERT_GT(rim.triangles, 0u);
    ASSERT_GT(tyre.triangles, 0u);
    // A body of 6000 with a rim of 700 and a tyre of 500 would make 6000 + 4 * 1200 = 10800,
    // within the 12000 allowed. Draw calls are printed but have no limit.
    const size_t total = body.triangles + 4 * (rim.triangles + tyre.triangles);
    const int calls = body.drawCalls + 4 * (rim.drawCalls + tyre.drawCalls);
    std::printf("car %s: body %zu triangles, with the heaviest wheels %zu; %d draw calls\n", c.c_str(), body.triangles,
                total, calls);
    EXPECT_LE(total, 12000u);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The fitted parts are meshes of their own shape, not unit boxes: only the cabin seen through the
// tinted glass is still built from primitives. The parts keep the shared paint: mirrors in the
// body colour, the spoiler in the spoiler's, so the garage's paint reaches them.
TEST_P(EveryCarLook, ExtrasAreShapedMeshesInTheSharedPaint) {
    const std::string c = GetParam();
    Object* car = Make("CarPrefabs/" + c + "_Car");
    ASSERT_TRUE(car);
    Object* body = car->FindChild("Chassis/Parts/Body");
    ASSERT_TRUE(body);
    const std::set<std::string> cabin = {"Dash",      "SeatL",     "SeatR",         "SeatBackL",
                                         "SeatBackR", "RearBench", "RearBenchBack", "SteeringWheel"};
    for (MeshRenderer* r : body->GetComponentsInChildren<MeshRenderer>(true)) {
        ASSERT_TRUE(r->mesh) << r->GetObject().name;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        if (r->mesh->path.rfind("Primitives/", 0) == 0) {
            EXPECT_TRUE(cabin.count(r->GetObject().name)) << r->GetObject().name << " is still a " << r->mesh->path;
        }
    }
    Object* extras = body->FindChild("Extras");
    ASSERT_TRUE(extras);
    auto* fitted = extras->GetComponent<MeshRenderer>();
    ASSERT_TRUE(fitted && fitted->mesh);
    const int mirrorPaint = SubMeshWith(*fitted, "CarMaterials/carpaint_main");
    ASSERT_GE(mirrorPaint, 0) << "the mirrors lost the body colour";
    // Measures just the vertices in the body colour, so other fitted parts cannot stand in for a
    // missing mirror.
    Span mirrors = SpanOf(*fitted->mesh, mirrorPaint);
    EXPECT_TRUE(mirrors.left && mirrors.right) << "a mirror on each side";

    if (Object* wing = body->FindChild("Spoiler")) {
        auto* r = wing->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh);
        const int paint = SubMeshWith(*r, "CarMaterials/carpaint_spoiler");
        ASSERT_GE(paint, 0) << "the spoiler lost its paint";
        // A plain box has 12 triangles, so more than 40 calls for some real shaping.
        EXPECT_GT(r->mesh->Range(paint).indexCount / 3, 40u) << "a spoiler shaped as more than a slab";
    } else {
        EXPECT_EQ(c, "030") << "only the pick-up goes without a spoiler";
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Every car has its tail lamps at the back on both sides (the pick-up's on its tailgate, behind
// the open bed) and headlamps at the front whose lens draws a lamp: a bright core inside a darker
// housing, which the emission follows, rather than one flat colour.
TEST_P(EveryCarLook, LampsSitAtBothEndsAndTheHeadlampsHaveACore) {
    const std::string c = GetParam();
    Object* car = Make("CarPrefabs/" + c + "_Car");
    ASSERT_TRUE(car);
    auto* shell = car->FindChild("Chassis/Parts/Body/Shell")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(shell && shell->mesh);
    const Vec3 lo = shell->mesh->boundsMin, hi = shell->mesh->boundsMax;

    // The tail lamp material is separate for each car, while the headlamps use one of two shared
    // materials.
    const int tail = SubMeshWith(*shell, "BrakeLightMaterials/" + c);
    ASSERT_GE(tail, 0) << "no tail lamps on the body";
    Span t = SpanOf(*shell->mesh, tail);
    EXPECT_TRUE(t.left && t.right) << "a tail lamp on each side";
    // t.hi.z is the foremost point of the lamps, so all of them must lie within 0.3 of the rear
    // end: with the rear at -2.2, behind -1.9.
    EXPECT_LT(t.hi.z, lo.z + 0.3f) << "the tail lamps are not at the back";

    int head = SubMeshWith(*shell, "CarMaterials/headlamp");
    if (head < 0) head = SubMeshWith(*shell, "CarMaterials/headlamp_round");
    ASSERT_GE(head, 0) << "no headlamps on the body";
    Span h = SpanOf(*shell->mesh, head);
    EXPECT_TRUE(h.left && h.right) << "a headlamp on each side";
    // The mirror image of the tail check: the rearmost point of the lamps must lie within 0.4 of
    // the front end.
    EXPECT_GT(h.lo.z, hi.z - 0.4f) << "the headlamps are not at the front";

    // Both lens materials are checked for each car, whichever of the two it wears.
    for (const char* lamp : {"CarMaterials/headlamp", "CarMaterials/headlamp_round"}) {
        SCOPED_TRACE(lamp);
        auto m = world.GetResources().Load<eng::Material>(lamp);
        ASSERT_TRUE(m);
        auto tex = m->GetTexture("_MainTex");
        ASSERT_TRUE(tex && !tex->pixels.empty()) << "the lens is one flat colour";
        int brightest = 0, darkest = 255;
        // Steps of four visit each pixel once and read its first channel only.
        for (size_t i = 0; i < tex->pixels.size(); i += 4) {
            brightest = std::max<int>(brightest, tex->pixels[i]);
            darkest = std::min<int>(darkest, tex->pixels[i]);
        }
        EXPECT_GT(brightest, 240) << "no bright core";
        EXPECT_LT(darkest, 40) << "no dark housing round it";
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Three test bodies and nine ids make twenty-seven tests.
INSTANTIATE_TEST_SUITE_P(Cars, EveryCarLook, ::testing::ValuesIn(kCars));
