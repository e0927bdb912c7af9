// Showroom browsing: one step along the garage's cars, and the scene carousel's arrows.
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPaint.h"
#include "game/car/CarPerformance.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Showroom.h"

using namespace GarageUi;

void Showroom::UpdateShowingCar() {
    if (!garage->garageLoaded) garage->InstantiateCars();
    Hide(eng::At(garage->cars, garage->currentCarNumber));
    // No wrap and no clamp: the arrows are off at the ends.
    garage->currentCarNumber += garage->currentDirection;

    eng::Object& car = *eng::At(garage->cars, garage->currentCarNumber);
    garage->carKeeper = &eng::Need(car.GetComponent<CarKeeper>(), "CarKeeper on the shown car");
    garage->scp = &eng::Need(car.GetComponent<StockCarProperties>(), "StockCarProperties on the shown car");
    garage->currentPartKeeper = &eng::Need(car.GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the shown car");
    TheManager::car.currentCarID = garage->scp->carID;
    garage->currentCarID = garage->scp->carID;
    car.SetActive(true);
    car.SetLocalPosition({0, 0, 0});
    TheManager::rig.vehicleController =
        &eng::Need(car.GetComponent<eng::VehicleController>(), "VehicleController on the shown car");
    TheManager::rig.carObject = &car;
    garage->currentPrice = garage->scp->price;
    TheManager::materials.currentHeadLensFlareStrenght = garage->scp->headLensStrenght;

    UpdateCarValues();
    SetActiveArrows();

    if (Prefs::GetInt(garage->currentCarID) == 1) {
        // The shown car's own saved look, not the saved current car's.
        CarPerformance::GetCurrentCarValues(false);
        Show(customizationButtonsParent);
        Show(carDashboardParent);
        Hide(carLockedParent);
        SetButtonEnabled(*openMapsButton, true);
        // Only the distance takes the unit; drift and jump records are scores.
        garage->ShowRecordLabels();
        CarPaint::SetPartColors();
    } else {
        // Browsing on between two cars not owned keeps the locked panel as it is.
        if (!carLockedParent->ActiveSelf()) {
            SetAlpha(carLockedParent, 0);
            RestartTween(carLockedParent, "TweenAlpha");
            Show(carLockedParent);
            SetButtonEnabled(*openMapsButton, false);
            Hide(carDashboardParent);
            Hide(customizationButtonsParent);
        }
        UpdateMaterials();
    }
    UpdateCarLeds();
}

void Showroom::DisableArrows() {
    SetButtonEnabled(*rightArrow, true);
    SetButtonEnabled(*leftArrow, true);
    if (currentButtonNumber + 1 == int(buttonSprites.size())) SetButtonEnabled(*rightArrow, false);
    if (currentButtonNumber == 0) SetButtonEnabled(*leftArrow, false);
}

void Showroom::UpdateButtonLabel() { StartRoutine(UpdateButtonLabelCo()); }

eng::Routine Showroom::UpdateButtonLabelCo() {
    co_await eng::WaitSeconds{0.1};
    SetText(buttonNameLabel, currentButtonName);
}
