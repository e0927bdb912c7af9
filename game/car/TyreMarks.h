#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SkidMarks.h"

namespace eng {
class VehicleWheel;
}

// A player car's wheel marking the road while it slides (sideways past its grip, spinning or
// locked), and its tyre smoke thickening with the slide. Beside the wheel's VehicleWheel.
class TyreMarks : public eng::Component {
   public:
    eng::Ref<eng::VehicleWheel> wheel;  // empty: the one on this object
    float width = 0.24f;                // the tyre's, in metres
    float markFrom = 0.12f;             // the wheel's skid amount (0..1) that starts a mark
    float smokeRate = 28;               // puffs a second at a full skid

    const eng::SkidTrail& Trail() const { return trail; }

    void LateUpdate() override;
    void OnDisable() override;

   private:
    eng::SkidTrail trail;
};
