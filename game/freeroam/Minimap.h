#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Texture;
}

// The HUD's map: a camera high over the car looking straight down draws the world around it into
// a texture the map widget shows; north up or the car's heading up, the player's choice, saved.
class Minimap : public eng::Component {
   public:
    eng::Ref<eng::Object> mapView;      // the TextureView the map is drawn into
    eng::Ref<eng::Object> playerArrow;  // the car's arrow at the map's middle
    eng::Ref<eng::Object> modeLabel;    // "N" while north is up
    float height = 220;                 // metres over the car
    float span = 300;                   // metres of world across the map
    int resolution = 256;
    bool headingUp = false;

    void Start() override;
    void LateUpdate() override;
    void ToggleHeadingUp();

   private:
    std::shared_ptr<eng::Texture> target;
};
