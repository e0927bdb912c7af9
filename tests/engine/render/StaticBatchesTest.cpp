/*
 * Feeds StaticBatches one frame after another and checks when still boxes merge, in whose space,
 * and how a changed box leaves. Street::Frame plays the renderer: it offers the active, enabled
 * boxes, keeps the returned handles in offers and then calls EndFrame; Drawn and Live read the
 * state after that. Merging waits for kStillFrames unchanged frames, so tests run one frame more
 * than that before they expect a batch. They then move or change something and run further frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/render/StaticBatches.h"

using namespace eng;

namespace {

Mat4 Local(const Object& o) { return Mat4::TRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale()); }

// Three boxes side by side under one street of a town, offered the way the renderer offers them:
// in their parent's space and in the town's.
struct Street {
    World world;
    Object* town = world.CreateObject("Town");
    Object* parent = world.CreateObject("Street", town);
    std::vector<MeshRenderer*> boxes;
    std::shared_ptr<Material> stone = std::make_shared<Material>();
    StaticBatches batches;
    // One entry per box in the order of boxes, -1 for a box that was not offered. Drawn passes the
    // -1 on as well and counts on false coming back for it.
    std::vector<int> offers;

    Street() { AddBoxes(parent); }
    void AddBoxes(Object* street) {
        for (int i = 0; i < 3; ++i) {
            Object* o = world.CreateObject("Box" + std::to_string(i), street);
            // The boxes stand at x = 0, 2 and 4, so the row spans -0.5 to 4.5.
            o->SetLocalPosition({i * 2.0f, 0, 0});
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = Mesh::Box();
            r->SetMaterial(stone);
            boxes.push_back(r);
        }
    }
    void Frame() {
        offers.clear();
        for (MeshRenderer* r : boxes) {
            Object& o = r->GetObject();
            if (!o.ActiveInHierarchy() || !r->Enabled()) {
                offers.push_back(-1);
                continue;
            }
            Mat4 inTop = Local(o);
            // Each ancestor's matrix goes on the left, from the parent upwards, and the walk stops
            // below the town. The town's own transform is thus left out, and moving the town
            // leaves inTop as it was. Box1 under a street at z = 10 gets (2, 0, 10).
            for (const Object* p = o.Parent(); p && p != town; p = p->Parent()) inTop = Local(*p) * inTop;
            offers.push_back(batches.Offer(r, 0, r->material().get(), o.Parent(), Local(o), town, inTop));
        }
        batches.EndFrame();
    }
    int Drawn() const {
        int n = 0;
        for (int o : offers) n += batches.Drawn(o);
        return n;
    }
    int Live() const {
        int n = 0;
        // Adds up live instead of counting entries, so a batch that is not live adds nothing.
        for (auto& b : batches.Batches()) n += b.live;
        return n;
    }
};

TEST(StaticBatchesTest, StillGeometryMergesInTheTopObjectsSpace) {
    Street s;
    for (int i = 0; i < StaticBatches::kStillFrames; ++i) {
        s.Frame();
        EXPECT_EQ(s.Drawn(), 0) << "frame " << i;
    }
    s.Frame();
    ASSERT_EQ(s.Live(), 1);
    EXPECT_EQ(s.Drawn(), 3);
    const auto& b = s.batches.Batches().front();
    EXPECT_EQ(b.root, s.town);
    EXPECT_EQ(b.material, s.stone.get());
    EXPECT_EQ(b.mesh->vertices.size(), 3 * Mesh::Box()->vertices.size());
    EXPECT_NEAR(b.mesh->boundsMin.x, -0.5f, 1e-6f);
    EXPECT_NEAR(b.mesh->boundsMax.x, 4.5f, 1e-6f);
    // The town moving carries the batch along: nothing comes apart.
    s.town->SetPosition({100, 0, 0});
    s.Frame();
    EXPECT_EQ(s.Drawn(), 3);
    EXPECT_EQ(s.batches.Batches().front().root, s.town);
}

// Street furniture stands under a parent each (a lamp of pole and arm): it merges across them.
TEST(StaticBatchesTest, PartsOfManyStillParentsMergeIntoOne) {
    Street s;
    Object* second = s.world.CreateObject("Street2", s.town);
    second->SetLocalPosition({0, 0, 10});
    s.AddBoxes(second);
    // The <= gives one frame more than kStillFrames, the frame in which the merge shows.
    for (int i = 0; i <= StaticBatches::kStillFrames; ++i) s.Frame();
    ASSERT_EQ(s.Live(), 1);
    EXPECT_EQ(s.Drawn(), 6);
    EXPECT_NEAR(s.batches.Batches().front().mesh->boundsMax.z, 10.5f, 1e-5f);
}

// A parent that keeps moving in its tree (a turning wheel) keeps its parts merged in its own space.
TEST(StaticBatchesTest, PartsOfAMovingParentMergeInItsSpace) {
    Street s;
    for (int i = 0; i <= StaticBatches::kStillFrames; ++i) s.Frame();
    ASSERT_EQ(s.batches.Batches().front().root, s.town);
    for (int i = 1; i <= 5; ++i) {
        // Turning the street changes inTop each frame but not the boxes' matrices within the
        // street, so the batch has to take the street as its root in the same frame, without one
        // frame of boxes drawn apart.
        s.parent->SetLocalRotation(Quat::Euler({i * 20.0f, 0, 0}));
        s.Frame();
        EXPECT_EQ(s.Drawn(), 3) << "frame " << i;
        ASSERT_EQ(s.Live(), 1);
        EXPECT_EQ(s.batches.Batches().front().root, s.parent) << "frame " << i;
    }
}

struct Change {
    const char* name;
    std::function<void(Street&)> apply;
};

class StaticBatchChangeTest : public ::testing::TestWithParam<Change> {};

// The frame a member changes, it draws alone and the rest merge again without it.
TEST_P(StaticBatchChangeTest, TakesTheMemberOutAtOnce) {
    Street s;
    for (int i = 0; i <= StaticBatches::kStillFrames; ++i) s.Frame();
    ASSERT_EQ(s.Drawn(), 3);
    GetParam().apply(s);
    s.Frame();
    // In the Hidden and Disabled cases this handle is -1; in the others the box was offered but is
    // not part of a batch this frame.
    EXPECT_FALSE(s.batches.Drawn(s.offers[1]));
    EXPECT_EQ(s.Drawn(), 2);
    ASSERT_EQ(s.Live(), 1);
    EXPECT_EQ(s.batches.Batches()[0].mesh->vertices.size(), 2 * Mesh::Box()->vertices.size());
}

// Every case changes boxes[1], the one the test asks about through offers[1].
INSTANTIATE_TEST_SUITE_P(
    Changes, StaticBatchChangeTest,
    ::testing::Values(Change{"Moved",
                             [](Street& s) {
                                 s.boxes[1]->GetObject().SetLocalPosition({2, 3, 0});
                             }},
                      Change{"Hidden", [](Street& s) { s.boxes[1]->GetObject().SetActive(false); }},
                      Change{"Disabled", [](Street& s) { s.boxes[1]->SetEnabled(false); }},
                      Change{"Repainted", [](Street& s) { s.boxes[1]->SetMaterial(std::make_shared<Material>()); }},
                      Change{"MeshEdited", [](Street& s) { s.boxes[1]->mesh = Mesh::Sphere(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
