#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// An arrow of the item selector: steps the shown vinyl or rim up or down the list.
class PartSelector : public eng::Component {
   public:
    bool arrayUp = false;
    bool arrayDown = false;

    void OnClick();
};
