// The rim editor (every rim of the game on the car, seven rim sizes) and the stance editor
// (camber and ride height, live). Both buy through the customisation purchase.
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarAssembly.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/PartProperties.h"

CARSHOP_COMPONENT(MainGarageManager) {
    t.Field("tireIDs", &MainGarageManager::tireIDs)
        .Field("currentTireSizeArrayNumber", &MainGarageManager::currentTireSizeArrayNumber)
        .Field("selectedTireSizeID", &MainGarageManager::selectedTireSizeID)
        .Field("currentRimSizeLevel", &MainGarageManager::currentRimSizeLevel)
        .Field("rimSizeBar", &MainGarageManager::rimSizeBar)
        .Field("largerRimButton", &MainGarageManager::largerRimButton)
        .Field("smallerRimButton", &MainGarageManager::smallerRimButton)
        .Field("tuningStanceSetter", &MainGarageManager::tuningStanceSetter)
        .Field("camberPercentage", &MainGarageManager::camberPercentage)
        .Field("heightPercentage", &MainGarageManager::heightPercentage)
        .Method("OpenRims", &MainGarageManager::OpenRims)
        .Method("OpenTuningStance", &MainGarageManager::OpenTuningStance)
        .Method("InstantiateRims", &MainGarageManager::InstantiateRims)
        .Method("InstantiateTires", &MainGarageManager::InstantiateTires)
        .Method("UpdateShowingRim", &MainGarageManager::UpdateShowingRim)
        .Method("SetRimSize", &MainGarageManager::SetRimSize)
        .Method("LargerRimButton", &MainGarageManager::LargerRimButton)
        .Method("SmallerRimButton", &MainGarageManager::SmallerRimButton)
        .Method("SetRimSizeSlider", &MainGarageManager::SetRimSizeSlider)
        .Method("SetActiveRimSizeButtons", &MainGarageManager::SetActiveRimSizeButtons)
        .Method("UpdateTireSizeButton", &MainGarageManager::UpdateTireSizeButton)
        .Method("CloseParts", &MainGarageManager::CloseParts);
}

namespace {
constexpr float K = MainGarageManager::Keep;
// Rim size steps, smallest rim (highest tyre profile) first.
const char* const kTireSizeIDs[7] = {"070", "060", "050", "040", "030", "020", "010"};
constexpr float kWheelTurn[4] = {0, 180, 0, 180};

PartProperties& PartOf(const std::shared_ptr<eng::Template>& t) {
    eng::Object& root = *t->Root();
    return eng::Need(root.GetComponent<PartProperties>(), "PartProperties on " + root.Path());
}
}  // namespace

std::string MainGarageManager::getTireSizeID(int rimSizeLevel) {
    return rimSizeLevel >= 0 && rimSizeLevel <= 6 ? kTireSizeIDs[rimSizeLevel] : "040";
}

int MainGarageManager::getRimSizeLevel(std::string tireSizeID) {
    for (int level = 0; level < 7; ++level)
        if (tireSizeID == kTireSizeIDs[level]) return level;
    return 3;
}

std::string MainGarageManager::FittedTireSizeID() const {
    const std::string saved = Prefs::GetString(scp->carID + "CurrentTireSizeID");
    return saved.empty() ? scp->stockTireSizeID : saved;
}

eng::Object& MainGarageManager::ShownCar() { return *eng::At(cars, currentCarNumber); }

// ---------------------------------------------------------------- rim editor

void MainGarageManager::OpenRims() {
    currentTuningType = "Parts";
    Show(installButton);
    Show(customizationCostParent);
    rimEditing = true;
    currentCustomizationMenu = "Rims";
    Show(selectorDotsParent);
    Show(rimSizeSetterParent);
    TweenCamera(-130, -4.5f, 0.2f, 0, 5);
    for (auto& b : allVisualButtons) Hide(b);

    InstantiateRims();
    InstantiateTires();

    // The editor starts from the size the car wears: a size bought earlier is a purchase and
    // stays with a new rim unless the player changes it. Leaving without buying puts the saved
    // wheels back.
    StockCarProperties& record = *scp;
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

    currentArrayNumber = 0;
    MakeSelectorDots(int(currentShowingArray.size()));
    for (size_t i = 0; i < currentShowingArray.size(); ++i)
        if (PartOf(currentShowingArray[i]).partNo == TheManager::car.currentRimID) currentArrayNumber = int(i);

    partSelectorDots->SetLocalPosition({0, float(currentArrayNumber * dotDistance), 0});
    currentCustomizationName = "RIMS";
    ShowCustomizationPanel();
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.5f, "easeInOutCubic", true);

    SetCustomizationCost(PartOf(eng::At(currentShowingArray, currentArrayNumber)).price);
    DisableSelectorArrow();
    SetText(installTextLabel, "INSTALL");
}

void MainGarageManager::InstantiateRims() {
    if (showingRims.empty()) showingRims = eng::LoadAllResources<eng::Template>("Wheels/Rims");
    if (showingRims.empty()) eng::ThrowMissing("no rim templates in Wheels/Rims");
    PartKeeperSimple& keeper =
        eng::Need(ShownCar().GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the shown car");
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

void MainGarageManager::InstantiateTires() {
    TheManager::car.currentTireType = "Standard";
    tires = eng::LoadAllResources<eng::Template>("Wheels/Tires/Standard");
    if (tires.empty()) eng::ThrowMissing("no tyre templates in Wheels/Tires/Standard");
    PartKeeperSimple& keeper =
        eng::Need(ShownCar().GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the shown car");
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

void MainGarageManager::UpdateShowingRim() {
    auto showRim = [&](int index, bool shown) {
        for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR})
            eng::At(*copies, index)->SetActive(shown);
    };
    showRim(currentArrayNumber - currentDirection, false);
    showRim(currentArrayNumber, true);
}

// ---------------------------------------------------------------- rim size

void MainGarageManager::SetRimSize(std::string tireSizeID) {
    selectedTireSizeID = tireSizeID;
    for (size_t i = 0; i < tireIDs.size(); ++i) {
        const bool shown = tireIDs[i] == tireSizeID;
        for (auto* copies : {&tiresFL, &tiresFR, &tiresRL, &tiresRR}) eng::At(*copies, long(i))->SetActive(shown);
    }
    const float s = CarAssembly::CurrentRimSize(tireSizeID);
    for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR})
        for (auto& copy : *copies) copy->SetLocalScale({1, s, s});
}

void MainGarageManager::LargerRimButton() {
    ++currentRimSizeLevel;
    SetRimSizeSlider();
    SetRimSize(getTireSizeID(currentRimSizeLevel));
    Show(customizationCostParent);
    SetActiveRimSizeButtons();
}

void MainGarageManager::SmallerRimButton() {
    --currentRimSizeLevel;
    SetRimSizeSlider();
    SetRimSize(getTireSizeID(currentRimSizeLevel));
    Show(customizationCostParent);
    SetActiveRimSizeButtons();
}

void MainGarageManager::SetRimSizeSlider() {
    // Six steps of the bar, a hair short of a sixth each.
    rimSizeBar->SetValue(float(currentRimSizeLevel) * 0.166666f);
}

void MainGarageManager::SetActiveRimSizeButtons() {
    SetButtonEnabled(*largerRimButton, true);
    SetButtonEnabled(*smallerRimButton, true);
    if (currentRimSizeLevel == 6) SetButtonEnabled(*largerRimButton, false);
    if (currentRimSizeLevel == 0) SetButtonEnabled(*smallerRimButton, false);
}

void MainGarageManager::UpdateTireSizeButton() { SetRimSize(eng::At(tireIDs, currentTireSizeArrayNumber)); }

// ---------------------------------------------------------------- stance editor

void MainGarageManager::OpenTuningStance() {
    currentTuningType = "Parts";
    scp = &eng::Need(ShownCar().GetComponent<StockCarProperties>(), "StockCarProperties on the shown car");
    currentCustomizationMenu = "TuningStance";
    TweenCamera(-140, -4.5f, 0.2f, 0, 5);
    for (auto& b : allVisualButtons) Hide(b);

    // Wheels straight, so the camber reads true.
    GarageCar::SetSteer(*TheManager::rig.vehicleController, 0);
    TheManager::performance.stockFrontPositionX = scp->stockFrontPositionX;
    TheManager::performance.stockRearPositionX = scp->stockRearPositionX;

    tuningStanceSetter->UpdateSliders();
    Show(tuningStanceParent);
    MoveTo(visualButtonsPivot, {K, -200, K}, 0.5f, "easeInOutCubic", true);
    camberPercentage->UpdateLabel();
    heightPercentage->UpdateLabel();

    SetText(installTextLabel, "INSTALL");
    currentCustomizationName = "TUNING STANCE";
    SetCustomizationCost(TheManager::partPrice(500));
    ShowCustomizationPanel();
}

// ---------------------------------------------------------------- parts screen

void MainGarageManager::CloseParts() {
    // As the customisation screen's last back step: the garage title, menu and camera again.
    ChangeTitle("GARAGE");
    Show(performanceDashboardParent);
    currentMenu = "Garage";
    Hide(partsParent);
    Show(selectCarParent);
    Show(topLeftButtonsParent);
    Hide(backButtonObject);
    RotateTo(cameraCenter, {K, -145, 0}, 1);
    MoveTo(cameraCenter, {-0.818f, 1.25f, 0.5f}, 1);
}
