#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class Object;
}

// The garage's map list as its tiles see it: the tiles live in a template, so they look for
// whoever implements this in the open scene.
class MapListHost {
   public:
    virtual ~MapListHost() = default;
    // The tiles, left to right; empty until the list is first opened.
    virtual const std::vector<eng::Ref<eng::Object>>& MapTiles() const = 0;
    virtual int CentredMap() const = 0;
    // The tile in the middle of the screen is the chosen one: the choose button and arrows follow.
    virtual void CentreMap(int tile) = 0;
    // Asks to unlock the centred map at its price.
    virtual void AskUnlock(int price) = 0;
};
