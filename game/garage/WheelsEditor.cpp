// The rim editor (every rim of the game on the car, seven rim sizes) and the stance editor
// (camber and ride height, live). Both buy through the customisation purchase.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarAssembly.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageCar.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/PartProperties.h"
#include "game/garage/Wheels.h"

using namespace GarageUi;

namespace {
// Lets the player try rims, rim sizes and stance on the shown car before buying. OpenRims makes a
// copy of every rim and tyre at the four wheel anchors, hides the car's own wheels, and from then
// on browsing just switches copies on and off or scales them. The choice sits in
// selectedTireSizeID and the part selector until InstallRim writes it to the saved data and
// TheManager::car. The stance editor keeps its choice in the sliders until InstallStance saves it.
// CloseParts leads from the parts screen back to the garage.
constexpr float K = GarageUi::Keep;
// Rim size steps, smallest rim (highest tyre profile) first.
const char* const kTireSizeIDs[7] = {"070", "060", "050", "040", "030", "020", "010"};
// Follows the order of the wheel anchors and must equal the table used for the fitted wheels, or
// previewed and fitted wheels would face different ways.
constexpr float kWheelTurn[4] = {0, 180, 0, 180};

// Reads the part data from the template itself, so price and ID are available without a copy in
// the world. The template's root must carry PartProperties; the error text names the one that
// lacks it.
PartProperties& PartOf(const std::shared_ptr<eng::Template>& t) {
    eng::Object& root = *t->Root();
    return eng::Need(root.GetComponent<PartProperties>(), "PartProperties on " + root.Path());
}
}  // namespace

// The range test guards the table index. Step 0 gives "070", step 6 gives "010", and 7 or -1 gives
// "040".
std::string Wheels::getTireSizeID(int rimSizeLevel) {
    return rimSizeLevel >= 0 && rimSizeLevel <= 6 ? kTireSizeIDs[rimSizeLevel] : "040";
}

// Inverse of getTireSizeID for the seven listed sizes: "020" is found at index 5. An empty or
// unknown ID falls through to 3.
int Wheels::getRimSizeLevel(std::string tireSizeID) {
    for (int level = 0; level < 7; ++level)
        if (tireSizeID == kTireSizeIDs[level]) return level;
    return 3;
}

// An empty string counts as nothing saved, which is the case for a car whose size was never
// bought.
std::string Wheels::FittedTireSizeID() const {
    const std::string saved = Prefs::GetString(garage->scp->carID + "CurrentTireSizeID");
    return saved.empty() ? garage->scp->stockTireSizeID : saved;
}

// ---------------------------------------------------------------- rim editor

void Wheels::OpenRims() {
    rimEditing = true;
    garage->currentCustomizationMenu = CustomizationMenu::Rims;
    Show(rimSizeSetterParent);
    garage->TweenCamera(-130, -4.5f, 0.2f, 0, 5);

    // Both sets of copies and tireIDs must exist before SetRimSize, which walks them to pick the
    // tyre and scale the rims.
    InstantiateRims();
    InstantiateTires();

    // The editor starts from the size the car wears: a size bought earlier is a purchase and
    // stays with a new rim unless the player changes it. Leaving without buying puts the saved
    // wheels back.
    StockCarProperties& record = *garage->scp;
    const std::string fitted = FittedTireSizeID();
    SetRimSize(fitted);
    // Keeps the step in line with the size just applied, since the slider and the two buttons are
    // driven by the step and not by the ID.
    currentRimSizeLevel = getRimSizeLevel(fitted);
    SetRimSizeSlider();
    Show(rimSizeSetterParent);
    SetActiveRimSizeButtons();

    // RimPrice, RimCount and InstallRim index this list, so it is set before they are used and
    // keeps the order of the showingRims copies.
    currentShowingArray = showingRims;
    // The browsing copies stand in for the car's own wheels.
    for (auto& t : record.tiresFirst)
        if (t) t->SetActive(false);
    for (auto& r : record.rimsFirst)
        if (r) r->SetActive(false);

    // Without a match the selector starts at the first rim; if several templates share the ID, the
    // last one wins.
    int installed = 0;
    for (size_t i = 0; i < currentShowingArray.size(); ++i)
        if (PartOf(currentShowingArray[i]).partNo == TheManager::car.currentRimID) installed = int(i);
    garage->customization->OpenPartEditor("RIMS", RimPrice(installed), true);
    garage->customization->StartPartSelector(RimCount(), installed);
}

// The index is a position in currentShowingArray, which is empty until OpenRims has run once.
int Wheels::RimPrice(int index) const { return PartOf(eng::At(currentShowingArray, index)).price; }

// Writes rim and size twice: TheManager::car feeds the rebuild in BackFromRimEditor, and the saved
// values feed FittedTireSizeID on the next visit. The size is saved even if the player changed
// only the rim.
void Wheels::InstallRim(int index) {
    const std::string c = TheManager::car.currentCarID;
    const std::string rimID = PartOf(eng::At(currentShowingArray, index)).partNo;
    TheManager::car.currentRimID = rimID;
    Prefs::SetString(c + "CurrentRimID", rimID);
    Prefs::SetString(c + "CurrentTireSizeID", selectedTireSizeID);
    TheManager::car.currentTireSizeID = selectedTireSizeID;
}

// Takes the values from the sliders as they stand now. Just the saved data is written;
// BackFromStanceEditor reads it back and applies it.
void Wheels::InstallStance() {
    const std::string c = TheManager::car.currentCarID;
    TuningStanceSetter& stance = *tuningStanceSetter;
    Prefs::SetFloat(c + "CurrentCamberValue", stance.CamberFromSlider());
    Prefs::SetFloat(c + "CurrentSuspensionHeightValue", stance.HeightFromSlider());
}

// Makes four copies per rim, so 30 templates put 120 objects on the car. The templates are loaded
// once and kept, while the copies are made anew on each opening.
void Wheels::InstantiateRims() {
    if (showingRims.empty()) showingRims = eng::LoadAllResources<eng::Template>("Wheels/Rims");
    if (showingRims.empty()) eng::ThrowMissing("no rim templates in Wheels/Rims");
    PartKeeperSimple& keeper =
        eng::Need(garage->ShownCar().GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the shown car");
    const size_t n = showingRims.size();
    // Overwrites the old references without destroying their objects, so the copies of an earlier
    // visit must already be gone; BackFromRimEditor sees to that.
    for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR}) copies->assign(n, ObjRef());
    std::vector<ObjRef>* slots[4] = {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR};
    for (size_t i = 0; i < n; ++i) {
        eng::Object& rim = *showingRims[i]->Root();
        const bool installed = PartOf(showingRims[i]).partNo == TheManager::car.currentRimID;
        for (int w = 0; w < 4; ++w) {
            eng::Object& anchor = *eng::At(keeper.wheelPositions, w);
            eng::Object* copy = GetWorld().Instantiate(rim, anchor.Position(), anchor.Rotation(), &anchor);
            copy->SetLocalEulerAngles({0, kWheelTurn[w], 0});
            // Starts with the current rim visible and the others hidden; UpdateShowingRim moves
            // this on as the player browses.
            copy->SetActive(installed);
            (*slots[w])[i] = copy;
        }
    }
}

// Makes four copies of each tyre size and notes their IDs. Unlike the rims, the copies are not
// hidden here: SetRimSize must follow to leave one size visible.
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
        // tireIDs runs parallel to tires and the four copy lists, so one index finds a size's ID
        // and its four wheels.
        tireIDs[i] = PartOf(tires[i]).partNo;
        if (tireIDs[i] == fitted) currentTireSizeArrayNumber = int(i);
    }
}

// Finds the previous rim by stepping back from the selected one: after moving from 4 to 5 with a
// direction of 1, it hides 4 and shows 5. Both indexes must lie in the list. Hiding comes first,
// so a direction of 0 still leaves the selected rim visible.
void Wheels::UpdateShowingRim() {
    auto showRim = [&](int index, bool shown) {
        for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR})
            eng::At(*copies, index)->SetActive(shown);
    };
    const int shown = garage->customization->SelectedItem();
    showRim(shown - garage->currentDirection, false);
    showRim(shown, true);
}

// ---------------------------------------------------------------- rim size

void Wheels::SetRimSize(std::string tireSizeID) {
    selectedTireSizeID = tireSizeID;
    for (size_t i = 0; i < tireIDs.size(); ++i) {
        const bool shown = tireIDs[i] == tireSizeID;
        for (auto* copies : {&tiresFL, &tiresFR, &tiresRL, &tiresRR}) eng::At(*copies, long(i))->SetActive(shown);
    }
    // The same scale rule as for the fitted wheels, so the bought rim has the size seen here. It
    // goes to hidden rims too, so browsing on keeps the chosen size.
    const float s = CarAssembly::CurrentRimSize(tireSizeID);
    for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR})
        for (auto& copy : *copies) copy->SetLocalScale({1, s, s});
}

// A larger rim is a higher step and a lower tyre number: from step 3 to 4, "040" becomes "030".
// The limit is not tested here; SetActiveRimSizeButtons disables the button at step 6, so it must
// run after every change of step.
void Wheels::LargerRimButton() {
    ++currentRimSizeLevel;
    SetRimSizeSlider();
    SetRimSize(getTireSizeID(currentRimSizeLevel));
    garage->customization->ShowCost();
    SetActiveRimSizeButtons();
}

// The mirror of LargerRimButton, with step 0 as the end where the button is disabled.
void Wheels::SmallerRimButton() {
    --currentRimSizeLevel;
    SetRimSizeSlider();
    SetRimSize(getTireSizeID(currentRimSizeLevel));
    garage->customization->ShowCost();
    SetActiveRimSizeButtons();
}

// Step 3 puts the bar at 0.499998 and step 6 at 0.999996, so the value stays below 1.
void Wheels::SetRimSizeSlider() {
    // Six steps of the bar, a hair short of a sixth each.
    rimSizeBar->SetValue(float(currentRimSizeLevel) * 0.166666f);
}

// Enables both buttons first, so one disabled at an end comes back once the step moves away from
// it.
void Wheels::SetActiveRimSizeButtons() {
    SetButtonEnabled(*largerRimButton, true);
    SetButtonEnabled(*smallerRimButton, true);
    if (currentRimSizeLevel == 6) SetButtonEnabled(*largerRimButton, false);
    if (currentRimSizeLevel == 0) SetButtonEnabled(*smallerRimButton, false);
}

// Picks by position in the loaded tyre list, which need not follow the size steps;
// currentRimSizeLevel and the slider are left as they are.
void Wheels::UpdateTireSizeButton() { SetRimSize(eng::At(tireIDs, currentTireSizeArrayNumber)); }

// ---------------------------------------------------------------- stance editor

void Wheels::OpenTuningStance() {
    garage->scp =
        &eng::Need(garage->ShownCar().GetComponent<StockCarProperties>(), "StockCarProperties on the shown car");
    garage->currentCustomizationMenu = CustomizationMenu::TuningStance;
    garage->TweenCamera(-140, -4.5f, 0.2f, 0, 5);

    // Wheels straight, so the camber reads true.
    GarageCar::SetSteer(*TheManager::rig.vehicleController, 0);
    // Copied from the shown car's record, so TheManager's figures belong to the car being edited.
    TheManager::performance.stockFrontPositionX = garage->scp->stockFrontPositionX;
    TheManager::performance.stockRearPositionX = garage->scp->stockRearPositionX;

    tuningStanceSetter->UpdateSliders();
    Show(tuningStanceParent);
    // The labels are refreshed after UpdateSliders has set the sliders.
    camberPercentage->UpdateLabel();
    heightPercentage->UpdateLabel();
    garage->customization->OpenPartEditor("TUNING STANCE", TheManager::partPrice(500), false);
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
    // Returns to a fixed point, whereas BackFromUpgrade uses the position kept in the garage.
    MoveTo(garage->cameraCenter, {-0.818f, 1.25f, 0.5f}, 1);
}
