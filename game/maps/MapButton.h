#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainGarageManager;

// The click on a map tile: only the centred tile answers, by asking to unlock its map.
class MapButton : public eng::Component {
   public:
    eng::Ref<MainGarageManager> mgm;

    // Sent by the tile's button.
    void OnClick();
};
