#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "game/customize/CustomizationHost.h"
#include "game/garage/GarageMenus.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class Label;
class Object;
class Template;
class Texture;
}  // namespace eng
class MainGarageManager;
class SliderPercentage;
class TuningColorSetter;

// What the item selector steps through: textures of the car (vinyls) or parts (rims).
enum class TuningType { Visual, Parts };
CARSHOP_ENUM_NAMES(TuningType, "Visual", "Parts");
// The texture family the selector shows ("" before a vinyl editor opened).
enum class TextureSelectingType { None, Vinyls };
CARSHOP_ENUM_NAMES(TextureSelectingType, "", "Vinyls");

// The customisation screen: paint, metal and vinyl lists and their editors, LEDs and window
// tint, the item selector and the purchase of a change. Its editor panel (install button, price,
// selector) also serves the parts screen's rim and stance editors.
class Customization : public eng::Component, public CustomizationHost {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    // The controls of the editors (CustomizationHost).
    void ColorPicked() override;
    void FinishTouched() override;
    void MetallicChosen(int priceMultiplier) override;
    void StepSelector(int direction) override;

    // ---- lists and editors (Customization.cpp) ----
    void OpenVisual();
    void OpenPaint();
    void OpenVinyls();
    void OpenMetal();
    void OpenFullPaint();
    void OpenRimPaint();
    void OpenCaliperPaint();
    void OpenHoodPaint();
    void OpenRoofPaint();
    void OpenSpoilerPaint();
    void OpenFullMetal();
    void OpenRimMetal();
    void OpenHoodMetal();
    void OpenRoofMetal();
    void OpenSpoilerMetal();
    void OpenCaliperMetal();
    void OpenPlainVinyls();
    void OpenColorfulVinyls();
    void OpenCamouflageVinyls();
    void OpenLeds();
    void OpenWindowTint();
    void ShowCustomizationPanel();
    void SetCustomizationCost(int price);

    // ---- the editor panel lent to the parts screen (Customization.cpp) ----
    // A parts editor opens: the list steps aside; the install button and the price show at once
    // or with the first change.
    void OpenPartEditor(const std::string& name, int price, bool offerAtOnce);
    // And closes: the list comes back, the button and the price go (the selector too if asked).
    void ClosePartEditor(bool withSelector);
    // The part selector over `count` items, the dots placed at `current`.
    void StartPartSelector(int count, int current);
    int SelectedItem() const { return currentArrayNumber; }
    // A change the player could buy is on the car.
    void ShowCost();
    void SetInstallCaption(const std::string& text);

    // ---- item selector (CustomizationSelector.cpp) ----
    void SelectorArrow();
    void DisableSelectorArrow();
    void UpdateShowingTexture();
    void MakeSelectorDots(int count);

    // ---- purchase (CustomizationPurchase.cpp); the price is the garage's currentCustomizationPrice ----
    void ConfirmationAskCustomization();
    void BuyCustomizationYes();
    void ApplyChanges();

    // ---- the back step, one editor at a time (Customization.cpp) ----
    void LeaveEditorsForBack();
    void BackFromVisual();

    TuningType currentTuningType = TuningType::Visual;
    std::string currentCustomizationName;  // the open editor, the key of its purchase
    int currentMetalPrice = 0;
    ObjRef paintButtonsParent, vinylButtonsParent, metalButtonsParent, installedSprite;
    std::vector<ObjRef> allVinylButtons;
    LabelRef customizationCostLabel, installTextLabel;
    LabelRef customizationNameLabel;  // shows currentCustomizationName over the editor
    eng::Ref<SliderPercentage> softnessPercentage, transparencyPercentage;
    eng::Ref<TuningColorSetter> tuningColorSetter;
    std::shared_ptr<eng::AudioClip> visualSelectorClip, visualPaintClip, bodyPartsSelectorClip;
    // Item selector: the vinyl families are loaded on first use and kept for the scene.
    std::vector<std::shared_ptr<eng::Texture>> plainVinyls, colorfulVinyls, camouflageVinyls, currentShowingTextures;
    int currentArrayNumber = 0;
    int currentArrayNumberToRemember = -1000;  // the installed item's index; -1000 when not listed
    TextureSelectingType currentTextureSelectingType = TextureSelectingType::None;
    std::shared_ptr<eng::Template> selectorDot;
    ObjRef partSelectorDots;
    ButtonRef selectorUpArrow, selectorDownArrow;
    // What the back step hides, shows and moves.
    ObjRef customizationPanel, normalCustomizationParent, paintedSprite, colorSetterParent, customizationCostParent,
        softnessSlider, selectorDotsParent, metalSelectorParent, tintSlider;
    ObjRef visualButtonsPivot, paintButtonsPivot, vinylButtonsPivot, metalButtonsPivot;
    std::vector<ObjRef> allVisualButtons, allPaintButtons, allMetalButtons, selectorDots;
    ObjRef installButton;
    int dotDistance = 80;

   private:
    struct PaintEditor;
    struct MetalEditor;
    struct VinylEditor;
    void OpenPaintList(std::vector<ObjRef>& buttons, const ObjRef& row, const ObjRef& panel, CustomizationMenu menu);
    void OpenPaintEditor(const PaintEditor& editor);
    void OpenMetalEditor(const MetalEditor& editor);
    void OpenVinylEditor(const VinylEditor& editor);
    void SetSoftnessSlider(float savedSoftness);
    void PlayInstallClip();
    void PlayOnce(const eng::Ref<eng::AudioSource>& source, const std::shared_ptr<eng::AudioClip>& clip, float volume);
    void MoveSelectorDots(float seconds);
    void BackFromVisualMain();
    void BackFromEditorRow(CustomizationMenu row);
    void BackFromPaintEditor();
    void BackFromVinylEditor();
    void BackFromMetalEditor();
    void BackFromLightEditor(bool tint);
};
