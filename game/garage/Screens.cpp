// Entries of the upgrade and customisation screens and the road from the showroom; the screens
// themselves come with their own parts of the garage.
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/AdvertisingSystem.h"

constexpr float K = MainGarageManager::Keep;

void MainGarageManager::OpenVisual() {
    AdvertisingSystem::ADShowNative();
    ChangeTitle("CUSTOMIZE");
    Hide(performanceDashboardParent);
    MakeShownCarCurrent();
    currentMenu = "Visual";
    currentCustomizationMenu = "Main";
    MoveTo(cameraCenter, {K, 1, K}, 1);
    FadeIn(visualParent);
    Hide(selectCarParent);
    Hide(topLeftButtonsParent);
    Show(backButtonObject);
    SetCaption(installButton, "PAINT");
}

void MainGarageManager::OpenMapsButton() {
    // Straight to the road from the showroom: no fade, the traffic choice stays as it was. The
    // owned car on the turntable is the one driven, as SELECT would make it.
    MakeShownCarCurrent();
    TheManager::flow.sceneNameToLoad = "Freeroam";
    GetWorld().LoadScene("SceneLoader");
}
