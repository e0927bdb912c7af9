// Wheels and the parts screen: a car's four wheels from the current rim and tyre size.
#include "game/garage/Wheels.h"

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarPerformance.h"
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

using namespace GarageUi;

namespace {
// Fits a car with its four wheels and handles entering the parts screen and leaving its two
// editors. InstantiateCurrentRims builds rims and tyres from the IDs in TheManager::car and stores
// the copies in the car's stock record. BackFromRimEditor clears the browsing copies and the old
// wheels, then calls it to rebuild from those IDs, so a bought rim appears and an unbought one
// vanishes. BackFromStanceEditor does the like for stance by applying the saved values again.
constexpr float K = GarageUi::Keep;
// Front left, front right, rear left, rear right: the right-hand wheels face the other way.
constexpr float kWheelTurn[4] = {0, 180, 0, 180};
}  // namespace

// The car number picks the anchors, but rim and tyre size come from TheManager::car, so that car's
// values must be loaded there first. Wheels already in the record are not destroyed here; a caller
// that replaces them must do so beforehand, or their references are overwritten.
void Wheels::InstantiateCurrentRims(int carNumber, StockCarProperties* record) {
    eng::Need(record, "stock record for the wheels of car " + std::to_string(carNumber));
    eng::Object& car = *eng::At(garage->cars, carNumber);
    PartKeeperSimple& parts = eng::Need(car.GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the car");
    // Shared by rims and tyres: makes one copy of the template for each of the four anchors and
    // records it in slots.
    auto fit = [&](const std::string& path, std::vector<ObjRef>& slots, eng::Vec3 scale) {
        auto& part = eng::Need(eng::LoadResource<eng::Template>(path), "template " + path);
        for (int w = 0; w < 4; ++w) {
            // Anchors, kWheelTurn and slots share the index w, so their order must be the same.
            eng::Object& anchor = *eng::At(parts.wheelPositions, w);
            const eng::Quat turn = eng::Quat::Euler({0, kWheelTurn[w], 0});
            eng::Object* copy =
                GetWorld().Instantiate(*part.Root(), anchor.Position(), anchor.Rotation() * turn, &anchor);
            // Assigns to an existing entry, so slots must already have four places.
            eng::At(slots, w) = copy;
            copy->SetLocalScale(scale);
            copy->SetLocalEulerAngles({0, kWheelTurn[w], 0});
        }
    };
    // The tyre size decides the rim's scale, applied to y and z while x stays 1: the rim grows in
    // diameter and not in width.
    const float s = CarAssembly::CurrentRimSize(TheManager::car.currentTireSizeID);
    // The rim ID is part of the resource path. InstallRim stores a template's partNo as that ID,
    // so partNo and resource name have to match.
    fit("Wheels/Rims/" + TheManager::car.currentRimID, record->rimsFirst, {1, s, s});
    // Size "040" loads "Wheels/Tires/Standard/040_Tire". Sizes have templates of their own, so
    // tyres keep a scale of 1.
    fit("Wheels/Tires/Standard/" + TheManager::car.currentTireSizeID + "_Tire", record->tiresFirst, {1, 1, 1});
}

// Makes the shown car current before an editor can open, because the editors read and save under
// the current car's ID.
void Wheels::OpenParts() {
    garage->ChangeTitle("PARTS");
    garage->MakeShownCarCurrent();
    garage->currentMenu = GarageMenu::Parts;
    garage->currentCustomizationMenu = CustomizationMenu::Main;
    MoveTo(garage->cameraCenter, {Keep, 1, Keep}, 1);
    FadeIn(garage->partsParent);
    Hide(garage->selectCarParent);
    Hide(garage->topLeftButtonsParent);
    Show(garage->backButtonObject);
    garage->customization->SetInstallCaption("INSTALL");
}

// The IDs in TheManager::car change only when InstallRim runs, so rebuilding from them serves both
// a purchase and a plain exit.
void Wheels::BackFromRimEditor() {
    // The true matches the last argument OpenRims gives OpenPartEditor; the stance editor uses
    // false in both places.
    garage->customization->ClosePartEditor(true);
    MoveTo(garage->cameraCenter, {K, 1, K}, 1);
    garage->currentCustomizationMenu = CustomizationMenu::Main;
    garage->TweenCamera(-140, garage->cameraStartZ, 0, 0, 5);
    rimEditing = false;
    Hide(rimSizeSetterParent);
    // The browsing copies go with the editor; the car's own wheels are fitted anew.
    for (size_t i = 0; i < tires.size(); ++i)
        for (auto* copies : {&tiresFL, &tiresFR, &tiresRL, &tiresRR}) garage->DestroyIfThere(eng::At(*copies, long(i)));
    // OpenRims merely hid these wheels. They must go before the rebuild, which writes new copies
    // into the same slots.
    for (auto& t : garage->scp->tiresFirst) garage->DestroyIfThere(t);
    for (auto& r : garage->scp->rimsFirst) garage->DestroyIfThere(r);
    InstantiateCurrentRims(garage->currentCarNumber, garage->scp.Get());
    // Destroys the copies but keeps the template list, which InstantiateRims uses again on the
    // next visit.
    for (size_t i = 0; i < showingRims.size(); ++i)
        for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR})
            garage->DestroyIfThere(eng::At(*copies, long(i)));
}
// After a purchase InstallStance has already saved the slider values, so the same read below
// brings back the new stance. It saves under TheManager's car ID while this reads under the
// garage's, so both must name the same car.
void Wheels::BackFromStanceEditor() {
    Hide(tuningStanceParent);
    garage->customization->ClosePartEditor(false);
    MoveTo(garage->cameraCenter, {K, 1, K}, 1);
    // Drops the unsaved stance preview.
    CarPerformance::SetSuspension(Prefs::GetFloat(garage->currentCarID + "CurrentCamberValue"),
                                  Prefs::GetFloat(garage->currentCarID + "CurrentSuspensionHeightValue"));
    garage->currentCustomizationMenu = CustomizationMenu::Main;
    garage->TweenCamera(-140, garage->cameraStartZ, 0, 0, 5);
    // OpenTuningStance set the steering to 0; this turns the wheels again for the garage view.
    GarageCar::SetSteer(*TheManager::rig.vehicleController, -0.5f);
}

// Registers methods defined in both Wheels source files. The template lists and the two back steps
// have no entry, so they are reached from C++ alone.
CARSHOP_COMPONENT(Wheels) {
    t.Field("rimSizeSetterParent", &Wheels::rimSizeSetterParent)
        .Field("tuningStanceParent", &Wheels::tuningStanceParent)
        .Field("rimEditing", &Wheels::rimEditing)
        .Field("tiresFL", &Wheels::tiresFL)
        .Field("tiresFR", &Wheels::tiresFR)
        .Field("tiresRL", &Wheels::tiresRL)
        .Field("tiresRR", &Wheels::tiresRR)
        .Field("showingRimsFL", &Wheels::showingRimsFL)
        .Field("showingRimsFR", &Wheels::showingRimsFR)
        .Field("showingRimsRL", &Wheels::showingRimsRL)
        .Field("showingRimsRR", &Wheels::showingRimsRR)
        .Method("OpenParts", &Wheels::OpenParts)
        .Field("tireIDs", &Wheels::tireIDs)
        .Field("currentTireSizeArrayNumber", &Wheels::currentTireSizeArrayNumber)
        .Field("selectedTireSizeID", &Wheels::selectedTireSizeID)
        .Field("currentRimSizeLevel", &Wheels::currentRimSizeLevel)
        .Field("rimSizeBar", &Wheels::rimSizeBar)
        .Field("largerRimButton", &Wheels::largerRimButton)
        .Field("smallerRimButton", &Wheels::smallerRimButton)
        .Field("tuningStanceSetter", &Wheels::tuningStanceSetter)
        .Field("camberPercentage", &Wheels::camberPercentage)
        .Field("heightPercentage", &Wheels::heightPercentage)
        .Method("OpenRims", &Wheels::OpenRims)
        .Method("OpenTuningStance", &Wheels::OpenTuningStance)
        .Method("InstantiateRims", &Wheels::InstantiateRims)
        .Method("InstantiateTires", &Wheels::InstantiateTires)
        .Method("UpdateShowingRim", &Wheels::UpdateShowingRim)
        .Method("SetRimSize", &Wheels::SetRimSize)
        .Method("LargerRimButton", &Wheels::LargerRimButton)
        .Method("SmallerRimButton", &Wheels::SmallerRimButton)
        .Method("SetRimSizeSlider", &Wheels::SetRimSizeSlider)
        .Method("SetActiveRimSizeButtons", &Wheels::SetActiveRimSizeButtons)
        .Method("UpdateTireSizeButton", &Wheels::UpdateTireSizeButton)
        .Method("CloseParts", &Wheels::CloseParts);
}
