#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

// The car's light groups; each object is the parent of that group's lens flares.
class LensFlaresArray : public eng::Component {
   public:
    eng::Ref<eng::Object> brakelights;
    eng::Ref<eng::Object> headlights;
    eng::Ref<eng::Object> reverselights;
    eng::Ref<eng::Object> indicators;
    eng::Ref<eng::Object> backlights;
};
