#pragma once
#include "engine/core/Component.h"

namespace eng {

class Object;

// Fades a whole branch: its alpha multiplies the alpha of everything below it, nested panels
// multiply. A branch under a panel whose alpha is 0 is neither drawn nor hit, so a hidden menu
// left active takes no clicks.
class Panel : public Component {
   public:
    float alpha = 1;
    void SetAlpha(float a) { alpha = a; }
};

// The product of the panel alphas on the object and above it (1 without panels).
float PanelAlpha(const Object& object);
// PanelAlpha times the alpha of the object's own widget colour: how opaque it is drawn.
float EffectiveAlpha(const Object& object);

}  // namespace eng
