#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkidMarks.h"

using namespace eng;

namespace {

constexpr Vec3 kUp{0, 1, 0};

// Lays one trail along +x in `step` metre steps, `steps` times after opening it at x0.
void LayAlongX(SkidMarks& marks, SkidTrail& trail, float x0, float step, int steps, float intensity = 1) {
    for (int i = 0; i <= steps; ++i) marks.Extend(trail, {x0 + step * i, 0, 0}, kUp, 0.3f, intensity);
}

float Y(const Mesh& m, uint32_t index) { return m.vertices[m.indices[index]].position.y; }

}  // namespace

TEST(SkidMarksTest, TheRingKeepsTheNewestSegmentsOverwritingTheOldest) {
    World world;
    SkidMarks& marks = SkidMarks::Of(world);
    EXPECT_EQ(&SkidMarks::Of(world), &marks) << "one set of marks per scene";
    SkidTrail trail;
    const int total = SkidMarks::kCapacity + 50;
    LayAlongX(marks, trail, 0, 0.5f, total);
    ASSERT_EQ(marks.Count(), SkidMarks::kCapacity);
    // The first fifty went; the oldest kept starts where the fifty-first did, and they follow on.
    EXPECT_NEAR(marks.At(0).corners[0].x, 50 * 0.5f, 1e-3f);
    EXPECT_NEAR(marks.At(SkidMarks::kCapacity - 1).corners[2].x, total * 0.5f, 1e-3f);
    for (int i = 1; i < SkidMarks::kCapacity; ++i)
        ASSERT_NEAR(marks.At(i).corners[0].x, marks.At(i - 1).corners[3].x, 1e-4f) << i;
    marks.Clear();
    EXPECT_EQ(marks.Count(), 0);
}

TEST(SkidMarksTest, ATrailIsAConnectedStripOfTheTyresWidthJustAboveTheGround) {
    World world;
    SkidMarks& marks = SkidMarks::Of(world);
    SkidTrail trail;
    const Vec3 normal = Vec3{0.2f, 1, 0}.Normalized();  // a cambered road
    marks.Extend(trail, {0, 0, 0}, normal, 0.3f, 1);
    EXPECT_EQ(marks.Count(), 0) << "the first contact only opens the trail";
    marks.Extend(trail, {0, 0, 0.1f}, normal, 0.3f, 1);
    EXPECT_EQ(marks.Count(), 0) << "a step shorter than the segment length waits";
    marks.Extend(trail, {0, 0, 0.5f}, normal, 0.3f, 1);
    marks.Extend(trail, {0.1f, 0, 1.0f}, normal, 0.3f, 1);
    ASSERT_EQ(marks.Count(), 2);
    const auto& a = marks.At(0);
    const auto& b = marks.At(1);
    EXPECT_NEAR(Distance(a.corners[2], a.corners[3]), 0.3f, 1e-4f);
    EXPECT_NEAR(Distance(a.corners[0], a.corners[1]), 0.3f, 1e-4f);
    Vec3 mid = (a.corners[0] + a.corners[1]) * 0.5f;
    EXPECT_NEAR(Dot(mid, normal), marks.lift, 1e-4f) << "lifted off the ground along its normal";
    EXPECT_NEAR(Distance(b.corners[0], a.corners[3]), 0, 1e-5f);
    EXPECT_NEAR(Distance(b.corners[1], a.corners[2]), 0, 1e-5f);

    // A jump (the car put elsewhere) starts a new trail rather than a long streak across.
    marks.Extend(trail, {30, 0, 1.0f}, normal, 0.3f, 1);
    EXPECT_EQ(marks.Count(), 2);
    marks.Extend(trail, {30, 0, 1.6f}, normal, 0.3f, 1);
    ASSERT_EQ(marks.Count(), 3);
    EXPECT_NEAR(marks.At(2).corners[0].x, 30 - 0.15f * normal.y, 0.02f);

    // A tyre that grips again leaves a gap before its next mark.
    SkidMarks::End(trail);
    marks.Extend(trail, {30, 0, 3.0f}, normal, 0.3f, 1);
    EXPECT_EQ(marks.Count(), 3);
}

TEST(SkidMarksTest, MarksFadeWithAgeAndLeaveTheDrawnMesh) {
    World world;
    SkidMarks& marks = SkidMarks::Of(world);
    marks.lifetime = 2;
    marks.fadeStep = 0.25f;
    SkidTrail hard, light;
    LayAlongX(marks, hard, 0, 0.5f, 4, 1.0f);
    LayAlongX(marks, light, 0, 0.5f, 4, 0.5f);
    ASSERT_EQ(marks.Count(), 8);
    EXPECT_FLOAT_EQ(marks.Opacity(marks.At(0)), 1.0f);
    EXPECT_FLOAT_EQ(marks.Opacity(marks.At(4)), 0.5f) << "a lighter slide leaves a lighter mark";

    marks.PrepareForDrawing();
    const Mesh& mesh = *marks.DrawnMesh();
    ASSERT_EQ(mesh.indices.size(), 8u * 6);
    // Every triangle faces up (the strip is seen from above), whichever way it was laid.
    SkidTrail back;
    for (int i = 0; i <= 2; ++i) marks.Extend(back, {10.0f - i * 0.5f, 0, 2}, kUp, 0.3f, 1);
    marks.PrepareForDrawing();
    ASSERT_EQ(mesh.indices.size(), 10u * 6);
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vec3 p0 = mesh.vertices[mesh.indices[t]].position, p1 = mesh.vertices[mesh.indices[t + 1]].position,
             p2 = mesh.vertices[mesh.indices[t + 2]].position;
        ASSERT_GT(Cross(p1 - p0, p2 - p0).y, 0) << "triangle " << t / 3;
        EXPECT_GT(Y(mesh, static_cast<uint32_t>(t)), 0);
    }
    // Opacity rides in u: 1 - opacity.
    EXPECT_NEAR(mesh.vertices[0].uv.x, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[16].uv.x, 0.5f, 1e-5f);

    for (int i = 0; i < 60; ++i) world.Step(1 / 60.f);  // 1 s: half the lifetime
    EXPECT_NEAR(marks.Opacity(marks.At(0)), 0.5f, 0.01f);
    EXPECT_NEAR(marks.Opacity(marks.At(4)), 0.25f, 0.01f);
    marks.PrepareForDrawing();
    EXPECT_NEAR(mesh.vertices[0].uv.x, 0.5f, 0.01f) << "the drawn mesh follows the fading";

    for (int i = 0; i < 66; ++i) world.Step(1 / 60.f);  // past the lifetime
    EXPECT_FLOAT_EQ(marks.Opacity(marks.At(0)), 0.0f);
    marks.PrepareForDrawing();
    EXPECT_TRUE(mesh.indices.empty()) << "faded marks are not drawn";
    EXPECT_EQ(marks.Count(), 10) << "they keep their places in the ring until overwritten";
}

TEST(SkidMarksTest, TheMarksGoWithTheirScene) {
    auto world = std::make_unique<World>();
    SkidMarks& marks = SkidMarks::Of(*world);
    SkidTrail trail;
    LayAlongX(marks, trail, 0, 0.5f, 3);
    Object* holder = &marks.GetObject();
    world->Destroy(holder);
    world->Step(1 / 60.f);
    SkidMarks& fresh = SkidMarks::Of(*world);
    EXPECT_EQ(fresh.Count(), 0);
    // Nothing left behind to be reached once the world is gone.
    world.reset();
    World other;
    DrawnGeometry::PrepareAll(other);
    EXPECT_EQ(SkidMarks::Of(other).Count(), 0);
    EXPECT_EQ(&SkidMarks::Of(other).GetWorld(), &other);
}
