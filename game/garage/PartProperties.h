#pragma once
#include <string>

#include "engine/core/Component.h"

// The record on every rim and tyre template: which part it is and what it costs in the garage.
class PartProperties : public eng::Component {
   public:
    std::string partNo;  // the rim ID, or a tyre's size ID
    int price = 0;       // cash price of a rim
    std::string name;
};
