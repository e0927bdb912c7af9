#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

// A camera that keeps looking at its target.
class StaticCam : public eng::Component {
   public:
    bool TrackTarget = true;
    eng::Ref<eng::Object> target;
    void LateUpdate() override;
};

// The aerial camera circling its target.
class ArielCam : public eng::Component {
   public:
    eng::Vec3 Offset{};
    float InitialAngle = 0;
    float OrbitSpeed = 10;  // degrees per second
    eng::Ref<eng::Object> Target;
    eng::Ref<eng::Object> _transform;  // the object it moves; empty: its own
    float orbitAngle = 0;

    void Start() override;
    void LateUpdate() override;
};
