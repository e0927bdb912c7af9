// Showroom browsing: one step along the garage's cars, and the scene carousel's arrows.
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
#include "game/car/CarKeeper.h"
#include "game/car/CarPaint.h"
#include "game/car/CarPerformance.h"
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
