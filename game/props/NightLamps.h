#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

// Lights the lamps under its object by night and puts them out by day: for lamps made after the
// scene's start (the hills, made when the car first comes near), which the scene's own switch
// of its night objects does not know. A lamp is each object under it tagged "no".
class NightLamps : public eng::Component {
   public:
    void Start() override;
    void Update() override;
    // Whether the lamps are lit now.
    bool Lit() const { return lit == 1; }

   private:
    std::vector<eng::Ref<eng::Object>> lamps;
    int lit = -1;
};
