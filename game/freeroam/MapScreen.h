#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace eng {
class Camera;
class Texture;
class LaneGraph;
}  // namespace eng
class MenuController;

// The way to a waypoint along the lane graph's streets: from the lane point nearest the start to
// the one nearest the goal, then straight to the goal. Without a graph, or with no way through it,
// the straight line.
struct WaypointRoute {
    std::vector<eng::Vec3> points;  // start ... goal, on the ground
    bool alongRoads = false;

    static WaypointRoute Find(const eng::LaneGraph* graph, eng::Vec3 from, eng::Vec3 heading, eng::Vec3 to);
    // The point `ahead` metres on from the route's point nearest `at`; the goal when it is nearer.
    eng::Vec3 Aim(eng::Vec3 at, float ahead) const;
    // How far `at` lies from the route (horizontally).
    float Offset(eng::Vec3 at) const;
};

// The full-map screen: a camera high over the middle of the world draws all of it into a texture
// the screen shows in a scroll view, with the minimap's icons, the car and a pin. A click on the
// map (or on a marker) sets the waypoint; the HUD then shows an arrow that points along the road
// toward it, the minimap draws the way, and the waypoint clears when the car arrives.
class MapScreen : public eng::Component {
   public:
    eng::Ref<MenuController> mc;
    eng::Ref<eng::Object> mapCamera;      // the camera high over the world's middle
    eng::Ref<eng::Object> screen;         // the map screen panel
    eng::Ref<eng::Object> mapView;        // the TextureView the world is drawn into
    eng::Ref<eng::Object> markersParent;  // a child of mapView: the click targets made at start
    eng::Ref<eng::Object> carMarker;      // a child of mapView: the car's arrow
    eng::Ref<eng::Object> pin;            // a child of mapView: the waypoint
    eng::Ref<eng::Object> clearButton;
    eng::Ref<eng::Object> hudArrow;     // over the road: shown while there is a waypoint
    eng::Ref<eng::Object> hudPointer;   // its arrow, turned toward the way
    eng::Ref<eng::Object> hudDistance;  // its distance label
    float arrivalRadius = 15;           // metres
    float aimAhead = 22;                // how far along the way the arrow looks
    int resolution = 1024;
    int mapLayer = 12;  // the minimap's icon layer: the driver's camera leaves it out

    // State, for scripts and tests.
    bool open = false;
    bool hasWaypoint = false;
    eng::Vec3 waypoint{};
    std::string waypointMarker;  // the marker the waypoint sits on; empty for a bare spot
    bool routeAlongRoads = false;
    int arrivals = 0;
    float arrowAngle = 0;  // the way relative to the car's heading, degrees, right positive

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void OpenMap();
    void CloseMap();
    void ToggleMap();
    void ClearWaypoint();
    void OnClick();  // the map picture's button: a spot, or the marker under the pointer
    // Sets the waypoint on a world spot (the same as a click there).
    void SetWaypointAt(eng::Vec3 world);
    // Sets the waypoint on the named marker (a child of markersParent).
    void SetWaypointToMarker(std::string name);

    // The world square the map shows: its centre and side, metres.
    eng::Vec3 mapCenter{};
    float mapSide = 1000;
    // Map picture coordinates (0..1, top left origin) for a world spot and back.
    eng::Vec2 ToMap(eng::Vec3 world) const;
    eng::Vec3 ToWorld(eng::Vec2 map) const;

   private:
    eng::Camera* Camera() const;
    std::shared_ptr<eng::Texture> target;
    std::shared_ptr<eng::LaneGraph> lanes;
    WaypointRoute route;
    float routeAge = 0;
    // The world stands still while the map is open: its camera draws a couple of frames after
    // it opens or its marks change, then holds that picture.
    int drawsLeft = 0;
    void Redraw();
    float savedTimeScale = 1;
    std::vector<eng::Ref<eng::Object>> routeSegments;  // on the map layer: the way on the minimap
    eng::Ref<eng::Object> waypointDisc;
    int captions = 0;

    void MakeMarkers();
    void Marker(const std::string& name, eng::Vec3 at, float size, const std::string& caption);
    void PlaceOnMap(eng::Object& o, eng::Vec3 world) const;
    void PlanRoute();
    void DrawRoute();
    void ShowWaypoint();
};
