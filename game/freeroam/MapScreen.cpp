#include "game/freeroam/MapScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/traffic/LaneGraph.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/WorldBounds.h"

namespace {

float Flat(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The nearest point of segment ab to p (horizontally) as the fraction along it.
float Along(eng::Vec3 a, eng::Vec3 b, eng::Vec3 p) {
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    if (len2 < 1e-6f) return 0;
    return eng::Clamp01(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2);
}

// Signed angle from heading a to direction b in the ground plane, degrees, clockwise seen from
// above (toward +x from +z) positive: the way yaw grows.
float SignedAngle(eng::Vec3 a, eng::Vec3 b) {
    return std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z) * eng::Rad2Deg;
}

struct NearPoint {
    int lane = -1, index = 0;  // the segment index..index+1 of the lane
    float t = 0, score = std::numeric_limits<float>::max();
};

// The lane segment nearest p; with a heading, lanes running against it count as farther, so a
// car is routed along the way it faces when both directions of a street are near.
NearPoint Nearest(const eng::LaneGraph& g, eng::Vec3 p, eng::Vec3 heading) {
    NearPoint best;
    for (int l = 0; l < static_cast<int>(g.lanes.size()); ++l) {
        const eng::Lane& lane = g.lanes[l];
        if (lane.boundsRadius > 0 && Flat(lane.boundsCentre, p) - lane.boundsRadius > best.score) continue;
        for (int i = 0; i + 1 < static_cast<int>(lane.points.size()); ++i) {
            const eng::Vec3 a = lane.points[i], b = lane.points[i + 1];
            const float t = Along(a, b, p);
            float score = Flat(eng::Lerp(a, b, t), p);
            if (heading.SqrLength() > 0) {
                const eng::Vec3 d = b - a;
                if (d.x * heading.x + d.z * heading.z < 0) score += 12;
            }
            if (score < best.score) best = {l, i, t, score};
        }
    }
    return best;
}

}  // namespace

// ---- the way ----

WaypointRoute WaypointRoute::Find(const eng::LaneGraph* graph, eng::Vec3 from, eng::Vec3 heading, eng::Vec3 to) {
    WaypointRoute r;
    r.points = {from, to};
    if (!graph || graph->lanes.empty()) return r;
    const NearPoint s = Nearest(*graph, from, heading), g = Nearest(*graph, to, {});
    // Off the streets at either end, or a goal nearer than the road: the straight line.
    if (s.lane < 0 || g.lane < 0 || s.score > 60 || Flat(from, to) < g.score + s.score) return r;
    const auto& lanes = graph->lanes;
    auto at = [&](const NearPoint& n) {
        return eng::Lerp(lanes[n.lane].points[n.index], lanes[n.lane].points[n.index + 1], n.t);
    };
    // The streets both ways: a car on the road may turn round where a lane would not. Nodes are the
    // junctions (and the loose ends of lanes), edges the lanes.
    const int n = static_cast<int>(lanes.size());
    int nodes = static_cast<int>(graph->junctions.size());
    std::vector<int> head(n), tail(n);
    for (int l = 0; l < n; ++l) {
        head[l] = lanes[l].startJunction >= 0 ? lanes[l].startJunction : nodes++;
        tail[l] = lanes[l].endJunction >= 0 ? lanes[l].endJunction : nodes++;
    }
    struct Edge {
        int to, lane;
        bool forward;
    };
    std::vector<std::vector<Edge>> adj(nodes);
    for (int l = 0; l < n; ++l) {
        adj[head[l]].push_back({tail[l], l, true});
        adj[tail[l]].push_back({head[l], l, false});
    }
    auto along = [&](const NearPoint& p) {
        const eng::Lane& lane = lanes[p.lane];
        return lane.distances[p.index] + p.t * (lane.distances[p.index + 1] - lane.distances[p.index]);
    };
    const float sd = along(s), gd = along(g);
    std::vector<float> cost(nodes, std::numeric_limits<float>::max());
    std::vector<Edge> via(nodes, {-1, -1, true});
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto seed = [&](int node, float c) {
        if (c < cost[node]) cost[node] = c, open.push({c, node});
    };
    seed(head[s.lane], sd);
    seed(tail[s.lane], lanes[s.lane].length - sd);
    while (!open.empty()) {
        auto [c, node] = open.top();
        open.pop();
        if (c > cost[node]) continue;
        for (const Edge& e : adj[node])
            if (c + lanes[e.lane].length < cost[e.to]) {
                cost[e.to] = c + lanes[e.lane].length;
                via[e.to] = {node, e.lane, e.forward};
                open.push({cost[e.to], e.to});
            }
    }
    const float viaHead = cost[head[g.lane]] + gd, viaTail = cost[tail[g.lane]] + lanes[g.lane].length - gd;
    const float direct = s.lane == g.lane ? std::fabs(sd - gd) : std::numeric_limits<float>::max();
    if (std::min({viaHead, viaTail, direct}) == std::numeric_limits<float>::max()) return r;
    // Points of a lane between two distances along it, in the order travelled.
    auto stretch = [&](int l, float d0, float d1) {
        const eng::Lane& lane = lanes[l];
        std::vector<eng::Vec3> out;
        for (size_t i = 0; i < lane.points.size(); ++i)
            if (lane.distances[i] > std::min(d0, d1) && lane.distances[i] < std::max(d0, d1))
                out.push_back(lane.points[i]);
        if (d0 > d1) std::reverse(out.begin(), out.end());
        return out;
    };
    r.points = {from, at(s)};
    auto add = [&](const std::vector<eng::Vec3>& pts) { r.points.insert(r.points.end(), pts.begin(), pts.end()); };
    if (direct <= std::min(viaHead, viaTail)) {
        add(stretch(s.lane, sd, gd));
    } else {
        const int end = viaHead <= viaTail ? head[g.lane] : tail[g.lane];
        std::vector<Edge> edges;  // back from the goal's lane to the start's
        int node = end;
        while (via[node].lane >= 0) {
            edges.push_back(via[node]);
            node = via[node].to;
        }
        std::reverse(edges.begin(), edges.end());
        // Out of the start lane at the end the way leaves from.
        add(stretch(s.lane, sd, node == head[s.lane] ? 0.0f : lanes[s.lane].length));
        for (const Edge& e : edges) {
            const float len = lanes[e.lane].length;
            std::vector<eng::Vec3> pts = stretch(e.lane, e.forward ? -1.0f : len + 1, e.forward ? len + 1 : -1.0f);
            add(pts);
        }
        add(stretch(g.lane, end == head[g.lane] ? -1.0f : lanes[g.lane].length + 1, gd));
    }
    r.points.push_back(at(g));
    r.points.push_back(to);
    r.alongRoads = true;
    return r;
}

eng::Vec3 WaypointRoute::Aim(eng::Vec3 at, float ahead) const {
    if (points.size() < 2) return points.empty() ? at : points.back();
    // The nearest point of the way, then `ahead` metres on along it.
    size_t seg = 0;
    float t = 0, best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float u = Along(points[i], points[i + 1], at);
        const float d = Flat(eng::Lerp(points[i], points[i + 1], u), at);
        if (d < best) best = d, seg = i, t = u;
    }
    eng::Vec3 p = eng::Lerp(points[seg], points[seg + 1], t);
    float left = ahead;
    for (size_t i = seg; i + 1 < points.size(); ++i) {
        const eng::Vec3 end = points[i + 1];
        const float d = Flat(p, end);
        if (d >= left) return eng::Lerp(p, end, left / std::max(d, 1e-6f));
        left -= d;
        p = end;
    }
    return points.back();
}

float WaypointRoute::Offset(eng::Vec3 at) const {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i)
        best = std::min(best, Flat(eng::Lerp(points[i], points[i + 1], Along(points[i], points[i + 1], at)), at));
    return points.size() == 1 ? Flat(points[0], at) : best;
}

// ---- the screen ----

eng::Camera* MapScreen::Camera() const {
    eng::Object* o = mapCamera.Get();
    return o ? o->GetComponent<eng::Camera>() : nullptr;
}

void MapScreen::Awake() {
    if (!mc) mc = GetWorld().FindComponent<MenuController>();
}

void MapScreen::Start() {
    // The square the map shows: the world's box, a margin round it.
    if (WorldBounds* b = GetWorld().FindComponent<WorldBounds>(true)) {
        mapCenter = {b->center.x, 0, b->center.z};
        mapSide = std::max(b->size.x, b->size.z) * 1.04f;
    }
    if (auto* traffic = GetWorld().FindComponent<eng::TrafficManager>(true)) lanes = traffic->lanes;
    target = eng::Texture::RenderTarget(resolution, resolution);
    if (auto* cam = Camera()) {
        cam->orthographic = true;
        cam->orthographicSize = mapSide / 2;
        cam->farClip = 900;
        cam->targetTexture = target;
        cam->SetEnabled(false);  // draws only while the screen is open
    }
    if (eng::Object* cam = mapCamera.Get())
        cam->SetPositionAndRotation(mapCenter + eng::Vec3{0, 400, 0}, eng::Quat::Euler(90, 0, 0));
    if (eng::Object* view = mapView.Get())
        if (auto* tv = view->GetComponent<eng::TextureView>()) tv->SetTexture(target);
    // The waypoint on the minimap: a disc over the roofs on the icons' layer.
    eng::Object* disc = GetWorld().CreateObject("WaypointDisc");
    disc->layer = mapLayer;
    disc->SetLocalScale({26, 0.2f, 26});
    auto* r = disc->AddComponent<eng::MeshRenderer>();
    r->mesh = eng::LoadResource<eng::Mesh>("Primitives/Cylinder");
    r->SetMaterial(eng::LoadResource<eng::Material>("World/WaypointMark"));
    r->castShadows = r->receiveShadows = false;
    disc->SetActive(false);
    waypointDisc = disc;
    MakeMarkers();
    if (eng::Object* s = screen.Get()) s->SetActive(false);
    ShowWaypoint();
}

eng::Vec2 MapScreen::ToMap(eng::Vec3 world) const {
    return {(world.x - mapCenter.x) / mapSide + 0.5f, 0.5f - (world.z - mapCenter.z) / mapSide};
}

eng::Vec3 MapScreen::ToWorld(eng::Vec2 map) const {
    return {mapCenter.x + (map.x - 0.5f) * mapSide, 0, mapCenter.z + (0.5f - map.y) * mapSide};
}

void MapScreen::PlaceOnMap(eng::Object& o, eng::Vec3 world) const {
    eng::Object* view = mapView.Get();
    if (!view) return;
    auto* w = view->GetComponent<eng::Widget>();
    const eng::Vec2 m = ToMap(world);
    // The markers hang from the picture's middle; the picture is laid out at its own size.
    o.SetLocalPosition({(m.x - 0.5f) * w->size.x, (0.5f - m.y) * w->size.y, 0});
}

void MapScreen::Marker(const std::string& name, eng::Vec3 at, float size, const std::string& caption) {
    eng::Object* parent = markersParent.Get();
    if (!parent) return;
    eng::Object* m = GetWorld().CreateObject(name, parent);
    auto* s = m->AddComponent<eng::Sprite>();
    s->size = {size, size};
    s->texture = eng::LoadResource<eng::Texture>("UI/ButtonRound");
    s->color = {1, 1, 1, 0.35f};  // a ring of light round the map's own icon: the click target
    s->raycastTarget = true;      // the hit reaches the map's button, which takes the marker under it
    PlaceOnMap(*m, at);
    if (caption.empty()) return;
    eng::Object* text = GetWorld().CreateObject("Caption", m);
    auto* l = text->AddComponent<eng::Label>();
    l->raycastTarget = false;
    l->size = {180, 26};
    l->fontSize = 17;
    l->text = Localized(caption);
    l->color = eng::Color::White();
    // Neighbours' captions take turns above and below their rings, so that two shops a street
    // apart do not write over each other.
    const float side = captions++ % 2 == 0 ? -1.0f : 1.0f;
    text->SetLocalPosition({0, side * (size / 2 + 12), 0});
}

void MapScreen::MakeMarkers() {
    // The same things the minimap marks, each a click target carrying the thing's name.
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get())
        for (auto& m : markers->Children())
            for (const char* kind : {"TimeTrial", "Parkour", "StreetShow", "DriftExtreme", "SpeedCamera"})
                if (m->name.rfind(kind, 0) == 0) Marker(m->name, m->Position(), 30, "");
    for (eng::Object* shop : GetWorld().FindObjectsWithTag("ShopTrigger"))
        Marker(shop->name, shop->Position(), 38, shop->name == "CarShop" ? "CAR SHOP" : "TUNING SHOP");
    if (eng::Object* gate = GetWorld().Find("RaceEntrance")) Marker("RaceEntrance", gate->Position(), 38, "RACE");
    if (eng::Object* gate = GetWorld().Find("StreetRaceEntrance"))
        Marker("StreetRaceEntrance", gate->Position(), 38, "STREET RACE");
}

void MapScreen::OpenMap() {
    if (open) return;
    MenuController* m = mc.Get();
    // Not over another menu, nor before the car is on the road.
    if (!m || m->paused || !m->vehicleController || eng::Time::TimeScale() == 0) return;
    open = true;
    savedTimeScale = eng::Time::TimeScale();
    m->vehicleController->SetEnabled(false);
    eng::Time::SetTimeScale(0);
    if (eng::Object* hud = m->gamePlayParent.Get()) hud->SetActive(false);
    if (auto* cam = Camera()) cam->SetEnabled(true);
    Redraw();
    if (eng::Object* s = screen.Get()) s->SetActive(true);
    if (eng::Object* car = TheManager::rig.carObject.Get())
        if (eng::Object* marker = carMarker.Get()) {
            PlaceOnMap(*marker, car->Position());
            marker->SetLocalEulerAngles({0, 0, 90 - car->EulerAngles().y});
        }
    ShowWaypoint();
    // Opened on the car: the scroll view settles on it, then lets go (UiCenterMap).
    if (eng::ScrollView* panel = m->mapPanel.Get()) {
        panel->centerOnChild = true;
        panel->StopMomentum();
        // The car's spot to the viewport's middle; the panel's own limits then keep the map in view.
        if (eng::Object* content = panel->content.Get(); content && carMarker) {
            const eng::Vec3 spot = carMarker->LocalPosition();
            // Within the panel's limits at once, so the map does not spring back as it opens.
            auto* viewport = panel->GetObject().GetComponent<eng::Widget>();
            auto* inner = content->GetComponent<eng::Widget>();
            auto limit = [](float c, float v) { return std::max(0.0f, (c - v) / 2); };
            const float lx = viewport && inner ? limit(inner->size.x, viewport->size.x) : 0;
            const float ly = viewport && inner ? limit(inner->size.y, viewport->size.y) : 0;
            content->SetLocalPosition(
                {std::clamp(-spot.x, -lx, lx), std::clamp(-spot.y, -ly, ly), content->LocalPosition().z});
        }
        m->StartUiCenterMap();
    }
}

void MapScreen::CloseMap() {
    if (!open) return;
    open = false;
    MenuController* m = mc.Get();
    if (eng::Object* s = screen.Get()) s->SetActive(false);
    if (auto* cam = Camera()) cam->SetEnabled(false);
    if (m) {
        if (eng::Object* hud = m->gamePlayParent.Get()) hud->SetActive(true);
        if (m->vehicleController) m->vehicleController->SetEnabled(true);
    }
    eng::Time::SetTimeScale(savedTimeScale);
}

void MapScreen::ToggleMap() {
    if (open)
        CloseMap();
    else
        OpenMap();
}

void MapScreen::OnClick() {
    eng::Object* view = mapView.Get();
    if (!open || !view) return;
    auto& ui = eng::UISystem::Ensure(GetWorld());
    const eng::Vec2 p = ui.LastPointerScreen();
    // A click on a marker's ring takes the marker itself: of overlapping rings, the nearest middle.
    eng::Object* picked = nullptr;
    float nearest = std::numeric_limits<float>::max();
    if (eng::Object* markers = markersParent.Get())
        for (auto& m : markers->Children())
            if (auto* w = m->GetComponent<eng::Widget>(); w && m->ActiveSelf() && w->ContainsScreenPoint(p)) {
                const eng::Vec2 c = w->ScreenCenter();
                const float d = std::hypot(c.x - p.x, c.y - p.y);
                if (d < nearest) nearest = d, picked = m.get();
            }
    if (picked) {
        SetWaypointToMarker(picked->name);
        return;
    }
    const eng::UIRect r = view->GetComponent<eng::Widget>()->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return;
    SetWaypointAt(ToWorld({(p.x - r.x) / r.width, (p.y - r.y) / r.height}));
}

void MapScreen::SetWaypointAt(eng::Vec3 world) {
    hasWaypoint = true;
    waypoint = {world.x, 0, world.z};
    waypointMarker.clear();
    routeAge = 1e9f;  // plan at once
    PlanRoute();
    ShowWaypoint();
}

void MapScreen::SetWaypointToMarker(std::string name) {
    eng::Object* found = nullptr;
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get()) found = markers->FindChild(name);
    if (!found) found = GetWorld().Find(name);
    if (!found) return;
    SetWaypointAt(found->Position());
    waypointMarker = name;
}

void MapScreen::ClearWaypoint() {
    hasWaypoint = false;
    waypointMarker.clear();
    route = {};
    ShowWaypoint();
}

void MapScreen::PlanRoute() {
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!hasWaypoint || !car) return;
    eng::Vec3 heading = car->Forward();
    heading.y = 0;
    route = WaypointRoute::Find(lanes.get(), car->Position(), heading, waypoint);
    routeAlongRoads = route.alongRoads;
    routeAge = 0;
    DrawRoute();
}

void MapScreen::DrawRoute() {
    Redraw();
    // The way as thin bars on the icons' layer, from the car on: the minimap shows it.
    size_t used = 0;
    for (size_t i = 0; i + 1 < route.points.size(); ++i) {
        const eng::Vec3 a = route.points[i], b = route.points[i + 1];
        const float len = Flat(a, b);
        if (len < 0.5f) continue;
        if (used == routeSegments.size()) {
            eng::Object* seg = GetWorld().CreateObject("WaypointWay");
            seg->layer = mapLayer;
            auto* r = seg->AddComponent<eng::MeshRenderer>();
            r->mesh = eng::LoadResource<eng::Mesh>("Primitives/Cube");
            r->SetMaterial(eng::LoadResource<eng::Material>("World/WaypointMark"));
            r->castShadows = r->receiveShadows = false;
            routeSegments.push_back(seg);
        }
        eng::Object& seg = *routeSegments[used++].Get();
        seg.SetActive(true);
        const float yaw = std::atan2(b.x - a.x, b.z - a.z) * eng::Rad2Deg;
        seg.SetPositionAndRotation({(a.x + b.x) / 2, 89, (a.z + b.z) / 2}, eng::Quat::Euler(0, yaw, 0));
        seg.SetLocalScale({5, 0.2f, len + 5});
    }
    for (size_t i = used; i < routeSegments.size(); ++i)
        if (eng::Object* o = routeSegments[i].Get()) o->SetActive(false);
}

void MapScreen::Redraw() {
    drawsLeft = 2;
    if (auto* cam = Camera()) cam->holdPicture = false;
}

void MapScreen::ShowWaypoint() {
    Redraw();
    if (eng::Object* p = pin.Get()) {
        p->SetActive(hasWaypoint);
        if (hasWaypoint) PlaceOnMap(*p, waypoint);
    }
    if (eng::Object* d = waypointDisc.Get()) {
        d->SetActive(hasWaypoint);
        d->SetPosition({waypoint.x, 91, waypoint.z});
    }
    if (eng::Object* b = clearButton.Get()) b->SetActive(hasWaypoint);
    if (eng::Object* a = hudArrow.Get()) a->SetActive(hasWaypoint);
    if (!hasWaypoint) DrawRoute();
}

void MapScreen::LateUpdate() {
    if (open) {
        if (drawsLeft > 0)
            --drawsLeft;
        else if (auto* cam = Camera())
            cam->holdPicture = true;
        return;
    }
    if (!hasWaypoint) return;
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!car) return;
    const eng::Vec3 at = car->Position();
    if (Flat(at, waypoint) < arrivalRadius) {
        ++arrivals;
        ClearWaypoint();
        return;
    }
    // Planned again now and then, and at once when the car has left the way.
    routeAge += GetWorld().Clock().deltaTime;
    if (routeAge > 1.5f || route.Offset(at) > 25) PlanRoute();
    eng::Vec3 heading = car->Forward();
    heading.y = 0;
    const eng::Vec3 aim = route.Aim(at, aimAhead) - at;
    arrowAngle = SignedAngle(heading, {aim.x, 0, aim.z});
    // The arrow's picture points right: upright means straight on.
    if (eng::Object* a = hudPointer.Get()) a->SetLocalEulerAngles({0, 0, 90 - arrowAngle});
    if (eng::Object* d = hudDistance.Get())
        if (auto* l = d->GetComponent<eng::Label>()) {
            const float m = mc ? mc->mileMultiplier : 1.0f;
            const float km = Flat(at, waypoint) / 1000 * m;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.1f %s", km, Localized(m == 1 ? "KM" : "MI").c_str());
            if (l->text != buf) l->SetText(buf);
        }
}

CARSHOP_COMPONENT(MapScreen) {
    t.Field("mc", &MapScreen::mc)
        .Field("mapCamera", &MapScreen::mapCamera)
        .Field("screen", &MapScreen::screen)
        .Field("mapView", &MapScreen::mapView)
        .Field("markersParent", &MapScreen::markersParent)
        .Field("carMarker", &MapScreen::carMarker)
        .Field("pin", &MapScreen::pin)
        .Field("clearButton", &MapScreen::clearButton)
        .Field("hudArrow", &MapScreen::hudArrow)
        .Field("hudPointer", &MapScreen::hudPointer)
        .Field("hudDistance", &MapScreen::hudDistance)
        .Field("arrivalRadius", &MapScreen::arrivalRadius)
        .Field("aimAhead", &MapScreen::aimAhead)
        .Field("resolution", &MapScreen::resolution)
        .Field("mapLayer", &MapScreen::mapLayer)
        .Field("open", &MapScreen::open)
        .Field("hasWaypoint", &MapScreen::hasWaypoint)
        .Field("waypoint", &MapScreen::waypoint)
        .Field("waypointMarker", &MapScreen::waypointMarker)
        .Field("routeAlongRoads", &MapScreen::routeAlongRoads)
        .Field("arrivals", &MapScreen::arrivals)
        .Field("arrowAngle", &MapScreen::arrowAngle)
        .Method("OpenMap", &MapScreen::OpenMap)
        .Method("CloseMap", &MapScreen::CloseMap)
        .Method("ToggleMap", &MapScreen::ToggleMap)
        .Method("ClearWaypoint", &MapScreen::ClearWaypoint)
        .Method("SetWaypointToMarker", &MapScreen::SetWaypointToMarker)
        .Method("OnClick", &MapScreen::OnClick);
}
