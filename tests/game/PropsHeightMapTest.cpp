#include <cmath>

#include "PropsFixture.h"
#include "engine/data/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "game/props/MeshTools.h"

using eng::Vec3;

namespace {

class PropsHeightMapTest : public PropsFixture {
   protected:
    // Red rises with the column and the row counted from the picture's bottom: r = (i + 2 j) / 10.
    void AddMap(const std::string& path, int w, int h) {
        auto t = eng::Texture::FromPixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255));
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j) t->SetPixel(i, h - 1 - j, {(i + 2 * j) / 10.0f, 0, 0, 1});
        world.GetResources().Add(path, "Texture", t);
    }
    MeshFromHeightMap& Hill(const std::string& map) {
        Load(R"([{"name": "Hill", "position": [100, 5, -40], "components": [{"type": "MeshRenderer"},
                 {"type": "MeshFromHeightMap", "MaxHeight": 20, "HeightMap": ")" +
             map + R"("}]}])");
        Frames(1);
        return *Obj("Hill").GetComponent<MeshFromHeightMap>();
    }
};

TEST_F(PropsHeightMapTest, TwoByTwoMapGivesOneQuadFacingUp) {
    AddMap("Maps/Two", 2, 2);
    MeshFromHeightMap& m = Hill("Maps/Two");
    EXPECT_EQ(m.VertCount, 4);
    EXPECT_EQ(m.tris, (std::vector<int>{2, 0, 3, 0, 1, 3}));
    auto& mesh = *Obj("Hill").GetComponent<eng::MeshRenderer>()->mesh;
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{2, 0, 3, 0, 1, 3}));
    // The map is about the plane y = 4 x + 2 z here (20 × red rises 4 per row and 2 per column): its
    // upward normal, so the front faces look at the sky.
    Vec3 up = Vec3{-4, 1, -2} * (1 / std::sqrt(21.0f));
    for (auto& v : mesh.vertices) EXPECT_LT((v.normal - up).Length(), 0.02f);  // the picture holds 8-bit reds
}

TEST_F(PropsHeightMapTest, VerticesFollowTheMapAndTextureCoordinatesItsSides) {
    const int w = 4, h = 3;
    AddMap("Maps/Wide", w, h);
    MeshFromHeightMap& m = Hill("Maps/Wide");
    ASSERT_EQ(m.VertCount, w * h);
    ASSERT_EQ(m.tris.size(), size_t(6 * (w - 1) * (h - 1)));
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            size_t k = size_t(i + j * w);
            // Rows along x, columns along z, centred on the object in its own space.
            Vec3 expected{j - h / 2.0f, 20 * (i + 2 * j) / 10.0f, i - w / 2.0f};
            EXPECT_LT((m.verts[k] - expected).Length(), 0.05f) << i << "," << j;
            EXPECT_FLOAT_EQ(m.uvs[k].x, float(i) / w);
            EXPECT_FLOAT_EQ(m.uvs[k].y, float(j) / h);
        }
    }
    // Every cell is two triangles sharing its diagonal, each index in range.
    for (int i = 0; i + 1 < w; ++i)
        for (int j = 0; j + 1 < h; ++j) {
            int d = i + j * w, e = d + w, at = 6 * i + 6 * (w - 1) * j;
            EXPECT_EQ(std::vector<int>(m.tris.begin() + at, m.tris.begin() + at + 6),
                      (std::vector<int>{e, d, e + 1, d, d + 1, e + 1}));
        }
}

TEST_F(PropsHeightMapTest, RebuildsOnTheFrameAfterTheFlagAndNothingWithoutAMap) {
    AddMap("Maps/Two", 2, 2);
    AddMap("Maps/Big", 5, 5);
    MeshFromHeightMap& m = Hill("Maps/Two");
    auto first = m.thisMesh;
    m.HeightMap = world.GetResources().Load<eng::Texture>("Maps/Big");
    m.RebuildTerrain = true;
    Frames(1);
    EXPECT_FALSE(m.RebuildTerrain);
    EXPECT_EQ(m.VertCount, 25);
    EXPECT_NE(m.thisMesh, first);
    EXPECT_EQ(Obj("Hill").GetComponent<eng::MeshRenderer>()->mesh, m.thisMesh);

    Load(R"([{"name": "Bare", "components": [{"type": "MeshFromHeightMap"}]}])");
    Frames(1);
    EXPECT_EQ(Obj("Bare").GetComponent<MeshFromHeightMap>()->VertCount, 0);
    EXPECT_EQ(Obj("Bare").GetComponent<MeshFromHeightMap>()->thisMesh, nullptr);
}

}  // namespace
