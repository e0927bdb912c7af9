// The full-map screen and its waypoint: opened from the minimap as a menu is, a click on the map
// or a marker sets the waypoint, the arrow over the road points along the streets toward it, and
// it clears on arrival.
#include <cmath>
#include <string>

#include "DriveFixture.h"
#include "PlayerPointer.h"
#include "engine/render/Renderers.h"
#include "engine/traffic/LaneGraph.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"
#include "game/freeroam/MapScreen.h"

using eng::Vec3;

namespace {

class MapScreenTest : public DriveFixture {
   protected:
    MapScreen& Map() {
        auto* m = world->FindComponent<MapScreen>();
        if (!m) throw std::runtime_error("the drive has no map screen");
        return *m;
    }
    // Active objects only, as a player's pointer finds them.
    eng::Object* Find(const std::string& path) { return world->Find(path); }
    static constexpr const char* kView = "/UIRoot/MapScreen/MapPanel/MapContent/MapView";
    void OpenByMinimap() {
        PlayerClickIn(*world, Find("/UIRoot/GamePlay/Minimap/Frame"));
        Frames(2);
    }
    // A click at the map picture's point that shows this world spot.
    void ClickMapAt(Vec3 spot) {
        MapScreen& map = Map();
        auto* w = map.mapView->GetComponent<eng::Widget>();
        const eng::UIRect r = w->ScreenRect();
        const eng::Vec2 m = map.ToMap(spot);
        ASSERT_TRUE(eng::UISystem::Ensure(*world).Click(map.mapView.Get(),
                                                        eng::Vec2(r.x + m.x * r.width, r.y + m.y * r.height)));
        Frames(1);
    }
};

TEST_F(MapScreenTest, TheMinimapOpensTheWholeMapAsAMenuAndCloseGoesBackToTheRoad) {
    MapScreen& map = Map();
    auto* cam = map.mapCamera->GetComponent<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->Enabled()) << "the map's camera draws only while the screen is open";
    OpenByMinimap();
    EXPECT_TRUE(map.open);
    EXPECT_TRUE(map.screen->ActiveSelf());
    EXPECT_FALSE(mc->gamePlayParent->ActiveSelf()) << "the HUD gives way to the map";
    EXPECT_EQ(eng::Time::TimeScale(), 0) << "the drive stands still behind the map";
    EXPECT_TRUE(cam->Enabled());
    EXPECT_EQ(map.mapView->GetComponent<eng::TextureView>()->texture, cam->targetTexture);
    // The camera takes in the whole world's box, and the minimap's icons with it.
    EXPECT_TRUE(cam->orthographic);
    EXPECT_GE(cam->orthographicSize * 2, map.mapSide - 1e-3f);
    EXPECT_NE(cam->cullingMask & (1 << map.mapLayer), 0);
    // Every challenge marker, both shops and both race gates can be clicked.
    size_t markers = 0;
    for (auto& m : TheManager::rig.currentEventParent->Children()) markers += m->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(map.markersParent->Children().size(), markers + 4);
    const Vec3 before = car->Position();
    Frames(60);
    EXPECT_LT(eng::Distance(car->Position(), before), 0.01f);

    PlayerClickIn(*world, Find("/UIRoot/MapScreen/CloseButton"));
    Frames(2);
    EXPECT_FALSE(map.open);
    EXPECT_FALSE(map.screen->ActiveSelf());
    EXPECT_TRUE(mc->gamePlayParent->ActiveSelf());
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    EXPECT_FALSE(cam->Enabled());
    EXPECT_TRUE(vc->Enabled());
}

TEST_F(MapScreenTest, TheMapDoesNotOpenOverThePauseMenu) {
    mc->drivePause->PauseGame();
    Frames(2);
    MapScreen& map = Map();
    map.OpenMap();
    EXPECT_FALSE(map.open);
    EXPECT_FALSE(map.screen->ActiveSelf());
}

TEST_F(MapScreenTest, AClickSetsTheWaypointWhereItLandsOrOnTheMarkerAndClearRemovesIt) {
    MapScreen& map = Map();
    OpenByMinimap();
    // A bare spot: the waypoint lands where the pointer did, to within a pixel of the map.
    const Vec3 spot{-150, 0, -78};
    ClickMapAt(spot);
    ASSERT_TRUE(map.hasWaypoint);
    const float pixel = map.mapSide / map.mapView->GetComponent<eng::Widget>()->ScreenRect().width;
    EXPECT_NEAR(map.waypoint.x, spot.x, 1.5f * pixel);
    EXPECT_NEAR(map.waypoint.z, spot.z, 1.5f * pixel);
    EXPECT_EQ(map.waypointMarker, "");
    EXPECT_TRUE(map.clearButton->ActiveSelf());
    // A marker: the waypoint moves onto the thing itself.
    eng::Object* shop = world->Find("CarShop");
    ASSERT_NE(shop, nullptr);
    PlayerClickIn(*world, Find(std::string(kView) + "/Markers/CarShop"));
    Frames(1);
    EXPECT_EQ(map.waypointMarker, "CarShop");
    EXPECT_NEAR(map.waypoint.x, shop->Position().x, 1e-3f);
    EXPECT_NEAR(map.waypoint.z, shop->Position().z, 1e-3f);
    // The pin on the map sits over the marker.
    EXPECT_LT(eng::Distance(map.pin->LocalPosition(), Find(std::string(kView) + "/Markers/CarShop")->LocalPosition()),
              0.5f);
    // The minimap shows the waypoint and the way: both on the icons' layer only.
    eng::Object* disc = world->Find("WaypointDisc");
    ASSERT_NE(disc, nullptr);
    EXPECT_TRUE(disc->ActiveSelf());
    EXPECT_EQ(disc->layer, map.mapLayer);
    EXPECT_EQ(TheManager::rig.mainGamePlayCam->cullingMask & (1 << map.mapLayer), 0);

    PlayerClickIn(*world, Find("/UIRoot/MapScreen/ClearButton"));
    Frames(1);
    EXPECT_FALSE(map.hasWaypoint);
    EXPECT_FALSE(disc->ActiveSelf());
    EXPECT_FALSE(map.clearButton->ActiveSelf());
    PlayerClickIn(*world, Find("/UIRoot/MapScreen/CloseButton"));
    Frames(2);
    EXPECT_FALSE(map.hudArrow->ActiveInHierarchy()) << "no waypoint, no arrow";
}

TEST_F(MapScreenTest, TheArrowPointsAlongTheStreetAndTheWaypointClearsOnArrival) {
    MapScreen& map = Map();
    HoldCar();
    // On the long east-west street, facing east.
    const Vec3 at{-300, 0.6f, -78.6f};
    car->SetPositionAndRotation(at, eng::Quat::Euler(0, 90, 0));
    Frames(2);
    struct Case {
        const char* what;
        Vec3 goal;
        float minAngle, maxAngle;  // the arrow relative to the heading, right positive
    };
    for (Case c : {Case{"ahead down the street", {-100, 0, -78.6f}, -12, 12},
                   Case{"behind, back along it", {-480, 0, -78.6f}, 150, 210}}) {
        SCOPED_TRACE(c.what);
        map.SetWaypointAt(c.goal);
        Frames(2);
        EXPECT_TRUE(map.routeAlongRoads);
        const float a = c.minAngle > 90 ? std::fabs(map.arrowAngle) : map.arrowAngle;
        EXPECT_GE(a, c.minAngle);
        EXPECT_LE(a, c.maxAngle);
        EXPECT_TRUE(map.hudArrow->ActiveInHierarchy());
        // The arrow's picture points right unturned: the angle shows as its turn.
        const float z = map.hudPointer->LocalEulerAngles().z;
        EXPECT_NEAR(std::remainder(z - (90 - map.arrowAngle), 360.0f), 0, 0.1f);
    }
    // Arrival: still set at 20 m, gone inside 15.
    map.SetWaypointAt({-250, 0, -78.6f});
    MoveCar({-270, 0.6f, -78.6f});
    Frames(1);
    EXPECT_TRUE(map.hasWaypoint);
    EXPECT_EQ(map.arrivals, 0);
    MoveCar({-262, 0.6f, -78.6f});
    Frames(1);
    EXPECT_FALSE(map.hasWaypoint);
    EXPECT_EQ(map.arrivals, 1);
    EXPECT_FALSE(map.hudArrow->ActiveInHierarchy());
}

// The way itself, on a small street graph: an L of two one-way lanes, corner at (100, 0).
eng::LaneGraph LShape() {
    eng::LaneGraph g;
    eng::Lane a, b;
    a.points = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    a.next = {1};
    b.points = {{100, 0, 0}, {100, 0, 50}, {100, 0, 100}};
    g.lanes = {a, b};
    std::string error;
    EXPECT_TRUE(g.Build(&error)) << error;
    return g;
}

TEST(WaypointRoute, FollowsTheStreetsEitherWayAndFallsBackToTheStraightLine) {
    const eng::LaneGraph g = LShape();
    struct Case {
        const char* what;
        Vec3 from, heading, to;
        bool alongRoads;
        bool throughCorner;
    };
    for (Case c : {Case{"round the corner", {10, 0, 2}, {1, 0, 0}, {98, 0, 90}, true, true},
                   Case{"against the lanes' way", {98, 0, 90}, {0, 0, -1}, {10, 0, 2}, true, true},
                   Case{"far off every street", {500, 0, 500}, {1, 0, 0}, {10, 0, 2}, false, false}}) {
        SCOPED_TRACE(c.what);
        const WaypointRoute r = WaypointRoute::Find(&g, c.from, c.heading, c.to);
        EXPECT_EQ(r.alongRoads, c.alongRoads);
        ASSERT_GE(r.points.size(), 2u);
        EXPECT_LT(eng::Distance(r.points.front(), c.from), 1e-3f);
        EXPECT_LT(eng::Distance(r.points.back(), c.to), 1e-3f);
        bool corner = false;
        for (Vec3 p : r.points) corner = corner || eng::Distance(p, {100, 0, 0}) < 1;
        EXPECT_EQ(corner, c.throughCorner);
    }
    // The aim looks ahead along the way: from the start of the L, down the first lane.
    const WaypointRoute r = WaypointRoute::Find(&g, {10, 0, 0}, {1, 0, 0}, {100, 0, 90});
    const Vec3 aim = r.Aim({10, 0, 0}, 20);
    EXPECT_NEAR(aim.x, 30, 0.5f);
    EXPECT_NEAR(aim.z, 0, 0.5f);
    EXPECT_LT(r.Offset({60, 0, 0}), 0.01f);
    EXPECT_NEAR(r.Offset({60, 0, 10}), 10, 0.01f);
    // Without a graph: straight there.
    const WaypointRoute straight = WaypointRoute::Find(nullptr, {0, 0, 0}, {1, 0, 0}, {0, 0, 100});
    EXPECT_FALSE(straight.alongRoads);
    EXPECT_EQ(straight.points.size(), 2u);
}

}  // namespace
