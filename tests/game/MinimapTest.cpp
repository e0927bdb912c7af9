// The HUD's minimap: drawn from over the car, north up or heading up as the player chose, the
// choice kept for the next drive.
#include <cmath>

#include "DriveFixture.h"
#include "engine/render/Renderers.h"
#include "engine/ui/TextureView.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/freeroam/Minimap.h"

using eng::Vec3;

namespace {

class MinimapTest : public DriveFixture {
   protected:
    Minimap& Map() {
        auto* m = world->FindComponent<Minimap>();
        if (!m) throw std::runtime_error("the drive has no minimap");
        return *m;
    }
    static void ExpectNear(Vec3 a, Vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }
};

TEST_F(MinimapTest, TheMapMarksChallengesShopsTheRaceGateAndRampsForItsCameraOnly) {
    Minimap& map = Map();
    eng::Object* icons = world->Find("MinimapIcons");
    ASSERT_NE(icons, nullptr);
    size_t markers = 0;
    for (auto& m : TheManager::rig.currentEventParent->Children()) markers += m->ActiveSelf() ? 1 : 0;
    ASSERT_GT(markers, 10u);
    // Every marker, both shops, both race gates and the five ramps of the city, port and airport
    // (the hills' one comes with the hills, built on demand).
    EXPECT_GE(icons->Children().size(), markers + 4 + 5);
    EXPECT_EQ(map.icons, static_cast<int>(icons->Children().size()));
    const int bit = 1 << map.mapLayer;
    for (auto& icon : icons->Children()) EXPECT_EQ(icon->layer, map.mapLayer);
    EXPECT_NE(map.GetObject().GetComponent<eng::Camera>()->cullingMask & bit, 0);
    EXPECT_EQ(TheManager::rig.mainGamePlayCam->cullingMask & bit, 0) << "the driver's view leaves them out";
}

TEST_F(MinimapTest, TheMapLooksDownOnTheCarNorthUpOrHeadingUpAndKeepsTheChoice) {
    Minimap& map = Map();
    eng::Object& camObject = map.GetObject();
    auto* cam = camObject.GetComponent<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->targetTexture, nullptr);
    EXPECT_TRUE(cam->orthographic);
    auto* view = map.mapView->GetComponent<eng::TextureView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->texture, cam->targetTexture) << "the HUD shows what the map camera draws";

    HoldCar();
    struct Case {
        bool headingUp;
        float carHeading;
    };
    for (Case c : {Case{false, 0}, Case{false, 120}, Case{true, 120}, Case{true, 250}}) {
        SCOPED_TRACE(c.carHeading);
        if (map.headingUp != c.headingUp) map.ToggleHeadingUp();
        car->SetPositionAndRotation({40, 0.6f, -75}, eng::Quat::Euler(0, c.carHeading, 0));
        Frames(2);
        const Vec3 p = camObject.Position();
        EXPECT_NEAR(p.x, 40, 1e-3f);
        EXPECT_NEAR(p.z, -75, 1e-3f);
        EXPECT_GT(p.y, 100.0f);
        ExpectNear(camObject.Forward(), {0, -1, 0}, "looking straight down");
        const float h = c.carHeading * 3.14159265f / 180;
        const Vec3 top = c.headingUp ? Vec3{std::sin(h), 0, std::cos(h)} : Vec3{0, 0, 1};
        ExpectNear(camObject.Rotation() * Vec3{0, 1, 0}, top, "the map's top");
        EXPECT_EQ(map.modeLabel->ActiveSelf(), !c.headingUp);
    }
    EXPECT_EQ(Prefs::GetInt("MinimapHeadingUp"), 1);
    // The next drive opens with heading up.
    ASSERT_TRUE(world->LoadSceneNow("Freeroam"));
    world->RunFrames(30, kFrame);
    EXPECT_TRUE(Map().headingUp);
    Map().ToggleHeadingUp();
    EXPECT_EQ(Prefs::GetInt("MinimapHeadingUp"), 0);
}

TEST_F(MinimapTest, TheMapIsDrawnEveryThirdFrameOrAtOnceWhenTheCarHasMovedAndNotBehindAMenu) {
    Minimap& map = Map();
    auto* cam = map.GetObject().GetComponent<eng::Camera>();
    HoldCar();
    Frames(3);
    struct Case {
        const char* what;
        Vec3 step;  // the car's move each frame
        int frames, draws;
    };
    for (Case c : {Case{"standing", {0, 0, 0}, 30, 10}, Case{"crawling", {0.5f, 0, 0}, 30, 10},
                   Case{"fast", {5, 0, 0}, 12, 12}}) {
        SCOPED_TRACE(c.what);
        Frames(3);  // in step with the count
        const int before = map.drawn;
        for (int i = 0; i < c.frames; ++i) MoveCar(car->Position() + c.step);
        EXPECT_EQ(map.drawn - before, c.draws);
        // Each drawing looks down on the car where it stood in that frame.
        EXPECT_LT(std::fabs(map.GetObject().Position().x - car->Position().x), 0.5f * 3 + 1e-3f);
    }
    // Behind the pause menu the map is not drawn at all; back on the road, at once.
    mc->drivePause->PauseGame();
    Frames(2);
    const int paused = map.drawn;
    Frames(30);
    EXPECT_EQ(map.drawn, paused);
    EXPECT_FALSE(cam->Enabled());
    mc->PlayGame();
    Frames(1);
    EXPECT_EQ(map.drawn, paused + 1);
}

}  // namespace
