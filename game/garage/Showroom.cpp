// Showroom: opening it, price and performance bars, the stock look, LEDs, arrows, the market over the garage.
#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/CameraRotateAround.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/AdvertisingSystem.h"
#include "game/market/ShopManager.h"

using eng::Vec3;
constexpr float K = MainGarageManager::Keep;

void MainGarageManager::OpenCars() {
    AdvertisingSystem::ADShowTable();
    Hide(firstMenuParent);
    Hide(driveParent);
    Show(carsMenuParent);
    RotateTo(cameraCenter, {K, -145, 0}, 1);
    MoveTo(cameraCenter, {-0.818f, 1.25f, 0.5f}, 1);
    cameraRotateAround->reset = true;
    RotateTo(cameraRotatePivot, {0, 0, 0}, 1, "easeInOutCubic", true);
    SetActiveArrows();
    currentMenu = "Garage";
}

void MainGarageManager::SelectCarButton() {
    MakeShownCarCurrent();
    OpenFirstMenu();
}

void MainGarageManager::UpdateCarValues() {
    if (scp->diamondPrice) {
        SetText(diamondPriceLabel, eng::FormatN0(scp->price));
        Show(diamondPriceParent);
        Hide(cashPriceParent);
    } else {
        SetText(priceLabel, eng::FormatN0(scp->price));
        Show(cashPriceParent);
        Hide(diamondPriceParent);
    }
    UpdatePerformanceBars();
}

void MainGarageManager::UpdatePerformanceBars() {
    CarPerformance::GetNormalizedPerformanceValues(true);
    // A fully upgraded car may run a little past the bar's frame.
    auto bar = [](const ObjRef& o, float v) { o->SetLocalScale({std::clamp(v, 0.0f, 1.16f), 1, 1}); };
    bar(accelerationBar, TheManager::performance.normalizedTorque);
    bar(handlingBar, TheManager::performance.normalizedHandling);
    bar(offroadBar, TheManager::performance.normalizedOffroad);
}

void MainGarageManager::UpdateMaterials() {
    const StockCarProperties& s = *scp;
    const auto body = {TheManager::materials.carMainMaterial, TheManager::materials.hoodMat,
                       TheManager::materials.roofMat, TheManager::materials.spoilerMat};
    for (auto& m : body) eng::Need(m, "shared car material loaded").SetMainColor(s.stockColor);
    eng::Need(TheManager::materials.caliperMat, "caliper material loaded").SetMainColor(s.stockCaliperColor);

    const auto plain = eng::LoadResource<eng::Texture>("Vinyls/Plain/000");
    for (auto& m :
         {TheManager::materials.carMainMaterial, TheManager::materials.hoodMat, TheManager::materials.roofMat})
        eng::Need(m, "shared car material loaded").SetTexture("_OverlayMainTex", plain);

    eng::Material& rim = eng::Need(TheManager::materials.rimMat, "rim material loaded");
    rim.SetMainColor(s.stockRimColor);
    rim.SetFloat("_Glossiness", s.stockRimSoftness);
    rim.SetFloat("_Metallic", s.stockRimMetallic);

    for (auto& m : body) {
        eng::Need(m, "shared car material loaded")
            .SetFloat("_Glossiness", TheManager::materials.softnessMultiplier * s.stockBodySoftness);
        m->SetFloat("_ReflectionGlossiness", s.stockBodySoftness);
        m->SetFloat("_Metallic", TheManager::materials.paintMetallic);
    }
    eng::Need(TheManager::materials.caliperMat, "caliper material loaded")
        .SetFloat("_Glossiness", TheManager::materials.softnessMultiplier * s.stockBodySoftness);
    TheManager::materials.caliperMat->SetFloat("_Metallic", 0);

    eng::Need(TheManager::materials.windowMat, "window material loaded").SetColor("_Color", s.stockWindowColor);
    eng::Need(TheManager::materials.sideBackWindowMat, "side and back window material loaded")
        .SetMainColor(s.stockWindowColor);
}

void MainGarageManager::UpdateCarLeds() {
    eng::Object& led = *carKeeper->ledProjector;
    eng::Projector& ledProjector = eng::Need(led.GetComponent<eng::Projector>(), "Projector on the LED projector");
    eng::Projector& shadow =
        eng::Need(carKeeper->shadowProjector->GetComponent<eng::Projector>(), "Projector on the shadow projector");
    if (Prefs::GetInt(currentCarID + "CarLedEnabled") == 1) {
        led.SetActive(true);
        shadow.orthographicSize = ledProjector.orthographicSize * 0.7f;
        eng::Need(TheManager::materials.carLedMat, "LED material loaded")
            .SetMainColor(Prefs::GetColor(currentCarID + "CurrentCarLedColor"));
    } else {
        led.SetActive(false);
        shadow.orthographicSize = ledProjector.orthographicSize / 1.15f;
    }
}

void MainGarageManager::SetActiveArrows() {
    SetButtonEnabled(*rightArrowCars, true);
    SetButtonEnabled(*leftArrowCars, true);
    if (currentCarNumber + 1 == int(cars.size())) SetButtonEnabled(*rightArrowCars, false);
    if (currentCarNumber == 0) SetButtonEnabled(*leftArrowCars, false);
}

void MainGarageManager::SetActiveAllButtons(bool active) {
    SetButtonEnabled(*rightArrow, active);
    SetButtonEnabled(*leftArrow, active);
    SetButtonEnabled(*settingsButton, active);
    SetButtonEnabled(*openMarketButton, active);
    SetActiveArrows();
}

void MainGarageManager::OpenMarket() {
    AdvertisingSystem::ADShowNative();
    blurEffect->blurSize = 6;
    blurEffect->SetEnabled(true);
    freezeCo = StartRoutine(FreezeFrame());

    // The market outlives the scene once made (the free-roam scene shows the same one), so it is
    // a root of its own with its own canvas, not a child of this scene's UI.
    if (!TheManager::rig.marketParent) {
        auto& market = eng::Need(eng::LoadResource<eng::Template>("MenuObjects/MarketParent"),
                                 "template \"MenuObjects/MarketParent\"");
        TheManager::rig.marketParent = GetWorld().Instantiate(*market.Root(), uiRootObject->Position(), eng::Quat{});
    }
    TheManager::rig.marketParent->SetPosition(uiRootObject->Position());
    FadeIn(TheManager::rig.marketParent);
    Hide(mainMenuParent);
    // The frozen garage shows through the market, except over the map list.
    TheManager::rig.shopManager->background->SetActive(currentMenu == "Maps");
    Hide(bankAdvisorParent);
    Prefs::SetInt("BankOpened", 1);
}

void MainGarageManager::CloseMarket() {
    UpdateMainLabels();
    Hide(TheManager::rig.marketParent);
    DisableBlur();
    Show(mainMenuParent);
}
