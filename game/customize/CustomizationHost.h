#pragma once

// The open customisation screen as its controls see it. The controls live in templates, which
// cannot name the scene's screen, so they look for whoever implements this in the open scene.
class CustomizationHost {
   public:
    virtual ~CustomizationHost() = default;
    // A colour was picked on the picker: the change is offered for sale.
    virtual void ColorPicked() = 0;
    // The gloss or tint slider was touched: the change is offered for sale.
    virtual void FinishTouched() = 0;
    // A metallic finish was applied to the preview; it costs the metal price times the multiplier.
    virtual void MetallicChosen(int priceMultiplier) = 0;
    // One step of the item selector, up (1) or down (-1); 0 keeps the direction of the last step.
    virtual void StepSelector(int direction) = 0;
};
