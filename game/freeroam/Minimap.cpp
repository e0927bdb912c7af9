#include "game/freeroam/Minimap.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureView.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

namespace {
constexpr const char* kHeadingUpKey = "MinimapHeadingUp";
}

void Minimap::Start() {
    headingUp = Prefs::GetInt(kHeadingUpKey) == 1;
    target = eng::Texture::RenderTarget(resolution, resolution);
    if (auto* cam = GetObject().GetComponent<eng::Camera>()) {
        cam->orthographic = true;
        cam->orthographicSize = span / 2;
        cam->farClip = height + 200;
        cam->targetTexture = target;
    }
    if (eng::Object* view = mapView.Get())
        if (auto* tv = view->GetComponent<eng::TextureView>()) tv->SetTexture(target);
    if (eng::Object* label = modeLabel.Get()) label->SetActive(!headingUp);
    // The driver's view leaves the map's icons out.
    if (eng::Camera* main = TheManager::rig.mainGamePlayCam.Get()) main->cullingMask &= ~(1 << mapLayer);
    PlaceIcons();
}

void Minimap::Icon(eng::Object& parent, eng::Vec3 at, const std::string& material, float size) {
    eng::Object* icon = GetWorld().CreateObject("Icon", &parent);
    icon->layer = mapLayer;
    // Flat discs high over the ground, under the map camera, over the roofs.
    icon->SetPosition({at.x, 90, at.z});
    icon->SetLocalScale({size, 0.2f, size});
    auto* r = icon->AddComponent<eng::MeshRenderer>();
    r->mesh = eng::LoadResource<eng::Mesh>("Primitives/Cylinder");
    r->SetMaterial(eng::LoadResource<eng::Material>(material));
    r->castShadows = r->receiveShadows = false;
    ++icons;
}

void Minimap::PlaceIcons() {
    eng::Object& parent = *GetWorld().CreateObject("MinimapIcons");
    // Challenge markers by kind, in their own colours.
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get())
        for (auto& m : markers->Children())
            for (const char* kind : {"TimeTrial", "Parkour", "StreetShow", "DriftExtreme", "SpeedCamera"})
                if (m->name.rfind(kind, 0) == 0)
                    Icon(parent, m->Position(), std::string("Events/Materials/Icon") + kind, 30);
    for (eng::Object* shop : GetWorld().FindObjectsWithTag("ShopTrigger"))
        Icon(parent, shop->Position(), shop->name == "CarShop" ? "World/ShopBlue" : "World/ShopOrange", 44);
    for (const char* name : {"RaceEntrance", "StreetRaceEntrance"})
        if (eng::Object* gate = GetWorld().Find(name)) Icon(parent, gate->Position(), "World/LampGlow", 44);
    // Ramps: whatever carries a jump's slope.
    std::vector<eng::Object*> stack;
    for (auto& root : GetWorld().Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        eng::Object* o = stack.back();
        stack.pop_back();
        if (o->FindChild("Wedge") && o->FindChild("StripeL")) {
            Icon(parent, o->Position(), "World/RampStripe", 24);
            continue;
        }
        for (auto& c : o->Children()) stack.push_back(c.get());
    }
}

void Minimap::LateUpdate() {
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!car) return;
    const float yaw = car->EulerAngles().y;
    const eng::Vec3 at = car->Position();
    const float turned = std::fabs(std::remainder(yaw - drawnYaw, 360.0f));
    // Nor while the HUD is away (a menu, the full map): it is drawn afresh when the HUD returns.
    const bool shown = mapView && mapView->ActiveInHierarchy();
    if (!shown) everDrawn = false;
    const bool draw = shown && (!everDrawn || ++sinceDrawn >= drawEvery ||
                                eng::Distance(at, drawnAt) > redrawDistance || (headingUp && turned > redrawTurn));
    // Between drawings the camera holds its picture rather than going off: switching it off and
    // on changed what the frame gathers every other frame, and the moving cars' merged meshes
    // were made at new sizes each time (about 25 MB more held by the driver).
    if (auto* cam = GetObject().GetComponent<eng::Camera>()) {
        if (cam->Enabled() != shown) cam->SetEnabled(shown);
        cam->holdPicture = !draw;
    }
    if (draw) {
        // Looking straight down: the map's top is north, or the way the car faces.
        GetObject().SetPositionAndRotation(at + eng::Vec3{0, height, 0},
                                           eng::Quat::Euler(90, headingUp ? yaw : 0.0f, 0));
        sinceDrawn = 0;
        drawnAt = at;
        drawnYaw = yaw;
        everDrawn = true;
        ++drawn;
    }
    // The arrow's picture points east; on the map it points the way the car faces.
    if (eng::Object* arrow = playerArrow.Get())
        arrow->SetLocalRotation(eng::Quat::Euler(0, 0, headingUp ? 90.0f : 90.0f - yaw));
}

void Minimap::ToggleHeadingUp() {
    headingUp = !headingUp;
    everDrawn = false;  // the new way up at once
    Prefs::SetInt(kHeadingUpKey, headingUp ? 1 : 0);
    if (eng::Object* label = modeLabel.Get()) label->SetActive(!headingUp);
}

CARSHOP_COMPONENT(Minimap) {
    t.Field("mapView", &Minimap::mapView)
        .Field("playerArrow", &Minimap::playerArrow)
        .Field("modeLabel", &Minimap::modeLabel)
        .Field("height", &Minimap::height)
        .Field("span", &Minimap::span)
        .Field("resolution", &Minimap::resolution)
        .Field("headingUp", &Minimap::headingUp)
        .Field("mapLayer", &Minimap::mapLayer)
        .Field("icons", &Minimap::icons)
        .Field("drawEvery", &Minimap::drawEvery)
        .Field("redrawDistance", &Minimap::redrawDistance)
        .Field("redrawTurn", &Minimap::redrawTurn)
        .Field("drawn", &Minimap::drawn)
        .Method("ToggleHeadingUp", &Minimap::ToggleHeadingUp);
}
