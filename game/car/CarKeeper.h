#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

// Anchors on the full car template that the build, the cameras and the garage reach for.
class CarKeeper : public eng::Component {
   public:
    eng::Ref<eng::Object> hoodCameraTransform;
    eng::Ref<eng::Object> insideCameraTransform;
    eng::Ref<eng::Object> wheelTransforms;  // the wheel models, hidden in the hood and inside views
    eng::Ref<eng::Object> shadowProjector;
    eng::Ref<eng::Object> ledProjector;  // made at run time from the shadow projector
    float skidAudioPitch = 1;
    bool updateEnginePitch = false;
    std::vector<float> enginePitch;       // maximum engine-sound pitch per engine level
    eng::Ref<eng::Object> rearLensPivot;  // made at run time
    eng::Ref<eng::Object> headLensPivot;
};
