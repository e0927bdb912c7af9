#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Light;
class Camera;
class Label;
}  // namespace eng

// The drive scene until the open world exists: the current car built for play on a test
// ground, the saved settings applied, and the way back to the garage.
class FreeroamPreview : public eng::Component {
public:
    eng::Ref<eng::Object> carPosition;
    eng::Ref<eng::Light> sun;
    eng::Ref<eng::Camera> sceneCamera;  // shown until the car's own camera rig takes over
    eng::Ref<eng::Label> infoLabel;

    void Start() override;
    void BackToGarage();
};
