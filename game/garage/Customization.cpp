// Customisation screen: the paint, vinyl and metal lists and their editors, the LED and window
// tint editors. Every editor previews on the shared car materials and buys through the shared
// confirmation (CustomizationPurchase.cpp); the back step puts the saved look back.
#include "game/garage/Customization.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Rounding.h"
#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPaint.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/customize/SliderPercentage.h"
#include "game/garage/CameraRotateAround.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Showroom.h"
#include "game/garage/Wheels.h"
#include "game/host/AdvertisingSystem.h"

using namespace GarageUi;

using eng::Vec3;
namespace {
// Short form of GarageUi::Keep for the tween targets below. It fills the axes that have no number
// of their own, as x and z do in {K, -200, K}.
constexpr float K = GarageUi::Keep;
using MaterialSlot = std::shared_ptr<eng::Material>*;

// Checks two things: that a slot was given, and that the shared pointer in it holds a material.
// Slots are addresses of the shared pointers, so an editor reads whatever material is there when
// it opens.
eng::Material& MaterialOf(MaterialSlot slot) {
    return eng::Need(eng::Need(slot, "shared car material"), "shared car material loaded");
}
}  // namespace

// ---------------------------------------------------------------- the three lists

void Customization::OpenPaintList(std::vector<ObjRef>& buttons, const ObjRef& row, const ObjRef& panel,
                                  CustomizationMenu menu) {
    // The common way into the paint, vinyl and metal lists. The visual row slides down out of the
    // way while the chosen row slides up, and the menu value set at the end tells BackFromVisual
    // which row to take down again.
    currentTuningType = TuningType::Visual;
    for (auto& b : allVisualButtons) Hide(b);
    for (auto& b : buttons) Show(b);
    garage->TweenCamera(-140, -4.5f, 0.2f, 0, 5);
    // Put 200 below its place first, so the slide up looks the same wherever the row was left.
    row->SetLocalPosition({0, -200, 0});
    MoveTo(row, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    Show(panel);
    garage->currentCustomizationMenu = menu;
}

void Customization::OpenPaint() {
    OpenPaintList(allPaintButtons, paintButtonsPivot, paintButtonsParent, CustomizationMenu::PaintMain);
}
void Customization::OpenVinyls() {
    OpenPaintList(allVinylButtons, vinylButtonsPivot, vinylButtonsParent, CustomizationMenu::VinylsMain);
}
void Customization::OpenMetal() {
    OpenPaintList(allMetalButtons, metalButtonsPivot, metalButtonsParent, CustomizationMenu::MetalMain);
}

// ---------------------------------------------------------------- shared editor steps

void Customization::ShowCustomizationPanel() {
    // The label is optional, the panel is not. The text comes from currentCustomizationName, so
    // the name has to be set before this is called.
    if (customizationNameLabel) SetText(customizationNameLabel, currentCustomizationName);
    Show(customizationPanel);
}

// Stores the number and writes the label together, so the price shown and the price kept for the
// purchase cannot drift apart.
void Customization::SetCustomizationCost(int price) {
    garage->currentCustomizationPrice = price;
    SetText(customizationCostLabel, eng::FormatN0(price));
}

// Opens the editor for a body part under the given name and price. With offerAtOnce false, the
// install button and cost are left as they are, and the caller brings them up later, the cost
// through ShowCost.
void Customization::OpenPartEditor(const std::string& name, int price, bool offerAtOnce) {
    currentTuningType = TuningType::Parts;
    if (offerAtOnce) {
        Show(installButton);
        Show(customizationCostParent);
    }
    for (auto& b : allVisualButtons) Hide(b);
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.5f, "easeInOutCubic", true);
    currentCustomizationName = name;
    // The default caption; an editor that wants another word has to set it after this call.
    SetText(installTextLabel, "INSTALL");
    SetCustomizationCost(price);
    ShowCustomizationPanel();
}

// Brings the visual row back and takes the offer away. It does not change
// currentCustomizationMenu, so the caller must set the level it returns to. Pass withSelector when
// StartPartSelector was used.
void Customization::ClosePartEditor(bool withSelector) {
    if (withSelector) Hide(selectorDotsParent);
    MoveTo(visualButtonsPivot, {K, 0, K}, 0.5f, "easeInOutCubic", true);
    for (auto& b : allVisualButtons) Show(b);
    Hide(installButton);
    Hide(customizationCostParent);
}

void Customization::StartPartSelector(int count, int current) {
    Show(selectorDotsParent);
    MakeSelectorDots(count);
    currentArrayNumber = current;
    // Moves the whole strip of dots so that the current one sits at the fixed mark: entry 3 with a
    // spacing of 20 puts the strip at 60.
    partSelectorDots->SetLocalPosition({0, float(currentArrayNumber * dotDistance), 0});
    // Comes last, once the dots and the current index are in place.
    DisableSelectorArrow();
}

void Customization::ShowCost() { Show(customizationCostParent); }

void Customization::SetInstallCaption(const std::string& text) { SetCaption(installButton, text); }

void Customization::SetSoftnessSlider(float savedSoftness) {
    // Quietly: the slider's own change calls would paint the car before the editor has set up
    // its paint applier; the editor sets the applier's softness itself.
    eng::Need(softnessSlider->GetComponent<eng::Slider>(), "Slider on the softness slider")
        .SetValueWithoutNotify((savedSoftness - 0.75f) * 4);
}

// ---------------------------------------------------------------- paint editors

struct Customization::PaintEditor {
    // One row of fixed data per paint editor. The Open...Paint methods fill it by position, so
    // adding or moving a field means changing each of them.
    const char* name;
    MaterialSlot material;  // null: the full body (body, hood, roof and spoiler)
    // Added to the current car's ID to form the saved key, so every car keeps its own softness for
    // each part.
    const char* softnessKey;
    float rx, ry, px, py, pz;
    // Goes through TheManager::paintPrice before it is shown or charged.
    int basePrice;
};

// Opens any of the paint editors from its row of data. It readies the shared TuningColorSetter
// with target, colour and softness, then shows the picker and the offer. Install button, cost and
// softness slider appear at once here, while the metal editors hold them back until a finish is
// chosen.
void Customization::OpenPaintEditor(const PaintEditor& e) {
    TuningColorSetter& tcs = *tuningColorSetter;
    for (auto& b : allPaintButtons) Hide(b);
    // The call takes the numbers in another order than the struct lists them: the full body's 5,
    // -140, 1, 0.2, -4 arrive as -140, -4, 0.2, 1, 5.
    garage->TweenCamera(e.ry, e.pz, e.py, e.px, e.rx);
    if (e.material) {
        // paintingType decides how a colour is applied. The full body sets no materialToSet, so
        // that field may still hold the part from an earlier editor and means nothing in this
        // mode.
        tcs.paintingType = "singlePart";
        tcs.materialToSet = *e.material;
        // Starting from the colour the part has now keeps the car's look unchanged until the
        // player picks another.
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
    // Placed after colorToSet and softness are set, so the picker's handles are positioned for
    // this part and not for the one edited before.
    tcs.SetThumpPositions();
    Show(installButton);
    SetText(installTextLabel, "PAINT");
    garage->currentCustomizationMenu = CustomizationMenu::Paint;
    SetCustomizationCost(TheManager::paintPrice(e.basePrice));
    currentCustomizationName = e.name;
    ShowCustomizationPanel();
}

void Customization::OpenFullPaint() {
    OpenPaintEditor({"FULL BODY PAINT", nullptr, "CurrentBodySoftness", 5, -140, 1, 0.2f, -4, 1000});
}
void Customization::OpenRimPaint() {
    OpenPaintEditor({"RIMS PAINT", &TheManager::materials.rimMat, "CurrentRimSoftness", 5, -120, 1, 0.2f, -4, 1000});
}
void Customization::OpenCaliperPaint() {
    OpenPaintEditor(
        {"CALIPER PAINT", &TheManager::materials.caliperMat, "CurrentCaliperSoftness", 5, -100, 0.8f, 0.2f, -4.5f, 50});
}
void Customization::OpenHoodPaint() {
    OpenPaintEditor(
        {"HOOD PAINT", &TheManager::materials.hoodMat, "CurrentHoodSoftness", 5, -155, 0.6f, 0.45f, -4, 100});
}
void Customization::OpenRoofPaint() {
    OpenPaintEditor({"ROOF PAINT", &TheManager::materials.roofMat, "CurrentRoofSoftness", 5, -140, 0, 1, -2.5f, 100});
}
void Customization::OpenSpoilerPaint() {
    OpenPaintEditor(
        {"SPOILER PAINT", &TheManager::materials.spoilerMat, "CurrentSpoilerSoftness", 5, -20, 0, 0.5f, -4.5f, 100});
}

// ---------------------------------------------------------------- metal editors

struct Customization::MetalEditor {
    // Also filled by position, with the same order of camera numbers as PaintEditor.
    const char* name;
    MaterialSlot material;  // null: the full body
    // "Rim" gives the keys ending in "CurrentRimSoftness" and "CurrentRimMetallic". The softness
    // key is the one the paint editor uses, so paint and metal on a part share one saved softness.
    const char* part;       // "Body", "Rim", ...: the softness and metallic keys
    float rx, ry, px, py, pz;
    // A base figure, multiplied by the chosen finish in MetallicChosen before paintPrice is
    // applied.
    int metalPrice;
};

// Opens the finish choice for a part or the full body. No price or install button is shown yet,
// because the price depends on the finish: MetallicChosen works it out from currentMetalPrice and
// then reveals them.
void Customization::OpenMetalEditor(const MetalEditor& e) {
    TuningColorSetter& tcs = *tuningColorSetter;
    for (auto& b : allMetalButtons) Hide(b);
    garage->TweenCamera(e.ry, e.pz, e.py, e.px, e.rx);
    MoveTo(metalButtonsPivot, {K, -200, K}, 0.5f, "easeInOutCubic", true);
    if (e.material) tcs.materialToSet = *e.material;
    const std::string c = TheManager::car.currentCarID;
    const float savedSoftness = Prefs::GetFloat(c + "Current" + e.part + "Softness");
    SetSoftnessSlider(savedSoftness);
    // The metallic modes mirror "singlePart" and "fullBody" of the paint editors; a null material
    // again stands for the whole body.
    tcs.paintingType = e.material ? "metallicSingle" : "metallicFull";
    tcs.softness = savedSoftness;
    // Starts from the saved finish, where a paint editor starts from 0. The badge below depends on
    // this value, so it has to be read first.
    tcs.metallic = Prefs::GetFloat(c + "Current" + e.part + "Metallic");
    Show(metalSelectorParent);
    currentMetalPrice = e.metalPrice;
    garage->currentCustomizationMenu = CustomizationMenu::Metal;
    // The badge tells of a finish the part has; a part without one shows none.
    if (tcs.metallic > 0)
        Show(paintedSprite);
    else
        Hide(paintedSprite);
    SetText(installTextLabel, "PLATE");
    currentCustomizationName = e.name;
    ShowCustomizationPanel();
}

void Customization::OpenFullMetal() {
    OpenMetalEditor({"FULL BODY METAL", nullptr, "Body", 5, -140, 0.7f, 0.2f, -4, 100});
}
void Customization::OpenRimMetal() {
    OpenMetalEditor({"RIMS METAL", &TheManager::materials.rimMat, "Rim", 5, -120, 0.6f, 0.2f, -4, 30});
}
void Customization::OpenHoodMetal() {
    OpenMetalEditor({"HOOD METAL", &TheManager::materials.hoodMat, "Hood", 5, -155, 0.6f, 0.45f, -3.7f, 20});
}
void Customization::OpenRoofMetal() {
    OpenMetalEditor({"ROOF METAL", &TheManager::materials.roofMat, "Roof", 5, -140, 0, 0.9f, -3, 20});
}
void Customization::OpenSpoilerMetal() {
    OpenMetalEditor({"SPOILER METAL", &TheManager::materials.spoilerMat, "Spoiler", 5, -20, 0, 0.5f, -4, 7});
}
void Customization::OpenCaliperMetal() {
    OpenMetalEditor({"CALIPER METAL", &TheManager::materials.caliperMat, "Caliper", 5, -100, 0.7f, 0.2f, -4, 5});
}

// ---------------------------------------------------------------- LEDs and window tint

void Customization::OpenLeds() {
    // Sets up the picker on the shared LED material. Install button and cost stay out of sight
    // until ColorPicked, so looking at the current glow offers nothing to buy.
    currentTuningType = TuningType::Visual;
    for (auto& b : allVisualButtons) Hide(b);
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    garage->currentCustomizationMenu = CustomizationMenu::Leds;
    garage->TweenCamera(-130, -4, 0.2f, 1.1f, 5);

    TuningColorSetter& tcs = *tuningColorSetter;
    tcs.paintingType = "carLed";
    tcs.materialToSet = TheManager::materials.carLedMat;
    tcs.colorToSet = MaterialOf(&TheManager::materials.carLedMat).color();
    Show(colorSetterParent);
    tcs.SetThumpPositions();
    SetCustomizationCost(TheManager::paintPrice(2000));

    // The under-glow shows while it is chosen, with the car's shadow dimmed beneath it.
    eng::Object& led = *garage->carKeeper->ledProjector;
    // Switched on for the preview even if the car has no glow yet; BackFromLightEditor calls
    // UpdateCarLeds to settle it again on the way out.
    led.SetActive(true);
    eng::Object& shadowObject = *garage->carKeeper->shadowProjector;
    auto& shadow = eng::Need(shadowObject.GetComponent<eng::Projector>(), "Projector on the shadow projector");
    // The shadow is sized from the glow, at 70% of it, so a glow of 2 gets a shadow of 1.4 and
    // still shows around its edge.
    shadow.orthographicSize =
        eng::Need(led.GetComponent<eng::Projector>(), "Projector on the LED projector").orthographicSize * 0.7f;
    eng::Need(shadow.material, "material on " + shadowObject.Path()).SetFloat("_Alpha", 0.5f);

    currentCustomizationName = "LEDS";
    SetText(installTextLabel, "INSTALL");
    ShowCustomizationPanel();
}

void Customization::OpenWindowTint() {
    currentTuningType = TuningType::Visual;
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    garage->currentCustomizationMenu = CustomizationMenu::WindowTint;
    garage->TweenCamera(-130, -4, 0.5f, 0.6f, 9);

    // The picker starts from the saved window colour, not from whatever editor was open before:
    // touching only the opacity must not tint the glass another colour.
    TuningColorSetter& tcs = *tuningColorSetter;
    tcs.paintingType = "windows";
    const eng::Color saved = Prefs::GetColor(TheManager::car.currentCarID + "CurrentWindowColor");
    // Colour and opacity are handled apart: the picker gets the colour with alpha 1, and the saved
    // alpha goes to transparency and the tint slider.
    tcs.colorToSet = {saved.r, saved.g, saved.b, 1};
    const float alpha = saved.a;
    // The slider runs 1.1 times the alpha, so an alpha of 0.5 sits at 0.55 and the full slider
    // means about 0.91: the glass never becomes fully opaque from it. Set without notifying, as
    // the applier's own transparency is given on the next line.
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

struct Customization::VinylEditor {
    const char* name;
    // Points at the family's list in Customization, which is filled on first opening and reused
    // after that.
    std::vector<std::shared_ptr<eng::Texture>>* textures;
    const char* folder;
    // Compared with the car's current vinyl type to tell whether the vinyl it wears belongs to
    // this list.
    const char* family;
    int basePrice;
};

// Opens one vinyl family as a strip of textures. Either the selector starts at the vinyl the car
// wears, or, for another family, the first texture is put on as a preview.
void Customization::OpenVinylEditor(const VinylEditor& e) {
    for (auto& b : allVinylButtons) Show(b);
    MoveTo(vinylButtonsPivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    garage->currentCustomizationMenu = CustomizationMenu::Vinyls;
    garage->TweenCamera(-130, -5, 0.2f, 1.1f, 9);

    if (e.textures->empty()) *e.textures = eng::LoadAllResources<eng::Texture>(e.folder);
    // An empty folder stops here with a clear message, before index 0 is used on the list below.
    if (e.textures->empty()) eng::ThrowMissing(std::string("no vinyl textures in ") + e.folder);
    currentShowingTextures = *e.textures;

    currentTextureSelectingType = TextureSelectingType::Vinyls;
    TuningColorSetter& tcs = *tuningColorSetter;
    tcs.transparency = 1;
    tcs.paintingType = "vinyl";
    tcs.colorToSet = eng::Color::White();
    Show(colorSetterParent);
    tcs.SetThumpPositions();
    SetCustomizationCost(TheManager::paintPrice(e.basePrice));

    // -1000 matches no position in the list and so means that no texture here is the one on the
    // car. It stays that way unless the search below finds the worn vinyl.
    currentArrayNumberToRemember = -1000;
    // A saved vinyl this family no longer has starts the list at its first texture.
    currentArrayNumber = 0;
    MakeSelectorDots(int(currentShowingTextures.size()));
    // For the worn family both indexes move to the matching name: a vinyl fourth in the list makes
    // both 3. It is already on the car, so no preview is called for and the colour picker stays
    // open.
    if (TheManager::car.currentVinylType == e.family) {
        for (size_t i = 0; i < currentShowingTextures.size(); ++i)
            if (currentShowingTextures[i]->Name() == TheManager::car.currentVinylID)
                currentArrayNumber = currentArrayNumberToRemember = int(i);
    } else {
        currentArrayNumber = 0;
        UpdateShowingTexture();
        // Takes back the earlier Show: with another family's vinyl the picker is not offered on
        // opening.
        Hide(colorSetterParent);
    }
    Show(selectorDotsParent);
    // Has to follow the search, since the strip's offset comes from the index found there.
    partSelectorDots->SetLocalPosition({0, float(currentArrayNumber * dotDistance), 0});

    currentCustomizationName = e.name;
    ShowCustomizationPanel();
    SetText(installTextLabel, "PAINT");
    DisableSelectorArrow();
}

void Customization::OpenPlainVinyls() {
    OpenVinylEditor({"PLAIN VINYLS", &plainVinyls, "Vinyls/Plain", "Plain", 2000});
}
void Customization::OpenColorfulVinyls() {
    OpenVinylEditor({"COLORFUL VINYLS", &colorfulVinyls, "Vinyls/Colorful", "Colorful", 2500});
}
void Customization::OpenCamouflageVinyls() {
    OpenVinylEditor({"CAMOUFLAGE VINYLS", &camouflageVinyls, "Vinyls/Camouflage", "Camouflage", 2500});
}

// The part of going back that is the same for the editors: panel away, normal view back, selector
// dots gone.
void Customization::LeaveEditorsForBack() {
    AdvertisingSystem::ADShowTable();
    Hide(customizationPanel);
    Show(normalCustomizationParent);
    // The objects are destroyed before the list is emptied, while it can still name them; clearing
    // it keeps references to dead dots from reaching the next selector.
    for (auto& dot : selectorDots) garage->DestroyIfThere(dot);
    selectorDots.clear();
    garage->showroom->SetActiveAllButtons(true);
    // Ends any drag and its drift, so the camera's move home is not overwritten by the orbit.
    garage->cameraRotateAround->reset = true;
}
// One press climbs one level, for example from the paint editor to the paint row, from there to
// the main visual row, and then to the garage.
void Customization::BackFromVisual() {
    Hide(paintedSprite);
    // Copied once because the handlers below change the field. The tests all work on the level
    // that was open when back was pressed.
    const CustomizationMenu sub = garage->currentCustomizationMenu;
    if (sub == CustomizationMenu::Main) BackFromVisualMain();
    if (sub == CustomizationMenu::PaintMain || sub == CustomizationMenu::VinylsMain ||
        sub == CustomizationMenu::MetalMain)
        BackFromEditorRow(sub);
    if (sub == CustomizationMenu::Paint) BackFromPaintEditor();
    if (sub == CustomizationMenu::Vinyls) BackFromVinylEditor();
    if (sub == CustomizationMenu::Metal) BackFromMetalEditor();
    if (sub == CustomizationMenu::Leds || sub == CustomizationMenu::WindowTint)
        BackFromLightEditor(sub == CustomizationMenu::WindowTint);
    if (sub == CustomizationMenu::Rims) garage->wheels->BackFromRimEditor();
    if (sub == CustomizationMenu::TuningStance) garage->wheels->BackFromStanceEditor();
}
// Leaves customisation for the garage: it undoes what OpenVisual hid and showed and sends the
// camera centre back from the height of 1 that OpenVisual gave it.
void Customization::BackFromVisualMain() {
    garage->ChangeTitle("GARAGE");
    Show(garage->performanceDashboardParent);
    garage->currentMenu = GarageMenu::Garage;
    garage->TweenCamera(-140, garage->cameraStartZ, 0, 0, 5);
    Hide(garage->visualParent);
    Show(garage->selectCarParent);
    Show(garage->topLeftButtonsParent);
    Hide(garage->backButtonObject);
    RotateTo(garage->cameraCenter, {K, -145, 0}, 1);
    MoveTo(garage->cameraCenter, {-0.818f, 1.25f, 0.5f}, 1);
}
void Customization::BackFromEditorRow(CustomizationMenu row) {
    for (auto& b : allVisualButtons) Show(b);
    for (auto& b : allPaintButtons) Hide(b);
    // Metal is what remains when the row is neither paint nor vinyls, so callers must pass one of
    // those three menus.
    const ObjRef& pivot = row == CustomizationMenu::PaintMain    ? paintButtonsPivot
                          : row == CustomizationMenu::VinylsMain ? vinylButtonsPivot
                                                                 : metalButtonsPivot;
    MoveTo(pivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    MoveTo(visualButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    garage->currentCustomizationMenu = CustomizationMenu::Main;
}
void Customization::BackFromPaintEditor() {
    for (auto& b : allPaintButtons) Show(b);
    MoveTo(paintButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    // Returns to the paint row, not to the main one, so the next back press goes through
    // BackFromEditorRow.
    garage->currentCustomizationMenu = CustomizationMenu::PaintMain;
    Hide(colorSetterParent);
    Hide(installButton);
    Hide(customizationCostParent);
    Hide(softnessSlider);
    CarPaint::SetPartColors();  // drops the unsaved preview
    garage->CameraHomeMove();
}
void Customization::BackFromVinylEditor() {
    for (auto& b : allPaintButtons) Show(b);
    MoveTo(vinylButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    garage->currentCustomizationMenu = CustomizationMenu::VinylsMain;
    // The strip is just hidden here; the dots themselves are destroyed in LeaveEditorsForBack.
    Hide(selectorDotsParent);
    Hide(colorSetterParent);
    Hide(installButton);
    Hide(customizationCostParent);
    // A texture tried on but not bought is on the shared materials, so the car has to be repainted
    // before the camera moves away.
    CarPaint::SetPartColors();
    garage->CameraHomeMove();
}
void Customization::BackFromMetalEditor() {
    for (size_t i = 0; i < allPaintButtons.size(); ++i) Show(eng::At(allMetalButtons, long(i)));
    // Starts the row from below again, so it slides in from -200 even if its earlier slide was cut
    // short.
    metalButtonsPivot->SetLocalPosition({0, -200, 0});
    MoveTo(metalButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    garage->currentCustomizationMenu = CustomizationMenu::MetalMain;
    Hide(selectorDotsParent);
    Hide(colorSetterParent);
    Hide(installButton);
    Hide(customizationCostParent);
    Hide(metalSelectorParent);
    Hide(softnessSlider);
    // Takes off an unbought finish or softness, which had been previewed on the same shared
    // materials as paint.
    CarPaint::SetPartColors();
    garage->CameraHomeMove();
}
// Ends both the LED and the tint editor. These open straight from the main visual row, so going
// back returns to Main with no row in between.
void Customization::BackFromLightEditor(bool tint) {
    for (auto& b : allVisualButtons) Show(b);
    MoveTo(visualButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    garage->currentCustomizationMenu = CustomizationMenu::Main;
    Hide(selectorDotsParent);
    Hide(colorSetterParent);
    Hide(installButton);
    Hide(customizationCostParent);
    if (tint) {
        Hide(tintSlider);
        CarPaint::SetPartColors();
    } else {
        // The LED preview lives in the under-glow projector as well as in a colour, so it is the
        // showroom that restores it and not SetPartColors.
        garage->showroom->UpdateCarLeds();
    }
    garage->CameraHomeMove();
}
void Customization::OpenVisual() {
    AdvertisingSystem::ADShowNative();
    garage->ChangeTitle("CUSTOMIZE");
    Hide(garage->performanceDashboardParent);
    // Makes the car on show the current one before an editor can open, because the editors build
    // their saved keys from currentCarID and would otherwise edit another car's values.
    garage->MakeShownCarCurrent();
    garage->currentMenu = GarageMenu::Visual;
    garage->currentCustomizationMenu = CustomizationMenu::Main;
    MoveTo(garage->cameraCenter, {K, 1, K}, 1);
    FadeIn(garage->visualParent);
    Hide(garage->selectCarParent);
    Hide(garage->topLeftButtonsParent);
    Show(garage->backButtonObject);
    SetCaption(installButton, "PAINT");
}

// Brings up the offer once the player has picked a colour. The LED, tint and vinyl editors open
// without an install button, and this is what makes their choice buyable.
void Customization::ColorPicked() {
    Show(installButton);
    Hide(installedSprite);
    Show(customizationCostParent);
}

// A changed finish is no longer the one the car has, so the badge goes and the offer comes up.
void Customization::FinishTouched() {
    Hide(paintedSprite);
    Show(installButton);
    Show(customizationCostParent);
}

// Completes what OpenMetalEditor began. For rims, with a base of 30, a multiplier of 2 gives
// paintPrice(60). OpenMetalEditor must have run first, as it sets the base price this uses.
void Customization::MetallicChosen(int priceMultiplier) {
    Show(softnessSlider);
    softnessPercentage->UpdateLabel();
    Show(installButton);
    Hide(paintedSprite);
    // Always worked out from the base and never from the last result, so switching between
    // finishes does not pile up multipliers.
    garage->currentCustomizationPrice = TheManager::paintPrice(currentMetalPrice * priceMultiplier);
    customizationCostLabel->SetText(eng::FormatN0(garage->currentCustomizationPrice));
    Show(customizationCostParent);
}

void Customization::StepSelector(int direction) {
    // SelectorArrow takes no argument, so the direction travels through the garage manager. Zero
    // keeps the last direction and repeats that step.
    if (direction != 0) garage->currentDirection = direction;
    SelectorArrow();
}

CARSHOP_COMPONENT(Customization) {
    // Fields and methods are reached by these strings, so a C++ member can be renamed freely, but
    // a string has to stay as long as something still refers to it.
    t.Field("currentTuningType", &Customization::currentTuningType)
        .Field("currentCustomizationName", &Customization::currentCustomizationName)
        .Field("currentMetalPrice", &Customization::currentMetalPrice)
        .Field("paintButtonsParent", &Customization::paintButtonsParent)
        .Field("vinylButtonsParent", &Customization::vinylButtonsParent)
        .Field("metalButtonsParent", &Customization::metalButtonsParent)
        .Field("installedSprite", &Customization::installedSprite)
        .Field("allVinylButtons", &Customization::allVinylButtons)
        .Field("customizationCostLabel", &Customization::customizationCostLabel)
        .Field("installTextLabel", &Customization::installTextLabel)
        .Field("customizationNameLabel", &Customization::customizationNameLabel)
        .Field("softnessPercentage", &Customization::softnessPercentage)
        .Field("transparencyPercentage", &Customization::transparencyPercentage)
        .Field("tuningColorSetter", &Customization::tuningColorSetter)
        .Field("visualSelectorClip", &Customization::visualSelectorClip)
        .Field("visualPaintClip", &Customization::visualPaintClip)
        .Field("bodyPartsSelectorClip", &Customization::bodyPartsSelectorClip)
        .Field("currentArrayNumber", &Customization::currentArrayNumber)
        .Field("currentArrayNumberToRemember", &Customization::currentArrayNumberToRemember)
        .Field("currentTextureSelectingType", &Customization::currentTextureSelectingType)
        .Field("selectorDot", &Customization::selectorDot)
        .Field("partSelectorDots", &Customization::partSelectorDots)
        .Field("selectorUpArrow", &Customization::selectorUpArrow)
        .Field("selectorDownArrow", &Customization::selectorDownArrow)
        .Method("OpenPaint", &Customization::OpenPaint)
        .Method("OpenVinyls", &Customization::OpenVinyls)
        .Method("OpenMetal", &Customization::OpenMetal)
        .Method("OpenFullPaint", &Customization::OpenFullPaint)
        .Method("OpenRimPaint", &Customization::OpenRimPaint)
        .Method("OpenCaliperPaint", &Customization::OpenCaliperPaint)
        .Method("OpenHoodPaint", &Customization::OpenHoodPaint)
        .Method("OpenRoofPaint", &Customization::OpenRoofPaint)
        .Method("OpenSpoilerPaint", &Customization::OpenSpoilerPaint)
        .Method("OpenFullMetal", &Customization::OpenFullMetal)
        .Method("OpenRimMetal", &Customization::OpenRimMetal)
        .Method("OpenHoodMetal", &Customization::OpenHoodMetal)
        .Method("OpenRoofMetal", &Customization::OpenRoofMetal)
        .Method("OpenSpoilerMetal", &Customization::OpenSpoilerMetal)
        .Method("OpenCaliperMetal", &Customization::OpenCaliperMetal)
        .Method("OpenPlainVinyls", &Customization::OpenPlainVinyls)
        .Method("OpenColorfulVinyls", &Customization::OpenColorfulVinyls)
        .Method("OpenCamouflageVinyls", &Customization::OpenCamouflageVinyls)
        .Method("OpenLeds", &Customization::OpenLeds)
        .Method("OpenWindowTint", &Customization::OpenWindowTint)
        .Method("SelectorArrow", &Customization::SelectorArrow)
        .Method("DisableSelectorArrow", &Customization::DisableSelectorArrow)
        .Method("UpdateShowingTexture", &Customization::UpdateShowingTexture)
        .Method("ConfirmationAskCustomization", &Customization::ConfirmationAskCustomization)
        .Method("BuyCustomizationYes", &Customization::BuyCustomizationYes)
        .Method("ApplyChanges", &Customization::ApplyChanges)
        .Field("customizationPanel", &Customization::customizationPanel)
        .Field("normalCustomizationParent", &Customization::normalCustomizationParent)
        .Field("paintedSprite", &Customization::paintedSprite)
        .Field("colorSetterParent", &Customization::colorSetterParent)
        .Field("customizationCostParent", &Customization::customizationCostParent)
        .Field("softnessSlider", &Customization::softnessSlider)
        .Field("selectorDotsParent", &Customization::selectorDotsParent)
        .Field("metalSelectorParent", &Customization::metalSelectorParent)
        .Field("tintSlider", &Customization::tintSlider)
        .Field("visualButtonsPivot", &Customization::visualButtonsPivot)
        .Field("paintButtonsPivot", &Customization::paintButtonsPivot)
        .Field("vinylButtonsPivot", &Customization::vinylButtonsPivot)
        .Field("metalButtonsPivot", &Customization::metalButtonsPivot)
        .Field("allVisualButtons", &Customization::allVisualButtons)
        .Field("allPaintButtons", &Customization::allPaintButtons)
        .Field("allMetalButtons", &Customization::allMetalButtons)
        .Field("selectorDots", &Customization::selectorDots)
        .Field("installButton", &Customization::installButton)
        .Field("dotDistance", &Customization::dotDistance)
        .Method("OpenVisual", &Customization::OpenVisual);
}
