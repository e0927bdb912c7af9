#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// While the map list is shown: shrinks the tiles by their distance from the middle of the
// screen and makes the largest one the centred map, which decides the choose button and arrows.
class MapParentSizeSetter : public eng::Component {
   public:
    // The strip is measured in units of half the reference screen height, so that its spacing
    // (1.35) and its shrink curve read the same at any virtual resolution.
    static constexpr float stripUnit = 360;

    // Work values of the last pass: the tile looked at, the largest scale, its tile.
    int i = 0;
    float p = 0;
    int n = 0;

    // The tile scale for a distance from the middle in strip units: 1 within 0.25, 1/1.8 far out.
    static float ScaleAt(float distance);

    void Update() override;
};
