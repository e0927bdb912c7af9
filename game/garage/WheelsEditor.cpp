// The rim editor (every rim of the game on the car, seven rim sizes) and the stance editor
// (camber and ride height, live). Both buy through the customisation purchase.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenService.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarTemplates.h"
#include "game/car/LensFlares.h"
#include "game/car/LensFlaresArray.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageCar.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/MapList.h"
#include "game/garage/PartProperties.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"
#include "game/garage/Wheels.h"
#include "game/host/AdvertisingSystem.h"
#include "game/host/RewardedAdTimer.h"
#include "game/maps/MapButton.h"
#include "game/maps/MapKeeper.h"
#include "game/maps/MapParentSizeSetter.h"
#include "game/market/ShopManager.h"

using namespace GarageUi;

namespace {
constexpr float K = GarageUi::Keep;
// Rim size steps, smallest rim (highest tyre profile) first.
const char* const kTireSizeIDs[7] = {"070", "060", "050", "040", "030", "020", "010"};
constexpr float kWheelTurn[4] = {0, 180, 0, 180};

PartProperties& PartOf(const std::shared_ptr<eng::Template>& t) {
    eng::Object& root = *t->Root();
    return eng::Need(root.GetComponent<PartProperties>(), "PartProperties on " + root.Path());
}
}  // namespace

std::string Wheels::getTireSizeID(int rimSizeLevel) {
    return rimSizeLevel >= 0 && rimSizeLevel <= 6 ? kTireSizeIDs[rimSizeLevel] : "040";
}

int Wheels::getRimSizeLevel(std::string tireSizeID) {
    for (int level = 0; level < 7; ++level)
        if (tireSizeID == kTireSizeIDs[level]) return level;
    return 3;
}

std::string Wheels::FittedTireSizeID() const {
    const std::string saved = Prefs::GetString(garage->scp->carID + "CurrentTireSizeID");
    return saved.empty() ? garage->scp->stockTireSizeID : saved;
}

// ---------------------------------------------------------------- rim editor

void Wheels::OpenRims() {
    garage->customization->currentTuningType = "Parts";
    Show(garage->customization->installButton);
    Show(garage->customization->customizationCostParent);
    rimEditing = true;
    garage->currentCustomizationMenu = CustomizationMenu::Rims;
    Show(garage->customization->selectorDotsParent);
    Show(rimSizeSetterParent);
    garage->TweenCamera(-130, -4.5f, 0.2f, 0, 5);
    for (auto& b : garage->customization->allVisualButtons) Hide(b);

    InstantiateRims();
    InstantiateTires();

    // The editor starts from the size the car wears: a size bought earlier is a purchase and
    // stays with a new rim unless the player changes it. Leaving without buying puts the saved
    // wheels back.
    StockCarProperties& record = *garage->scp;
    const std::string fitted = FittedTireSizeID();
    SetRimSize(fitted);
    currentRimSizeLevel = getRimSizeLevel(fitted);
    SetRimSizeSlider();
    Show(rimSizeSetterParent);
    SetActiveRimSizeButtons();

    currentShowingArray = showingRims;
    // The browsing copies stand in for the car's own wheels.
    for (auto& t : record.tiresFirst)
        if (t) t->SetActive(false);
    for (auto& r : record.rimsFirst)
        if (r) r->SetActive(false);

    garage->customization->currentArrayNumber = 0;
    garage->customization->MakeSelectorDots(int(currentShowingArray.size()));
    for (size_t i = 0; i < currentShowingArray.size(); ++i)
        if (PartOf(currentShowingArray[i]).partNo == TheManager::car.currentRimID)
            garage->customization->currentArrayNumber = int(i);

    garage->customization->partSelectorDots->SetLocalPosition(
        {0, float(garage->customization->currentArrayNumber * garage->customization->dotDistance), 0});
    garage->customization->currentCustomizationName = "RIMS";
    garage->customization->ShowCustomizationPanel();
    MoveTo(garage->customization->visualButtonsPivot, {K, -200, K}, 0.5f, "easeInOutCubic", true);

    garage->customization->SetCustomizationCost(
        PartOf(eng::At(currentShowingArray, garage->customization->currentArrayNumber)).price);
    garage->customization->DisableSelectorArrow();
    SetText(garage->customization->installTextLabel, "INSTALL");
}

void Wheels::InstantiateRims() {
    if (showingRims.empty()) showingRims = eng::LoadAllResources<eng::Template>("Wheels/Rims");
    if (showingRims.empty()) eng::ThrowMissing("no rim templates in Wheels/Rims");
    PartKeeperSimple& keeper =
        eng::Need(garage->ShownCar().GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the shown car");
    const size_t n = showingRims.size();
    for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR}) copies->assign(n, ObjRef());
    std::vector<ObjRef>* slots[4] = {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR};
    for (size_t i = 0; i < n; ++i) {
        eng::Object& rim = *showingRims[i]->Root();
        const bool installed = PartOf(showingRims[i]).partNo == TheManager::car.currentRimID;
        for (int w = 0; w < 4; ++w) {
            eng::Object& anchor = *eng::At(keeper.wheelPositions, w);
            eng::Object* copy = GetWorld().Instantiate(rim, anchor.Position(), anchor.Rotation(), &anchor);
            copy->SetLocalEulerAngles({0, kWheelTurn[w], 0});
            copy->SetActive(installed);
            (*slots[w])[i] = copy;
        }
    }
}

void Wheels::InstantiateTires() {
    TheManager::car.currentTireType = "Standard";
    tires = eng::LoadAllResources<eng::Template>("Wheels/Tires/Standard");
    if (tires.empty()) eng::ThrowMissing("no tyre templates in Wheels/Tires/Standard");
    PartKeeperSimple& keeper =
        eng::Need(garage->ShownCar().GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the shown car");
    const size_t n = tires.size();
    for (auto* copies : {&tiresFL, &tiresFR, &tiresRL, &tiresRR}) copies->assign(n, ObjRef());
    std::vector<ObjRef>* slots[4] = {&tiresFL, &tiresFR, &tiresRL, &tiresRR};
    tireIDs.assign(n, std::string());
    const std::string fitted = FittedTireSizeID();
    for (size_t i = 0; i < n; ++i) {
        eng::Object& tire = *tires[i]->Root();
        for (int w = 0; w < 4; ++w) {
            eng::Object& anchor = *eng::At(keeper.wheelPositions, w);
            eng::Object* copy = GetWorld().Instantiate(tire, anchor.Position(), anchor.Rotation(), &anchor);
            copy->SetLocalEulerAngles({0, kWheelTurn[w], 0});
            (*slots[w])[i] = copy;
        }
        tireIDs[i] = PartOf(tires[i]).partNo;
        if (tireIDs[i] == fitted) currentTireSizeArrayNumber = int(i);
    }
}

void Wheels::UpdateShowingRim() {
    auto showRim = [&](int index, bool shown) {
        for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR})
            eng::At(*copies, index)->SetActive(shown);
    };
    showRim(garage->customization->currentArrayNumber - garage->currentDirection, false);
    showRim(garage->customization->currentArrayNumber, true);
}

// ---------------------------------------------------------------- rim size

void Wheels::SetRimSize(std::string tireSizeID) {
    selectedTireSizeID = tireSizeID;
    for (size_t i = 0; i < tireIDs.size(); ++i) {
        const bool shown = tireIDs[i] == tireSizeID;
        for (auto* copies : {&tiresFL, &tiresFR, &tiresRL, &tiresRR}) eng::At(*copies, long(i))->SetActive(shown);
    }
    const float s = CarAssembly::CurrentRimSize(tireSizeID);
    for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR})
        for (auto& copy : *copies) copy->SetLocalScale({1, s, s});
}

void Wheels::LargerRimButton() {
    ++currentRimSizeLevel;
    SetRimSizeSlider();
    SetRimSize(getTireSizeID(currentRimSizeLevel));
    Show(garage->customization->customizationCostParent);
    SetActiveRimSizeButtons();
}

void Wheels::SmallerRimButton() {
    --currentRimSizeLevel;
    SetRimSizeSlider();
    SetRimSize(getTireSizeID(currentRimSizeLevel));
    Show(garage->customization->customizationCostParent);
    SetActiveRimSizeButtons();
}

void Wheels::SetRimSizeSlider() {
    // Six steps of the bar, a hair short of a sixth each.
    rimSizeBar->SetValue(float(currentRimSizeLevel) * 0.166666f);
}

void Wheels::SetActiveRimSizeButtons() {
    SetButtonEnabled(*largerRimButton, true);
    SetButtonEnabled(*smallerRimButton, true);
    if (currentRimSizeLevel == 6) SetButtonEnabled(*largerRimButton, false);
    if (currentRimSizeLevel == 0) SetButtonEnabled(*smallerRimButton, false);
}

void Wheels::UpdateTireSizeButton() { SetRimSize(eng::At(tireIDs, currentTireSizeArrayNumber)); }

// ---------------------------------------------------------------- stance editor

void Wheels::OpenTuningStance() {
    garage->customization->currentTuningType = "Parts";
    garage->scp =
        &eng::Need(garage->ShownCar().GetComponent<StockCarProperties>(), "StockCarProperties on the shown car");
    garage->currentCustomizationMenu = CustomizationMenu::TuningStance;
    garage->TweenCamera(-140, -4.5f, 0.2f, 0, 5);
    for (auto& b : garage->customization->allVisualButtons) Hide(b);

    // Wheels straight, so the camber reads true.
    GarageCar::SetSteer(*TheManager::rig.vehicleController, 0);
    TheManager::performance.stockFrontPositionX = garage->scp->stockFrontPositionX;
    TheManager::performance.stockRearPositionX = garage->scp->stockRearPositionX;

    tuningStanceSetter->UpdateSliders();
    Show(tuningStanceParent);
    MoveTo(garage->customization->visualButtonsPivot, {K, -200, K}, 0.5f, "easeInOutCubic", true);
    camberPercentage->UpdateLabel();
    heightPercentage->UpdateLabel();

    SetText(garage->customization->installTextLabel, "INSTALL");
    garage->customization->currentCustomizationName = "TUNING STANCE";
    garage->customization->SetCustomizationCost(TheManager::partPrice(500));
    garage->customization->ShowCustomizationPanel();
}

// ---------------------------------------------------------------- parts screen

void Wheels::CloseParts() {
    // As the customisation screen's last back step: the garage title, menu and camera again.
    garage->ChangeTitle("GARAGE");
    Show(garage->performanceDashboardParent);
    garage->currentMenu = GarageMenu::Garage;
    Hide(garage->partsParent);
    Show(garage->selectCarParent);
    Show(garage->topLeftButtonsParent);
    Hide(garage->backButtonObject);
    RotateTo(garage->cameraCenter, {K, -145, 0}, 1);
    MoveTo(garage->cameraCenter, {-0.818f, 1.25f, 0.5f}, 1);
}
