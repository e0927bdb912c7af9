#pragma once
#include "engine/core/Component.h"

// The root of the market object: it outlives scene changes, so the garage and the road share
// one market and its last pack.
class MarketParent : public eng::Component {
   public:
    void Awake() override;
};
