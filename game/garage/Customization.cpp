// Customisation screen: the paint, vinyl and metal lists and their editors, the LED and window
// tint editors. Every editor previews on the shared car materials and buys through the shared
// confirmation (CustomizationPurchase.cpp); the back step puts the saved look back.
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Slider.h"
#include "game/car/CarKeeper.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"

CARSHOP_COMPONENT(MainGarageManager) {
    t.Field("currentTuningType", &MainGarageManager::currentTuningType)
        .Field("currentCustomizationName", &MainGarageManager::currentCustomizationName)
        .Field("currentMetalPrice", &MainGarageManager::currentMetalPrice)
        .Field("paintButtonsParent", &MainGarageManager::paintButtonsParent)
        .Field("vinylButtonsParent", &MainGarageManager::vinylButtonsParent)
        .Field("metalButtonsParent", &MainGarageManager::metalButtonsParent)
        .Field("installedSprite", &MainGarageManager::installedSprite)
        .Field("allVinylButtons", &MainGarageManager::allVinylButtons)
        .Field("customizationCostLabel", &MainGarageManager::customizationCostLabel)
        .Field("installTextLabel", &MainGarageManager::installTextLabel)
        .Field("customizationNameLabel", &MainGarageManager::customizationNameLabel)
        .Field("softnessPercentage", &MainGarageManager::softnessPercentage)
        .Field("transparencyPercentage", &MainGarageManager::transparencyPercentage)
        .Field("tuningColorSetter", &MainGarageManager::tuningColorSetter)
        .Field("visualSelectorClip", &MainGarageManager::visualSelectorClip)
        .Field("visualPaintClip", &MainGarageManager::visualPaintClip)
        .Field("bodyPartsSelectorClip", &MainGarageManager::bodyPartsSelectorClip)
        .Field("currentArrayNumber", &MainGarageManager::currentArrayNumber)
        .Field("currentArrayNumberToRemember", &MainGarageManager::currentArrayNumberToRemember)
        .Field("currentTextureSelectingType", &MainGarageManager::currentTextureSelectingType)
        .Field("selectorDot", &MainGarageManager::selectorDot)
        .Field("partSelectorDots", &MainGarageManager::partSelectorDots)
        .Field("selectorUpArrow", &MainGarageManager::selectorUpArrow)
        .Field("selectorDownArrow", &MainGarageManager::selectorDownArrow)
        .Method("OpenPaint", &MainGarageManager::OpenPaint)
        .Method("OpenVinyls", &MainGarageManager::OpenVinyls)
        .Method("OpenMetal", &MainGarageManager::OpenMetal)
        .Method("OpenFullPaint", &MainGarageManager::OpenFullPaint)
        .Method("OpenRimPaint", &MainGarageManager::OpenRimPaint)
        .Method("OpenCaliperPaint", &MainGarageManager::OpenCaliperPaint)
        .Method("OpenHoodPaint", &MainGarageManager::OpenHoodPaint)
        .Method("OpenRoofPaint", &MainGarageManager::OpenRoofPaint)
        .Method("OpenSpoilerPaint", &MainGarageManager::OpenSpoilerPaint)
        .Method("OpenFullMetal", &MainGarageManager::OpenFullMetal)
        .Method("OpenRimMetal", &MainGarageManager::OpenRimMetal)
        .Method("OpenHoodMetal", &MainGarageManager::OpenHoodMetal)
        .Method("OpenRoofMetal", &MainGarageManager::OpenRoofMetal)
        .Method("OpenSpoilerMetal", &MainGarageManager::OpenSpoilerMetal)
        .Method("OpenCaliperMetal", &MainGarageManager::OpenCaliperMetal)
        .Method("OpenPlainVinyls", &MainGarageManager::OpenPlainVinyls)
        .Method("OpenColorfulVinyls", &MainGarageManager::OpenColorfulVinyls)
        .Method("OpenCamouflageVinyls", &MainGarageManager::OpenCamouflageVinyls)
        .Method("OpenLeds", &MainGarageManager::OpenLeds)
        .Method("OpenWindowTint", &MainGarageManager::OpenWindowTint)
        .Method("SelectorArrow", &MainGarageManager::SelectorArrow)
        .Method("DisableSelectorArrow", &MainGarageManager::DisableSelectorArrow)
        .Method("UpdateShowingTexture", &MainGarageManager::UpdateShowingTexture)
        .Method("ConfirmationAskCustomization", &MainGarageManager::ConfirmationAskCustomization)
        .Method("BuyCustomizationYes", &MainGarageManager::BuyCustomizationYes)
        .Method("ApplyChanges", &MainGarageManager::ApplyChanges);
}

using eng::Vec3;
namespace {
constexpr float K = MainGarageManager::Keep;
using MaterialSlot = std::shared_ptr<eng::Material>*;

eng::Material& MaterialOf(MaterialSlot slot) {
    return eng::Need(eng::Need(slot, "shared car material"), "shared car material loaded");
}
}  // namespace

// ---------------------------------------------------------------- the three lists

void MainGarageManager::OpenPaintList(std::vector<ObjRef>& buttons, const ObjRef& row, const ObjRef& panel,
                                      const char* menu) {
    currentTuningType = "Visual";
    for (auto& b : allVisualButtons) Hide(b);
    for (auto& b : buttons) Show(b);
    TweenCamera(-140, -4.5f, 0.2f, 0, 5);
    row->SetLocalPosition({0, -200, 0});
    MoveTo(row, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    Show(panel);
    currentCustomizationMenu = menu;
}

void MainGarageManager::OpenPaint() {
    OpenPaintList(allPaintButtons, paintButtonsPivot, paintButtonsParent, "PaintMain");
}
void MainGarageManager::OpenVinyls() {
    OpenPaintList(allVinylButtons, vinylButtonsPivot, vinylButtonsParent, "VinylsMain");
}
void MainGarageManager::OpenMetal() {
    OpenPaintList(allMetalButtons, metalButtonsPivot, metalButtonsParent, "MetalMain");
}

// ---------------------------------------------------------------- shared editor steps

void MainGarageManager::ShowCustomizationPanel() {
    if (customizationNameLabel) SetText(customizationNameLabel, currentCustomizationName);
    Show(customizationPanel);
}

void MainGarageManager::SetCustomizationCost(int price) {
    currentCustomizationPrice = price;
    SetText(customizationCostLabel, eng::FormatN0(price));
}

void MainGarageManager::SetSoftnessSlider(float savedSoftness) {
    // Quietly: the slider's own change calls would paint the car before the editor has set up
    // its paint applier; the editor sets the applier's softness itself.
    eng::Need(softnessSlider->GetComponent<eng::Slider>(), "Slider on the softness slider")
        .SetValueWithoutNotify((savedSoftness - 0.75f) * 4);
}

// ---------------------------------------------------------------- paint editors

struct MainGarageManager::PaintEditor {
    const char* name;
    MaterialSlot material;  // null: the full body (body, hood, roof and spoiler)
    const char* softnessKey;
    float rx, ry, px, py, pz;
    int basePrice;
};

void MainGarageManager::OpenPaintEditor(const PaintEditor& e) {
    TuningColorSetter& tcs = *tuningColorSetter;
    for (auto& b : allPaintButtons) Hide(b);
    TweenCamera(e.ry, e.pz, e.py, e.px, e.rx);
    if (e.material) {
        tcs.paintingType = "singlePart";
        tcs.materialToSet = *e.material;
        tcs.colorToSet = MaterialOf(e.material).color();
    } else {
        tcs.paintingType = "fullBody";
        tcs.colorToSet = MaterialOf(&TheManager::materials.carMainMaterial).color();
    }
    const float saved = Prefs::GetFloat(TheManager::car.currentCarID + e.softnessKey);
    SetSoftnessSlider(saved);
    tcs.softness = saved;
    tcs.metallic = 0;  // paint takes a metal finish off
    MoveTo(paintButtonsPivot, {K, -200, K}, 0.5f, "easeInOutCubic", true);
    Show(colorSetterParent);
    Show(softnessSlider);
    softnessPercentage->UpdateLabel();
    tcs.SetThumpPositions();
    Show(installButton);
    SetText(installTextLabel, "PAINT");
    currentCustomizationMenu = "Paint";
    SetCustomizationCost(TheManager::paintPrice(e.basePrice));
    currentCustomizationName = e.name;
    ShowCustomizationPanel();
}

void MainGarageManager::OpenFullPaint() {
    OpenPaintEditor({"FULL BODY PAINT", nullptr, "CurrentBodySoftness", 5, -140, 1, 0.2f, -4, 1000});
}
void MainGarageManager::OpenRimPaint() {
    OpenPaintEditor({"RIMS PAINT", &TheManager::materials.rimMat, "CurrentRimSoftness", 5, -120, 1, 0.2f, -4, 1000});
}
void MainGarageManager::OpenCaliperPaint() {
    OpenPaintEditor(
        {"CALIPER PAINT", &TheManager::materials.caliperMat, "CurrentCaliperSoftness", 5, -100, 0.8f, 0.2f, -4.5f, 50});
}
void MainGarageManager::OpenHoodPaint() {
    OpenPaintEditor(
        {"HOOD PAINT", &TheManager::materials.hoodMat, "CurrentHoodSoftness", 5, -155, 0.6f, 0.45f, -4, 100});
}
void MainGarageManager::OpenRoofPaint() {
    OpenPaintEditor({"ROOF PAINT", &TheManager::materials.roofMat, "CurrentRoofSoftness", 5, -140, 0, 1, -2.5f, 100});
}
void MainGarageManager::OpenSpoilerPaint() {
    OpenPaintEditor(
        {"SPOILER PAINT", &TheManager::materials.spoilerMat, "CurrentSpoilerSoftness", 5, -20, 0, 0.5f, -4.5f, 100});
}

// ---------------------------------------------------------------- metal editors

struct MainGarageManager::MetalEditor {
    const char* name;
    MaterialSlot material;  // null: the full body
    const char* part;       // "Body", "Rim", ...: the softness and metallic keys
    float rx, ry, px, py, pz;
    int metalPrice;
};

void MainGarageManager::OpenMetalEditor(const MetalEditor& e) {
    TuningColorSetter& tcs = *tuningColorSetter;
    for (auto& b : allMetalButtons) Hide(b);
    TweenCamera(e.ry, e.pz, e.py, e.px, e.rx);
    MoveTo(metalButtonsPivot, {K, -200, K}, 0.5f, "easeInOutCubic", true);
    if (e.material) tcs.materialToSet = *e.material;
    const std::string c = TheManager::car.currentCarID;
    const float savedSoftness = Prefs::GetFloat(c + "Current" + e.part + "Softness");
    SetSoftnessSlider(savedSoftness);
    tcs.paintingType = e.material ? "metallicSingle" : "metallicFull";
    tcs.softness = savedSoftness;
    tcs.metallic = Prefs::GetFloat(c + "Current" + e.part + "Metallic");
    Show(metalSelectorParent);
    currentMetalPrice = e.metalPrice;
    currentCustomizationMenu = "Metal";
    // The badge tells of a finish the part has; a part without one shows none.
    if (tcs.metallic > 0)
        Show(paintedSprite);
    else
        Hide(paintedSprite);
    SetText(installTextLabel, "PLATE");
    currentCustomizationName = e.name;
    ShowCustomizationPanel();
}

void MainGarageManager::OpenFullMetal() {
    OpenMetalEditor({"FULL BODY METAL", nullptr, "Body", 5, -140, 0.7f, 0.2f, -4, 100});
}
void MainGarageManager::OpenRimMetal() {
    OpenMetalEditor({"RIMS METAL", &TheManager::materials.rimMat, "Rim", 5, -120, 0.6f, 0.2f, -4, 30});
}
void MainGarageManager::OpenHoodMetal() {
    OpenMetalEditor({"HOOD METAL", &TheManager::materials.hoodMat, "Hood", 5, -155, 0.6f, 0.45f, -3.7f, 20});
}
void MainGarageManager::OpenRoofMetal() {
    OpenMetalEditor({"ROOF METAL", &TheManager::materials.roofMat, "Roof", 5, -140, 0, 0.9f, -3, 20});
}
void MainGarageManager::OpenSpoilerMetal() {
    OpenMetalEditor({"SPOILER METAL", &TheManager::materials.spoilerMat, "Spoiler", 5, -20, 0, 0.5f, -4, 7});
}
void MainGarageManager::OpenCaliperMetal() {
    OpenMetalEditor({"CALIPER METAL", &TheManager::materials.caliperMat, "Caliper", 5, -100, 0.7f, 0.2f, -4, 5});
}

// ---------------------------------------------------------------- LEDs and window tint

void MainGarageManager::OpenLeds() {
    currentTuningType = "Visual";
    for (auto& b : allVisualButtons) Hide(b);
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    currentCustomizationMenu = "Leds";
    TweenCamera(-130, -4, 0.2f, 1.1f, 5);

    TuningColorSetter& tcs = *tuningColorSetter;
    tcs.paintingType = "carLed";
    tcs.materialToSet = TheManager::materials.carLedMat;
    tcs.colorToSet = MaterialOf(&TheManager::materials.carLedMat).color();
    Show(colorSetterParent);
    tcs.SetThumpPositions();
    SetCustomizationCost(TheManager::paintPrice(2000));

    // The under-glow shows while it is chosen, with the car's shadow dimmed beneath it.
    eng::Object& led = *carKeeper->ledProjector;
    led.SetActive(true);
    eng::Object& shadowObject = *carKeeper->shadowProjector;
    auto& shadow = eng::Need(shadowObject.GetComponent<eng::Projector>(), "Projector on the shadow projector");
    shadow.orthographicSize =
        eng::Need(led.GetComponent<eng::Projector>(), "Projector on the LED projector").orthographicSize * 0.7f;
    eng::Need(shadow.material, "material on " + shadowObject.Path()).SetFloat("_Alpha", 0.5f);

    currentCustomizationName = "LEDS";
    SetText(installTextLabel, "INSTALL");
    ShowCustomizationPanel();
}

void MainGarageManager::OpenWindowTint() {
    currentTuningType = "Visual";
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    currentCustomizationMenu = "WindowTint";
    TweenCamera(-130, -4, 0.5f, 0.6f, 9);

    // The picker starts from the saved window colour, not from whatever editor was open before:
    // touching only the opacity must not tint the glass another colour.
    TuningColorSetter& tcs = *tuningColorSetter;
    tcs.paintingType = "windows";
    const eng::Color saved = Prefs::GetColor(TheManager::car.currentCarID + "CurrentWindowColor");
    tcs.colorToSet = {saved.r, saved.g, saved.b, 1};
    const float alpha = saved.a;
    eng::Need(tintSlider->GetComponent<eng::Slider>(), "Slider on the tint slider").SetValueWithoutNotify(alpha * 1.1f);
    tcs.transparency = alpha;
    Show(colorSetterParent);
    tcs.SetThumpPositions();
    Show(tintSlider);
    transparencyPercentage->UpdateLabel();

    SetCustomizationCost(TheManager::paintPrice(200));
    currentCustomizationName = "WINDOW TINT";
    SetText(installTextLabel, "APPLY");
    ShowCustomizationPanel();
}

// ---------------------------------------------------------------- vinyl editors

struct MainGarageManager::VinylEditor {
    const char* name;
    std::vector<std::shared_ptr<eng::Texture>>* textures;
    const char* folder;
    const char* family;
    int basePrice;
};

void MainGarageManager::OpenVinylEditor(const VinylEditor& e) {
    for (auto& b : allVinylButtons) Show(b);
    MoveTo(vinylButtonsPivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    currentCustomizationMenu = "Vinyls";
    TweenCamera(-130, -5, 0.2f, 1.1f, 9);

    if (e.textures->empty()) *e.textures = eng::LoadAllResources<eng::Texture>(e.folder);
    if (e.textures->empty()) eng::ThrowMissing(std::string("no vinyl textures in ") + e.folder);
    currentShowingTextures = *e.textures;

    currentTextureSelectingType = "Vinyls";
    TuningColorSetter& tcs = *tuningColorSetter;
    tcs.transparency = 1;
    tcs.paintingType = "vinyl";
    tcs.colorToSet = eng::Color::White();
    Show(colorSetterParent);
    tcs.SetThumpPositions();
    SetCustomizationCost(TheManager::paintPrice(e.basePrice));

    currentArrayNumberToRemember = -1000;
    // A saved vinyl this family no longer has starts the list at its first texture.
    currentArrayNumber = 0;
    MakeSelectorDots(int(currentShowingTextures.size()));
    if (TheManager::car.currentVinylType == e.family) {
        for (size_t i = 0; i < currentShowingTextures.size(); ++i)
            if (currentShowingTextures[i]->Name() == TheManager::car.currentVinylID)
                currentArrayNumber = currentArrayNumberToRemember = int(i);
    } else {
        currentArrayNumber = 0;
        UpdateShowingTexture();
        Hide(colorSetterParent);
    }
    Show(selectorDotsParent);
    partSelectorDots->SetLocalPosition({0, float(currentArrayNumber * dotDistance), 0});

    currentCustomizationName = e.name;
    ShowCustomizationPanel();
    SetText(installTextLabel, "PAINT");
    DisableSelectorArrow();
}

void MainGarageManager::OpenPlainVinyls() {
    OpenVinylEditor({"PLAIN VINYLS", &plainVinyls, "Vinyls/Plain", "Plain", 2000});
}
void MainGarageManager::OpenColorfulVinyls() {
    OpenVinylEditor({"COLORFUL VINYLS", &colorfulVinyls, "Vinyls/Colorful", "Colorful", 2500});
}
void MainGarageManager::OpenCamouflageVinyls() {
    OpenVinylEditor({"CAMOUFLAGE VINYLS", &camouflageVinyls, "Vinyls/Camouflage", "Camouflage", 2500});
}
