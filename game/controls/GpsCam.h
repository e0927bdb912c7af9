#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class Camera;
class Material;
}  // namespace eng

// The minimap camera: follows its target and lights the minimap picture while it runs.
class GpsCam : public eng::Component {
   public:
    std::shared_ptr<eng::Material> MiniMapMaterial;
    eng::Color MiniMapOffColor = eng::Color::Black();
    eng::Color MiniMapOnColor{0.5f, 0.5f, 0.5f, 1};
    eng::Ref<eng::Object> transform;  // the object it moves; empty: its own
    eng::Ref<eng::Object> mapTarget;
    eng::Ref<eng::Camera> camera;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// The rear-view mirror camera: the same pattern, moving its own object.
class MirrorCam : public eng::Component {
   public:
    std::shared_ptr<eng::Material> RearViewMaterial;
    eng::Color RearViewOffColor = eng::Color::Black();
    eng::Color RearViewOnColor{0.5f, 0.5f, 0.5f, 1};
    eng::Ref<eng::Camera> camera;
    eng::Ref<eng::Object> mirrorTarget;
    int lastFrameRenders = 0;  // the mirror drew its last picture this many times on being switched off

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
