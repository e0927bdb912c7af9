/*
 * Searches the control's own world anew at each call, keeping no pointer to a screen that may
 * close with its scene.
 */
#include "game/customize/GarageLink.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/customize/CustomizationHost.h"

CustomizationHost& LinkedCustomization(const eng::Component& control) {
    return eng::Need(control.GetWorld().FindComponent<CustomizationHost>(),
                     "customisation screen for " + control.GetObject().Path());
}
