#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The click on a map tile: only the centred tile answers, by asking to unlock its map.
class MapButton : public eng::Component {
   public:
    // Sent by the tile's button.
    void OnClick();
};
