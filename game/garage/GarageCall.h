#pragma once
#include <string>

#include "engine/core/Component.h"

// Lets a control inside a template (which cannot name scene objects) call an operation of the
// open garage's controller or of one of its screens.
class GarageCall : public eng::Component {
   public:
    std::string method;
    void Call();
};
