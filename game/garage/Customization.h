#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/car/CarKeeper.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/customize/CustomizationHost.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/CameraRotateAround.h"
#include "game/garage/MainGarageManager.h"

class MainGarageManager;

class Customization : public eng::Component, public CustomizationHost {
   public:
    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    // The controls of the editors (CustomizationHost).
    void ColorPicked() override;
    void FinishTouched() override;
    void MetallicChosen(int priceMultiplier) override;
    void StepSelector(int direction) override;

    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    void OpenVisual();
    // ---- customisation, wheels and stance (Customization*.cpp, WheelsEditor.cpp) ----
    // The lists and the editors of the customisation screen.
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
    // The item selector of the vinyl and rim editors.
    void SelectorArrow();
    void DisableSelectorArrow();
    void UpdateShowingTexture();
    // The purchase of the open editor's change (the price is currentCustomizationPrice).
    void ConfirmationAskCustomization();
    void BuyCustomizationYes();
    void ApplyChanges();
    std::string currentTuningType = "Visual";  // "Visual": textures are browsed; "Parts": rims
    std::string currentCustomizationName;      // the open editor, the key of its purchase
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
    std::string currentTextureSelectingType;
    std::shared_ptr<eng::Template> selectorDot;
    ObjRef partSelectorDots;
    ButtonRef selectorUpArrow, selectorDownArrow;

   private:
    struct PaintEditor;
    struct MetalEditor;
    struct VinylEditor;
    void OpenPaintList(std::vector<ObjRef>& buttons, const ObjRef& row, const ObjRef& panel, CustomizationMenu menu);
    void OpenPaintEditor(const PaintEditor& editor);
    void OpenMetalEditor(const MetalEditor& editor);
    void OpenVinylEditor(const VinylEditor& editor);

   public:
    void ShowCustomizationPanel();
    void SetCustomizationCost(int price);

   private:
    void SetSoftnessSlider(float savedSoftness);
    void PlayInstallClip();
    void PlayOnce(const eng::Ref<eng::AudioSource>& source, const std::shared_ptr<eng::AudioClip>& clip, float volume);

   public:
    void MakeSelectorDots(int count);

   private:
    void MoveSelectorDots(float seconds);

   public:
    // Customisation screen: what the back step hides, shows and moves.
    ObjRef customizationPanel, normalCustomizationParent, paintedSprite, colorSetterParent, customizationCostParent,
        softnessSlider, selectorDotsParent, metalSelectorParent, tintSlider;
    ObjRef visualButtonsPivot, paintButtonsPivot, vinylButtonsPivot, metalButtonsPivot;
    std::vector<ObjRef> allVisualButtons, allPaintButtons, allMetalButtons, selectorDots;
    ObjRef installButton;
    int dotDistance = 80;
    // The back step, one screen at a time.
    void LeaveEditorsForBack();
    void BackFromVisual();

   private:
    void BackFromVisualMain();
    void BackFromEditorRow(CustomizationMenu row);
    void BackFromPaintEditor();
    void BackFromVinylEditor();
    void BackFromMetalEditor();
    void BackFromLightEditor(bool tint);
};
