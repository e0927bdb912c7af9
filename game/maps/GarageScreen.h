#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainGarageManager;

// The root of a garage screen kept in a template of its own. A template is read before the scene
// it goes into, so its controls cannot name the scene's controller; they call it through here
// instead: {"target": "@.", "call": "GarageScreen.Call", "arg": "SelectMap"}.
class GarageScreen : public eng::Component {
public:
    // The garage controller; when the scene does not set it, the scene's one controller.
    eng::Ref<MainGarageManager> mgm;

    // Runs one operation of the controller by name (a slider's value is not passed on: the
    // controller reads its sliders itself).
    void Call(std::string operation);

    MainGarageManager& Controller();
};
