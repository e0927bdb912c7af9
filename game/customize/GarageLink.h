#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainGarageManager;

// The customisation controls live in a template, which cannot name the scene's garage
// controller: a control's `mgm` left empty by the data is the open garage's controller.
MainGarageManager& LinkedGarage(eng::Ref<MainGarageManager>& mgm, const eng::Component& control);
