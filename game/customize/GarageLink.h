#pragma once

namespace eng {
class Component;
}
class CustomizationHost;

// The customisation screen of the open scene, for a control of it; stops the control's operation
// when there is none.
CustomizationHost& LinkedCustomization(const eng::Component& control);
