#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace eng {

class AudioClip;
class Material;

// What a wheel feels and sounds like on the collider of this object: asphalt needs none (the
// controller's defaults), grass, sand and dirt carry one.
class GroundSurface : public Component {
   public:
    std::string surfaceName = "Asphalt";
    float grip = 1;                          // multiplies the tyre friction
    float rollingResistance = 0.015f;        // of the load, as a torque at the tyre
    bool offroad = false;                    // off-road sound and dust while driven on
    std::shared_ptr<AudioClip> skidClip;     // null: the controller's skid sound
    std::shared_ptr<Material> dustMaterial;  // null: the controller's default dust

    // The surface of the collider's object; null for plain ground.
    static GroundSurface* Of(const Component* collider);
};

}  // namespace eng
