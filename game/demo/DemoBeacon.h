#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderers.h"

// The demo stage's beacon: `delay` seconds of game time after the scene starts it switches its lamp
// on, notes that in the save ("DemoBeaconLit"), then pulses the lamp's light every `pulseSeconds`.
class DemoBeacon : public eng::Component {
   public:
    float delay = 1.0f;
    float pulseSeconds = 0.5f;
    eng::Ref<eng::Object> lamp;
    eng::Ref<eng::Light> glow;
    int pulses = 0;

    void Start() override;

   private:
    eng::Routine LightUp();
};
