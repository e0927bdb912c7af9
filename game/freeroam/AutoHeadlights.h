#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderers.h"

class DrivePause;

// Switches the car's headlights on when night falls and off when day breaks. Only the change of
// day and night switches them: a player who turns them on or off in the pause menu keeps that
// until the next dusk or dawn.
class AutoHeadlights : public eng::Component {
   public:
    eng::Ref<DrivePause> drivePause;
    eng::Ref<eng::Sky> sky;

    void Update() override;

   private:
    int lastNight = -1;  // -1 before the first frame: the drive starts lit as its hour wants
};
