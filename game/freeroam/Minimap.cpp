#include "game/freeroam/Minimap.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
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
}

void Minimap::LateUpdate() {
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!car) return;
    const float yaw = car->EulerAngles().y;
    // Looking straight down: the map's top is north, or the way the car faces.
    GetObject().SetPositionAndRotation(car->Position() + eng::Vec3{0, height, 0},
                                       eng::Quat::Euler(90, headingUp ? yaw : 0.0f, 0));
    // The arrow's picture points east; on the map it points the way the car faces.
    if (eng::Object* arrow = playerArrow.Get())
        arrow->SetLocalRotation(eng::Quat::Euler(0, 0, headingUp ? 90.0f : 90.0f - yaw));
}

void Minimap::ToggleHeadingUp() {
    headingUp = !headingUp;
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
        .Method("ToggleHeadingUp", &Minimap::ToggleHeadingUp);
}
