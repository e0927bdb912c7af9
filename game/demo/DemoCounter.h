#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

// The demo's button: each click (or the space key) counts one more turn in the save (`storeKey`),
// shows the count and turns the platter a quarter round with the tween service. The count survives a restart,
// so the platter starts where the last run left it.
class DemoCounter : public eng::Component {
   public:
    std::string storeKey = "DemoClicks";
    eng::Ref<eng::Label> countLabel;
    eng::Ref<eng::Label> hintLabel;
    eng::Ref<eng::Object> platter;
    float turnSeconds = 0.6f;
    std::string turnEasing = "easeInOutCubic";
    // Quarter turns that reached their end, for the hint and the save ("DemoTurnsDone").
    int turnsDone = 0;

    void Start() override;
    void Update() override;
    void Increment();
    // Bound to the end of the title's fade-in.
    void TitleShown();

   private:
    void ShowCount(int clicks);
    float startYaw = 0;
};
