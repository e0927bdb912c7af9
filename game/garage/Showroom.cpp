// Showroom: opening it, price and performance bars, the stock look, LEDs, arrows, the market over the garage.
#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarKeeper.h"
#include "game/car/StockCarProperties.h"
#include "game/core/TheManager.h"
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
    TheManager::GetNormalizedPerformanceValues(true);
    // A fully upgraded car may run a little past the bar's frame.
    auto bar = [](const ObjRef& o, float v) { o->SetLocalScale({std::clamp(v, 0.0f, 1.16f), 1, 1}); };
    bar(accelerationBar, TheManager::normalizedTorque);
    bar(handlingBar, TheManager::normalizedHandling);
    bar(offroadBar, TheManager::normalizedOffroad);
}

void MainGarageManager::UpdateMaterials() {
    const StockCarProperties& s = *scp;
    const auto body = {TheManager::carMainMaterial, TheManager::hoodMat, TheManager::roofMat, TheManager::spoilerMat};
    auto need = [](const std::shared_ptr<eng::Material>& m) -> eng::Material& {
        if (!m) eng::ThrowMissing("a shared car material is not loaded");
        return *m;
    };
    for (auto& m : body) need(m).SetMainColor(s.stockColor);
    need(TheManager::caliperMat).SetMainColor(s.stockCaliperColor);

    const auto plain = eng::LoadResource<eng::Texture>("Vinyls/Plain/000");
    for (auto& m : {TheManager::carMainMaterial, TheManager::hoodMat, TheManager::roofMat})
        need(m).SetTexture("_OverlayMainTex", plain);

    eng::Material& rim = need(TheManager::rimMat);
    rim.SetMainColor(s.stockRimColor);
    rim.SetFloat("_Glossiness", s.stockRimSoftness);
    rim.SetFloat("_Metallic", s.stockRimMetallic);

    for (auto& m : body) {
        need(m).SetFloat("_Glossiness", TheManager::softnessMultiplier * s.stockBodySoftness);
        m->SetFloat("_ReflectionGlossiness", s.stockBodySoftness);
        m->SetFloat("_Metallic", TheManager::paintMetallic);
    }
    need(TheManager::caliperMat).SetFloat("_Glossiness", TheManager::softnessMultiplier * s.stockBodySoftness);
    TheManager::caliperMat->SetFloat("_Metallic", 0);

    need(TheManager::windowMat).SetColor("_Color", s.stockWindowColor);
    need(TheManager::sideBackWindowMat).SetMainColor(s.stockWindowColor);
}

void MainGarageManager::UpdateCarLeds() {
    eng::Object& led = *carKeeper->ledProjector;
    eng::Projector& ledProjector = GarageCar::Need<eng::Projector>(led, "the LED projector");
    eng::Projector& shadow = GarageCar::Need<eng::Projector>(*carKeeper->shadowProjector, "the shadow projector");
    if (Prefs::GetInt(currentCarID + "CarLedEnabled") == 1) {
        led.SetActive(true);
        shadow.orthographicSize = ledProjector.orthographicSize * 0.7f;
        if (!TheManager::carLedMat) eng::ThrowMissing("the LED material is not loaded");
        TheManager::carLedMat->SetMainColor(Prefs::GetColor(currentCarID + "CurrentCarLedColor"));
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
    if (!TheManager::marketParent) {
        auto market = eng::LoadResource<eng::Template>("MenuObjects/MarketParent");
        if (!market) eng::ThrowMissing("the template MenuObjects/MarketParent");
        TheManager::marketParent = GetWorld().Instantiate(*market->Root(), uiRootObject->Position(), eng::Quat{});
    }
    TheManager::marketParent->SetPosition(uiRootObject->Position());
    FadeIn(TheManager::marketParent);
    Hide(mainMenuParent);
    // The frozen garage shows through the market, except over the map list.
    TheManager::shopManager->background->SetActive(currentMenu == "Maps");
    Hide(bankAdvisorParent);
    Prefs::SetInt("BankOpened", 1);
}

void MainGarageManager::CloseMarket() {
    UpdateMainLabels();
    Hide(TheManager::marketParent);
    DisableBlur();
    Show(mainMenuParent);
}
