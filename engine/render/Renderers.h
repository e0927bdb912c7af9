#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

// Draws a mesh with its materials (one per sub-mesh; a single mesh uses the first).
class MeshRenderer : public DrawnComponent {
   public:
    MeshRenderer() : DrawnComponent(DrawnKind::Mesh) { frameCalls = false; }
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn merged with its neighbours of the same material every frame, even while it moves:
    // for the many small parts of traffic cars.
    bool mergeWhileMoving = false;

    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(std::shared_ptr<Material> m) {
        if (materials.empty())
            materials.push_back(std::move(m));
        else
            materials.front() = std::move(m);
    }
};

// Geometry that changes with play and matters only to the picture (skid marks): the backend asks
// each enabled one to bring its meshes up to date at the start of a drawn frame, so that a
// headless run, which draws nothing, never builds them.
class DrawnGeometry : public Component {
   public:
    virtual void PrepareForDrawing() = 0;
    static void PrepareAll(const World& world);

    ~DrawnGeometry() override;
    void OnEnable() override;
    void OnDisable() override;
};

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

class Camera : public DrawnComponent {
   public:
    Camera() : DrawnComponent(DrawnKind::Camera) {}
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.2f, 0.25f, 0.3f, 1};
    std::shared_ptr<Texture> targetTexture;  // null: the screen
    float depth = 0;                         // cameras draw in ascending depth
    int cullingMask = -1;                    // layers drawn (bit per layer)
    Vec2 viewportPosition{0, 0};
    Vec2 viewportSize{1, 1};
    // A render-texture camera that keeps its last picture this frame instead of drawing: it stays
    // in the frame's cameras, so what it sees is gathered alike whether it draws or not.
    bool holdPicture = false;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    // Found again only after a camera is made, enabled, disabled or destroyed (or the one found
    // loses its tag or gains a target texture): a tag given to another camera later counts from
    // the next of those.
    static Camera* Main();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Full-screen effects a camera carries; the backend applies them in this order.
class BlurEffect : public Component {
   public:
    float blurSize = 3;
    int iterations = 2;
};
class AmbientOcclusionEffect : public Component {
   public:
    float intensity = 1;
    float radius = 0.3f;
};

enum class LightType { Directional, Point, Spot };
enum class ShadowKind { None, Hard, Soft };

class Light : public DrawnComponent {
   public:
    Light() : DrawnComponent(DrawnKind::Light) {}
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    ShadowKind shadows = ShadowKind::None;
    float shadowStrength = 0.8f;
};

// Casts its material down its forward axis onto what lies below: blob shadows, LED under-glow.
class Projector : public DrawnComponent {
   public:
    Projector() : DrawnComponent(DrawnKind::Projector) {}
    std::shared_ptr<Material> material;
    bool orthographic = true;
    float orthographicSize = 2;
    float aspectRatio = 1;
    float nearClip = 0.1f;
    float farClip = 5;
    float fieldOfView = 30;
};

// A glow drawn where a light is seen; brightness 0 shows nothing.
class LensFlare : public DrawnComponent {
   public:
    LensFlare() : DrawnComponent(DrawnKind::Flare) {}
    float brightness = 1;
    Color color = Color::White();
    float fadeSpeed = 3;
    float size = 1;
};

// The hour of the day drives the sun, the sky colour and the ambient light.
class Sky : public Component {
   public:
    float hour = 12;  // 0 to under 24
    bool advanceTime = false;
    float dayLengthMinutes = 24;  // real minutes for a whole day when advancing
    float sunriseHour = 6.5f;
    float sunsetHour = 19.5f;
    Ref<Light> sun;  // turned, tinted and dimmed by the hour

    bool IsDay() const { return hour >= sunriseHour && hour < sunsetHour; }
    void SetHour(float h);
    void Update() override;
    // `turn`: turn the sun even by less than a visible step (an hour set, not advanced).
    void UpdateSun(bool turn = true);
    Color SkyColor() const;
    Color AmbientColor() const;
    // 1 at sunrise and sunset, 0 from an hour and a half either side: the warm horizon.
    float Twilight() const;
    static Sky* Current();
    // The sky the world is drawn with: the first in its trees, none if that one is disabled.
    // Looked up again only after a sky is made, enabled, disabled or destroyed.
    static Sky* Drawn(const World& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

   private:
    float sunElevation = -1;  // as last turned
};

}  // namespace eng
