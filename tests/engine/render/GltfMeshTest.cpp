/*
 * Loads generated glTF files through the engine's resources and checks the resulting meshes,
 * materials and logged errors. The fixture gives each test a temporary data directory with one
 * shared material, and the tests add their mesh files under it before anything loads them. One
 * test checks the geometry and materials of a good file in detail. The parameterised one damages a
 * file in a given way, loads a scene that uses it beside a good one, and expects a single logged
 * error while the good mesh still loads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "GltfFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneReader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"

using namespace eng;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class GltfMeshTest : public ::testing::Test {
   protected:
    // The process id keeps test processes running at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("carshop-gltf-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir / "Resources/Shared");
        // The temporary stream closes at the end of this statement, so the material is fully on
        // disk before a test loads it.
        std::ofstream(dir / "Resources/Shared/Paint.mat")
            << R"({"shader": "CarPaint", "colors": {"_Color": [0, 0, 1, 1]}})";
        world.dataDirectory = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }
    World world;
    LogCapture capture;
};

TEST_F(GltfMeshTest, PrimitivesBecomeSubMeshesMirroredIntoOurSpaceWithTheirMaterials) {
    gltf_fixture::Write(dir / "Resources/Meshes", "Squares", gltf_fixture::TwoSquares("Squares", "Shared/Paint"));
    auto mesh = world.GetResources().Load<Mesh>("Meshes/Squares");
    ASSERT_TRUE(mesh) << (capture.Errors().empty() ? "" : capture.Errors().front());
    EXPECT_TRUE(capture.Errors().empty());
    ASSERT_EQ(mesh->SubMeshCount(), 2);
    // The second primitive's six indices follow the first's in one shared index list.
    EXPECT_EQ(mesh->Range(1).firstIndex, 6u);
    EXPECT_EQ(mesh->Range(1).indexCount, 6u);
    // glTF's x runs the other way; the node lifts both squares by 1.
    EXPECT_NEAR(mesh->boundsMin.x, -2, 1e-6f);
    // x from 0 to 2 is negated to -2 to 0, while y from 0 to 1 is raised to 1 to 2.
    EXPECT_NEAR(mesh->boundsMax.x, 0, 1e-6f);
    EXPECT_NEAR(mesh->boundsMin.y, 1, 1e-6f);
    EXPECT_NEAR(mesh->boundsMax.y, 2, 1e-6f);
    // Every triangle still faces up by our rule, and its computed normals agree.
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        Vec3 a = mesh->vertices[mesh->indices[t]].position, b = mesh->vertices[mesh->indices[t + 1]].position,
             c = mesh->vertices[mesh->indices[t + 2]].position;
        // Negating x alone would turn the first triangle over: its edges become (0,0,2) and
        // (-2,0,2), whose cross product has y -4. The sign comes out positive if two corners are
        // swapped as well.
        EXPECT_GT(Cross(b - a, c - a).y, 0) << "triangle " << t / 3;
        EXPECT_NEAR(mesh->vertices[mesh->indices[t]].normal.y, 1, 1e-5f);
    }
    // A material named by resource path is that shared material; the other is made from its factors.
    ASSERT_EQ(mesh->materials.size(), 2u);
    // Compares the handles, not the contents, so an equal copy of the material would fail.
    EXPECT_EQ(mesh->materials[0], world.GetResources().Load<Material>("Shared/Paint"));
    const Material& red = *mesh->materials[1];
    EXPECT_EQ(red.color(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(red.GetFloat("_Metallic"), 0.5f);
    // Glossiness is one minus roughness: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(red.GetFloat("_Glossiness"), 0.75f);
}

struct BrokenFile {
    const char* name;
    // Runs after both files are written, so it can change the document or the .bin on disk.
    std::function<void(json&, const fs::path& folder)> breakIt;
    const char* error;  // what the line says besides the file
    bool meshLoads;     // the fault costs a material, not the mesh
};

// GltfMeshTest already supplies the test base, so this adds just the parameter interface;
// TestWithParam would bring in a second one.
class GltfBrokenFileTest : public GltfMeshTest, public ::testing::WithParamInterface<BrokenFile> {};

// The error names the file and the fault; the scene loads its other objects.
TEST_P(GltfBrokenFileTest, IsNamedAndTheSceneLoadsTheRest) {
    gltf_fixture::Write(dir / "Resources/Meshes", "Good", gltf_fixture::TwoSquares("Good", "Shared/Paint"));
    json doc = gltf_fixture::TwoSquares("Bad", "Shared/Paint");
    // Puts Bad.bin on disk for breakIt to damage. The .gltf written here is replaced below by the
    // altered document.
    gltf_fixture::Write(dir / "Resources/Meshes", "Bad", doc);
    // Write worked on its own copy, so this one still carries the packed bytes and must lose them
    // before it is dumped.
    doc.erase("extras");
    GetParam().breakIt(doc, dir / "Resources/Meshes");
    std::ofstream(dir / "Resources/Meshes/Bad.gltf") << doc.dump(1);

    std::string error;
    auto trees = ReadObjectsFromText(world, R"([
        {"name": "Broken", "components": [{"type": "MeshRenderer", "mesh": "Meshes/Bad"}]},
        {"name": "Fine", "components": [{"type": "MeshRenderer", "mesh": "Meshes/Good"}]}])",
                                     "scene.json", &error);
    // A mesh that fails to load is not a scene error: reading succeeds and the fault shows up in
    // the log instead.
    ASSERT_EQ(error, "");
    world.AdoptAll(std::move(trees));
    auto errors = capture.Errors();
    // Exactly one, so a fault reported twice, or an error from the good mesh, fails too.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back());
    EXPECT_NE(errors[0].find("Resources/Meshes/Bad.gltf"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
    capture.Clear();
    auto* broken = world.Find("Broken")->GetComponent<MeshRenderer>();
    auto* fine = world.Find("Fine")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(fine->mesh);
    EXPECT_EQ(fine->mesh->SubMeshCount(), 2);
    EXPECT_EQ(static_cast<bool>(broken->mesh), GetParam().meshLoads);
    if (broken->mesh) {
        ASSERT_EQ(broken->mesh->materials.size(), 2u);
        // A material that can't be found must still leave a non-null entry, so the list keeps one
        // per submesh.
        EXPECT_TRUE(broken->mesh->materials[0] && broken->mesh->materials[1]) << "a stand-in where the material was";
    }
}

// Each case breaks one thing. A count of 50 needs 600 bytes of a 96-byte view. A count of 4 keeps
// the first square valid, so the second one's index 4 is the first out of range. Accessor 9 and
// material 7 lie beyond the three accessors and two materials. The last argument names each test
// after its case, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Faults, GltfBrokenFileTest,
    ::testing::Values(
        BrokenFile{"MissingBuffer", [](json&, const fs::path& f) { fs::remove(f / "Bad.bin"); }, "Bad.bin", false},
        BrokenFile{"ShortBuffer",
                   [](json& d, const fs::path& f) {
                       fs::resize_file(f / "Bad.bin", 40);
                       // The declared length shrinks with the file, so the buffer itself is
                       // consistent and the error falls on view 0, which needs 96 bytes.
                       d["buffers"][0]["byteLength"] = 40;
                   },
                   "buffer view 0 runs past the end of buffer 0", false},
        BrokenFile{"AccessorPastItsView", [](json& d, const fs::path&) { d["accessors"][0]["count"] = 50; },
                   "POSITION accessor 0 runs past the end of buffer view 0", false},
        BrokenFile{"AccessorOfTheWrongType", [](json& d, const fs::path&) { d["accessors"][0]["type"] = "VEC2"; },
                   "POSITION accessor 0 must be float VEC3", false},
        BrokenFile{"AccessorThatIsNotThere",
                   [](json& d, const fs::path&) { d["meshes"][0]["primitives"][1]["indices"] = 9; },
                   "indices accessor out of bounds", false},
        BrokenFile{"IndexPastTheVertices", [](json& d, const fs::path&) { d["accessors"][0]["count"] = 4; },
                   "index 4 is past the 4 vertices", false},
        BrokenFile{"UnknownMaterialPath",
                   [](json& d, const fs::path&) { d["materials"][0]["name"] = "Shared/Nothing"; },
                   "unknown material Shared/Nothing", true},
        BrokenFile{"UnknownMaterialIndex",
                   [](json& d, const fs::path&) { d["meshes"][0]["primitives"][1]["material"] = 7; },
                   "unknown material 7", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
