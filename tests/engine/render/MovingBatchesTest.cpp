/*
 * Queues parts with Add, merges them with Build and reads the outcome from Batches, checking
 * geometry, grouping and what carries over from one frame to the next. Each test makes its own
 * Parts, whose shared box and paint let the two renderers merge until a test changes something. A
 * Build works on what was added since the one before it, so the tests finish their Adds first and
 * fetch Batches again after each Build. The parameterised cases change one thing about the second
 * part and expect two batches.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MovingBatches.h"
#include "engine/render/Renderers.h"

using namespace eng;

namespace {

// Two renderers with a box each, placed anywhere in the world.
struct Parts {
    World world;
    std::shared_ptr<Mesh> box = Mesh::Box();
    std::shared_ptr<Material> paint = std::make_shared<Material>();
    // Part uses world, box and paint, so a and b must stay declared after them: members are
    // initialised in declaration order.
    MeshRenderer* a = Part("A");
    MeshRenderer* b = Part("B");
    MovingBatches batches;

    MeshRenderer* Part(const char* name) {
        auto* r = world.CreateObject(name)->AddComponent<MeshRenderer>();
        r->mesh = box;
        r->SetMaterial(paint);
        return r;
    }
};

TEST(MovingBatchesTest, PartsOfOneMaterialMergeInWorldSpace) {
    Parts p;
    Mat4 ma = Mat4::TRS({10, 0, 0}, Quat::Euler(0, 90, 0), {2, 1, 1});
    Mat4 mb = Mat4::TRS({0, 5, 0}, Quat::Identity(), {1, 1, 1});
    p.batches.Add(*p.box, 0, p.paint.get(), p.a, ma, false);
    p.batches.Add(*p.box, 0, p.paint.get(), p.b, mb, false);
    p.batches.Build();
    ASSERT_EQ(p.batches.Batches().size(), 1u);
    const MovingBatches::Batch& batch = p.batches.Batches()[0];
    EXPECT_EQ(batch.members, 2);
    EXPECT_EQ(batch.first, p.a);
    const Mesh& m = *batch.mesh;
    size_t n = p.box->vertices.size();
    ASSERT_EQ(m.vertices.size(), 2 * n);
    ASSERT_EQ(m.indices.size(), 2 * p.box->indices.size());
    for (size_t i = 0; i < n; ++i) {
        Vec3 want = ma.TransformPoint(p.box->vertices[i].position);
        EXPECT_NEAR(Distance(m.vertices[i].position, want), 0, 1e-5f) << i;
        EXPECT_NEAR(m.vertices[i].normal.Length(), 1, 1e-5f) << i;
        EXPECT_NEAR(Distance(m.vertices[n + i].position, mb.TransformPoint(p.box->vertices[i].position)), 0, 1e-5f);
    }
    // The second part's indices point at its own copy of the vertices.
    EXPECT_EQ(m.indices[p.box->indices.size()], p.box->indices[0] + n);
    // The box reaches 0.5 from its centre, so b's top is at 5 + 0.5. The quarter turn of a lays
    // its doubled x side along z, which leaves 10 + 0.5 as the greatest x rather than 11.
    EXPECT_NEAR(m.boundsMax.y, 5.5f, 1e-5f);
    EXPECT_NEAR(m.boundsMax.x, 10.5f, 1e-5f);
}

TEST(MovingBatchesTest, AMirroredPartKeepsItsFrontFaceOutward) {
    Parts p;
    // A scale of -1 on x reverses the winding of each triangle, so the merge has to turn the index
    // order round as well as move the vertices.
    p.batches.Add(*p.box, 0, p.paint.get(), p.a, Mat4::TRS({0, 0, 0}, Quat::Identity(), {-1, 1, 1}), false);
    p.batches.Build();
    ASSERT_EQ(p.batches.Batches().size(), 1u);
    const Mesh& m = *p.batches.Batches()[0].mesh;
    // Every triangle still faces away from the box's centre.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        // The box is centred on the origin, so a triangle's own centre serves as the outward
        // direction to compare its face normal with.
        Vec3 centre = (a + b + c) / 3;
        EXPECT_GT(Dot(Cross(b - a, c - a), centre), 0) << "triangle " << i / 3;
    }
}

struct Split {
    const char* name;
    std::function<void(Parts&, Mat4&)> apply;  // makes part B differ from part A
};

class MovingBatchSplitTest : public ::testing::TestWithParam<Split> {};

TEST_P(MovingBatchSplitTest, DrawsThemApart) {
    Parts p;
    Mat4 mb = Mat4::TRS({3, 0, 0}, Quat::Identity(), {1, 1, 1});
    GetParam().apply(p, mb);
    p.batches.Add(*p.box, 0, p.paint.get(), p.a, Mat4::Identity(), false);
    // The material comes from b rather than from paint, so that the Material case reaches Add. The
    // last argument is true only in the Owned case; the std::string makes this a comparison of
    // text, not of pointers.
    p.batches.Add(*p.box, 0, p.b->material().get(), p.b, mb, GetParam().name == std::string("Owned"));
    p.batches.Build();
    EXPECT_EQ(p.batches.Batches().size(), 2u);
    EXPECT_EQ(p.batches.LastMembers(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Differences, MovingBatchSplitTest,
    ::testing::Values(Split{"Material", [](Parts& p, Mat4&) { p.b->SetMaterial(std::make_shared<Material>()); }},
                      Split{"Layer", [](Parts& p, Mat4&) { p.b->GetObject().layer = 5; }},
                      Split{"CastsNoShadow", [](Parts& p, Mat4&) { p.b->castShadows = false; }},
                      Split{"ReceivesNoShadow", [](Parts& p, Mat4&) { p.b->receiveShadows = false; }},
                      Split{"Owned", [](Parts&, Mat4&) {}},
                      Split{"FarAway",
                            [](Parts&, Mat4& m) {
                                // Two cell sizes from the origin cannot land in the origin's cell,
                                // wherever the cell borders run.
                                m = Mat4::TRS({MovingBatches::kCellSize * 2, 0, 0}, Quat::Identity(), {1, 1, 1});
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

// Batches are rebuilt each frame from what was added since the last build.
TEST(MovingBatchesTest, EachBuildTakesOnlyThatFramesParts) {
    Parts p;
    p.batches.Add(*p.box, 0, p.paint.get(), p.a, Mat4::Identity(), false);
    p.batches.Add(*p.box, 0, p.paint.get(), p.b, Mat4::Identity(), false);
    p.batches.Build();
    ASSERT_EQ(p.batches.Batches().size(), 1u);
    p.batches.Add(*p.box, 0, p.paint.get(), p.a, Mat4::TRS({1, 0, 0}, Quat::Identity(), {1, 1, 1}), false);
    p.batches.Build();
    ASSERT_EQ(p.batches.Batches().size(), 1u);
    EXPECT_EQ(p.batches.Batches()[0].members, 1);
    EXPECT_EQ(p.batches.Batches()[0].mesh->vertices.size(), p.box->vertices.size());
    // The box now stands at x = 1, so its lowest x is 1 - 0.5; vertices kept from the first build
    // would pull it down to -0.5.
    EXPECT_NEAR(p.batches.Batches()[0].mesh->boundsMin.x, 0.5f, 1e-5f);
    p.batches.Build();
    EXPECT_TRUE(p.batches.Batches().empty());
}

}  // namespace
