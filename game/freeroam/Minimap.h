#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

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
    int mapLayer = 12;  // the layer of the map's own icons: drawn by the map camera only
    int icons = 0;      // how many things the map marks
    // The map is drawn again only every few frames, or sooner when the car has moved or turned
    // enough to show: a second pass over the scene every frame costs more than the map is worth.
    int drawEvery = 3;
    float redrawDistance = 4;  // metres
    float redrawTurn = 6;      // degrees, heading up
    int drawn = 0;             // frames the map was drawn in

    void Start() override;
    void LateUpdate() override;
    void ToggleHeadingUp();

   private:
    std::shared_ptr<eng::Texture> target;
    int sinceDrawn = 0;
    eng::Vec3 drawnAt{};
    float drawnYaw = 0;
    bool everDrawn = false;
    void PlaceIcons();
    void Icon(eng::Object& parent, eng::Vec3 at, const std::string& material, float size);
};
