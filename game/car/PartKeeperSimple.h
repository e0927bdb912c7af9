#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

// Where a car's body parts and wheels hang: on the full template and on the menu's parts model.
class PartKeeperSimple : public eng::Component {
   public:
    eng::Ref<eng::Object> partsParentPosition;
    std::vector<eng::Ref<eng::Object>> wheelPositions;  // front-left, front-right, rear-left, rear-right
    eng::Ref<eng::Object> roofScoopPosition;
};
