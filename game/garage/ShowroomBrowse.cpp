// Showroom browsing: one step along the garage's cars, and the scene carousel's arrows.
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPaint.h"
#include "game/car/CarPerformance.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"

void MainGarageManager::UpdateShowingCar() {
    if (!garageLoaded) InstantiateCars();
    Hide(eng::At(cars, currentCarNumber));
    // No wrap and no clamp: the arrows are off at the ends.
    currentCarNumber += currentDirection;

    eng::Object& car = *eng::At(cars, currentCarNumber);
    carKeeper = &eng::Need(car.GetComponent<CarKeeper>(), "CarKeeper on the shown car");
    scp = &eng::Need(car.GetComponent<StockCarProperties>(), "StockCarProperties on the shown car");
    currentPartKeeper = &eng::Need(car.GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the shown car");
    TheManager::car.currentCarID = scp->carID;
    currentCarID = scp->carID;
    car.SetActive(true);
    car.SetLocalPosition({0, 0, 0});
    TheManager::rig.vehicleController =
        &eng::Need(car.GetComponent<eng::VehicleController>(), "VehicleController on the shown car");
    TheManager::rig.carObject = &car;
    currentPrice = scp->price;
    TheManager::materials.currentHeadLensFlareStrenght = scp->headLensStrenght;

    UpdateCarValues();
    SetActiveArrows();

    if (Prefs::GetInt(currentCarID) == 1) {
        // The shown car's own saved look, not the saved current car's.
        CarPerformance::GetCurrentCarValues(false);
        Show(customizationButtonsParent);
        Show(carDashboardParent);
        Hide(carLockedParent);
        SetButtonEnabled(*openMapsButton, true);
        // Only the distance takes the unit; drift and jump records are scores.
        ShowRecordLabels();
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

void MainGarageManager::DisableArrows() {
    SetButtonEnabled(*rightArrow, true);
    SetButtonEnabled(*leftArrow, true);
    if (currentButtonNumber + 1 == int(buttonSprites.size())) SetButtonEnabled(*rightArrow, false);
    if (currentButtonNumber == 0) SetButtonEnabled(*leftArrow, false);
}

void MainGarageManager::UpdateButtonLabel() { StartRoutine(UpdateButtonLabelCo()); }

eng::Routine MainGarageManager::UpdateButtonLabelCo() {
    co_await eng::WaitSeconds{0.1};
    SetText(buttonNameLabel, currentButtonName);
}
