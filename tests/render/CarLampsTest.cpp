#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RenderFixtures.h"
#include "RenderHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/SceneReader.h"
#include "engine/math/Mat4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"

using namespace eng;
using namespace rendertest;

namespace {

const char* const kCars[] = {"010", "020", "030", "040", "050", "060", "070", "080", "090"};

int HeadlampSubMesh(const MeshRenderer& r) {
    for (int i = 0; i < r.mesh->SubMeshCount() && i < static_cast<int>(r.mesh->materials.size()); ++i) {
        const std::string& p = r.mesh->materials[i]->path;
        if (p == "CarMaterials/headlamp" || p == "CarMaterials/headlamp_round") return i;
    }
    return -1;
}

void Aim(Object& cam, Vec3 from, Vec3 at) {
    Vec3 d = (at - from).Normalized();
    cam.SetPosition(from);
    cam.SetEulerAngles({-std::asin(d.y) * 57.29578f, std::atan2(d.x, d.z) * 57.29578f, 0});
}

}  // namespace

// Seen up close at night with the flares hidden, a headlamp's lens is not one flat glow: it has a
// bright core and a darker reflector and housing round it, and the core outshines the paint
// beside the lamp. The frames by day and night, and a rear view with the fitted parts, are kept
// for a person to look at.
TEST(RenderCar, HeadlampsHaveACoreInADarkerHousingByNight) {
    REQUIRE_DISPLAY(h);
    for (const char* id : kCars) {
        SCOPED_TRACE(id);
        World world;
        LogCapture log;
        Camera* cam = AddCamera(world, {0, 1, 6}, {0, 180, 0});
        cam->nearClip = 0.05f;
        Light* sun = AddSun(world, {50, 60, 0}, ShadowKind::None);
        Sky* sky = AddSky(world, 22, sun);
        auto t = world.GetResources().Load<Template>(std::string("CarPrefabs/") + id + "_Car");
        ASSERT_TRUE(t);
        Object* car = world.Instantiate(*t->Root(), Vec3{0, 0, 0}, Quat::Identity());
        car->FindChild("Chassis/LensFlares")->SetActive(false);
        auto* shell = car->FindChild("Chassis/Parts/Body/Shell")->GetComponent<MeshRenderer>();
        ASSERT_TRUE(shell && shell->mesh);
        const int lamp = HeadlampSubMesh(*shell);
        ASSERT_GE(lamp, 0) << "no headlamp on the body";

        // The right-hand lamp's corners.
        const Mesh& m = *shell->mesh;
        auto range = m.Range(lamp);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (uint32_t k = range.firstIndex; k < range.firstIndex + range.indexCount; ++k) {
            Vec3 p = m.vertices[m.indices[k]].position;
            if (p.x < 0.2f) continue;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        ASSERT_LT(lo.x, hi.x) << "no right-hand headlamp";
        const Vec3 centre = (lo + hi) * 0.5f;
        const float size = std::max(hi.x - lo.x, hi.y - lo.y);
        Aim(cam->GetObject(), centre + Vec3{0.15f * size, 0.1f * size, 2.2f * size + 0.3f}, centre);

        auto frameAt = [&](float hour) {
            sky->hour = hour;
            return h->Frame(world);
        };
        auto night = frameAt(22);
        auto day = frameAt(13);
        Keep(*day, std::string("car_lamp_day_") + id);
        Keep(*night, std::string("car_lamp_night_") + id);

        // The lens on screen: the lamp's box less a margin for its edge.
        Mat4 vp =
            Mat4::Perspective(cam->fieldOfView, float(night->width) / night->height, cam->nearClip, cam->farClip) *
            Mat4::ViewFromPose(cam->GetObject().Position(), cam->GetObject().Rotation());
        auto px = [&](Vec3 p) {
            Vec3 ndc = vp.TransformPoint(p);
            return std::pair<int, int>{static_cast<int>((ndc.x * 0.5f + 0.5f) * night->width),
                                       static_cast<int>((0.5f - ndc.y * 0.5f) * night->height)};
        };
        auto [ax, ay] = px({lo.x, hi.y, centre.z});
        auto [bx, by] = px({hi.x, lo.y, centre.z});
        Box lens{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
        const int mx = (lens.x1 - lens.x0) / 8, my = (lens.y1 - lens.y0) / 8;
        lens = {std::max(0, lens.x0 + mx), std::max(0, lens.y0 + my), std::min(night->width, lens.x1 - mx),
                std::min(night->height, lens.y1 - my)};
        ASSERT_GT(lens.x1 - lens.x0, 20) << "the lamp is too small on screen to judge";
        std::vector<int> lum;
        for (int y = lens.y0; y < lens.y1; ++y)
            for (int x = lens.x0; x < lens.x1; ++x) {
                Rgb c = At(*night, x, y);
                lum.push_back((c.r * 3 + c.g * 6 + c.b) / 10);
            }
        std::sort(lum.begin(), lum.end());
        const int bright = lum[lum.size() * 98 / 100], dim = lum[lum.size() * 15 / 100];
        EXPECT_GT(bright, 220) << "no bright core in the lens";
        EXPECT_GT(bright - dim, 90) << "the lens glows as one flat disc (" << dim << " to " << bright << ")";
        // The paint just below the lamp stays dark at night: the glow is the lamp's own.
        auto [qx, qy] = px({centre.x, lo.y - 0.08f, hi.z - 0.05f});
        if (qy >= 2 && qy < night->height - 3 && qx >= 2 && qx < night->width - 3) {
            EXPECT_LT(MeanLuminance(*night, {qx - 2, qy - 2, qx + 3, qy + 3}), bright - 90);
        }

        // The back, from above one corner: the wing, the mirrors, the tail lamps, by day.
        const float back = m.boundsMin.z;
        Aim(cam->GetObject(), {-2.8f, 2.2f, back - 3.2f}, {0, 0.8f, back + 1.2f});
        Keep(*frameAt(13), std::string("car_rear_") + id);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}
