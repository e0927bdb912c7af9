#pragma once
#include "engine/core/Component.h"

// The market's close button: the scene that opened the market closes it its own way.
class CloseMarketButton : public eng::Component {
   public:
    void OnClick();
};
