// Showroom: opening it, price and performance bars, the stock look, LEDs, arrows, the market over the garage.
#include "game/garage/Showroom.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/math/Quat.h"
#include "engine/math/Rounding.h"
#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/CameraRotateAround.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/AdvertisingSystem.h"
#include "game/market/MarketUi.h"
#include "game/market/ShopManager.h"

using namespace GarageUi;

using eng::Vec3;
constexpr float K = GarageUi::Keep;

void Showroom::OpenCars() {
    AdvertisingSystem::ADShowTable();
    Hide(garage->firstMenuParent);
    Hide(garage->driveParent);
    Show(garage->carsMenuParent);
    RotateTo(garage->cameraCenter, {K, -145, 0}, 1);
    MoveTo(garage->cameraCenter, {-0.818f, 1.25f, 0.5f}, 1);
    // Turns the orbit pivot back to zero so that a view the player had rotated does not skew the
    // showroom angle.
    garage->cameraRotateAround->reset = true;
    RotateTo(garage->cameraRotatePivot, {0, 0, 0}, 1, "easeInOutCubic", true);
    // Recomputed on every opening, since LockCarArrows may have left both arrows off.
    SetActiveArrows();
    garage->currentMenu = GarageMenu::Garage;
}

void Showroom::SelectCarButton() {
    // The result can be ignored because OpenFirstMenu shows whichever car the pref names, which is
    // also why this call must come first. With A saved, selecting an owned B keeps B, while
    // selecting a locked B brings A back.
    garage->MakeShownCarCurrent();
    garage->OpenFirstMenu();
}

// The car has a single price number, and diamondPrice is a flag that says which currency it is in.
// Each branch shows one parent and hides the other, so a price from the previous car in the other
// currency does not stay on screen.
void Showroom::UpdateCarValues() {
    if (garage->scp->diamondPrice) {
        SetText(diamondPriceLabel, eng::FormatN0(garage->scp->price));
        Show(diamondPriceParent);
        Hide(cashPriceParent);
    } else {
        SetText(priceLabel, eng::FormatN0(garage->scp->price));
        Show(cashPriceParent);
        Hide(diamondPriceParent);
    }
    ShowPriceCard();
    UpdatePerformanceBars();
}

// A car the player owns has no price to show: the card would read as an offer to buy it again.
void Showroom::ShowPriceCard() {
    // The card is the object above the cash price. Ownership is looked up by currentCarID while
    // the price comes from scp, so both must describe the same car when this runs. If there is no
    // parent, nothing happens.
    if (eng::Object* card = cashPriceParent->Parent()) card->SetActive(Prefs::GetInt(garage->currentCarID) != 1);
}

void Showroom::UpdatePerformanceBars() {
    // Refreshes the normalized values in TheManager::performance that the bars below read, so it
    // has to run first.
    CarPerformance::GetNormalizedPerformanceValues(true);
    // A fully upgraded car may run a little past the bar's frame.
    auto bar = [](const ObjRef& o, float v) { o->SetLocalScale({std::clamp(v, 0.0f, 1.16f), 1, 1}); };
    // The value becomes the bar's x scale: 0.8 stays 0.8, 1.3 is cut to 1.16 and a negative value
    // becomes 0.
    bar(accelerationBar, TheManager::performance.normalizedTorque);
    bar(handlingBar, TheManager::performance.normalizedHandling);
    bar(offroadBar, TheManager::performance.normalizedOffroad);
}

// Puts the shown car's stock look onto the materials held in TheManager. These are shared rather
// than copied per car, so whatever else uses them changes as well. Need checks each material
// before its first use, so one that is not loaded is reported by name.
void Showroom::UpdateMaterials() {
    const StockCarProperties& s = *garage->scp;
    // The four body parts are listed once because they are walked twice, here for the colour and
    // further down for the gloss.
    const auto body = {TheManager::materials.carMainMaterial, TheManager::materials.hoodMat,
                       TheManager::materials.roofMat, TheManager::materials.spoilerMat};
    for (auto& m : body) eng::Need(m, "shared car material loaded").SetMainColor(s.stockColor);
    eng::Need(TheManager::materials.caliperMat, "caliper material loaded").SetMainColor(s.stockCaliperColor);

    // The plain texture replaces any vinyl left on the body, hood and roof by an earlier look. The
    // spoiler is not in this list, so its overlay is not touched.
    const auto plain = eng::LoadResource<eng::Texture>("Vinyls/Plain/000");
    for (auto& m :
         {TheManager::materials.carMainMaterial, TheManager::materials.hoodMat, TheManager::materials.roofMat})
        eng::Need(m, "shared car material loaded").SetTexture("_OverlayMainTex", plain);

    eng::Material& rim = eng::Need(TheManager::materials.rimMat, "rim material loaded");
    rim.SetMainColor(s.stockRimColor);
    // The rim's softness goes in unscaled, unlike the body's, which is multiplied by
    // softnessMultiplier below.
    rim.SetFloat("_Glossiness", s.stockRimSoftness);
    rim.SetFloat("_Metallic", s.stockRimMetallic);

    for (auto& m : body) {
        // Only _Glossiness takes the multiplier; the reflection gets the car's own softness. With
        // a softness of 0.8 and a multiplier of 0.5, the paint gets 0.4 and its reflection 0.8.
        eng::Need(m, "shared car material loaded")
            .SetFloat("_Glossiness", TheManager::materials.softnessMultiplier * s.stockBodySoftness);
        m->SetFloat("_ReflectionGlossiness", s.stockBodySoftness);
        m->SetFloat("_Metallic", TheManager::materials.paintMetallic);
    }
    // The caliper has a stock colour of its own but borrows the body's softness, and its metallic
    // value is fixed at 0 where the body uses paintMetallic.
    eng::Need(TheManager::materials.caliperMat, "caliper material loaded")
        .SetFloat("_Glossiness", TheManager::materials.softnessMultiplier * s.stockBodySoftness);
    TheManager::materials.caliperMat->SetFloat("_Metallic", 0);

    // Both window materials take the same stock colour, though this one is set through the named
    // _Color property and the other through its main colour.
    eng::Need(TheManager::materials.windowMat, "window material loaded").SetColor("_Color", s.stockWindowColor);
    eng::Need(TheManager::materials.sideBackWindowMat, "side and back window material loaded")
        .SetMainColor(s.stockWindowColor);
}

// Shows or hides the LED glow under the car and sizes the shadow to suit. The switch and the
// colour are prefs prefixed with the car's ID, so each car keeps its own.
void Showroom::UpdateCarLeds() {
    eng::Object& led = *garage->carKeeper->ledProjector;
    eng::Projector& ledProjector = eng::Need(led.GetComponent<eng::Projector>(), "Projector on the LED projector");
    eng::Projector& shadow = eng::Need(garage->carKeeper->shadowProjector->GetComponent<eng::Projector>(),
                                       "Projector on the shadow projector");
    if (Prefs::GetInt(garage->currentCarID + "CarLedEnabled") == 1) {
        led.SetActive(true);
        // The shadow is derived from the LED projector's size in both cases and is smaller while
        // the glow is on. With an LED size of 2 it is 1.4 here and about 1.74 in the other branch.
        shadow.orthographicSize = ledProjector.orthographicSize * 0.7f;
        eng::Need(TheManager::materials.carLedMat, "LED material loaded")
            .SetMainColor(Prefs::GetColor(garage->currentCarID + "CurrentCarLedColor"));
    } else {
        led.SetActive(false);
        shadow.orthographicSize = ledProjector.orthographicSize / 1.15f;
    }
}

// Both arrows are switched on first and then the one at an end of the list is switched off, so
// nothing from the previous car carries over. With five cars, number 4 loses the right arrow and
// number 0 the left; a single car loses both.
void Showroom::SetActiveArrows() {
    SetButtonEnabled(*rightArrowCars, true);
    SetButtonEnabled(*leftArrowCars, true);
    if (garage->currentCarNumber + 1 == int(garage->cars.size())) SetButtonEnabled(*rightArrowCars, false);
    if (garage->currentCarNumber == 0) SetButtonEnabled(*leftArrowCars, false);
}

// The lock lasts only until SetActiveArrows runs again, and SetActiveAllButtons calls it whichever
// value it is given.
void Showroom::LockCarArrows() {
    SetButtonEnabled(*rightArrowCars, false);
    SetButtonEnabled(*leftArrowCars, false);
}

void Showroom::SetActiveAllButtons(bool active) {
    SetButtonEnabled(*rightArrow, active);
    SetButtonEnabled(*leftArrow, active);
    SetButtonEnabled(*settingsButton, active);
    SetButtonEnabled(*openMarketButton, active);
    // The car arrows follow the place in the car list, not the argument. A screen that needs them
    // off must call LockCarArrows after this.
    SetActiveArrows();
}

void Showroom::OpenMarket() {
    AdvertisingSystem::ADShowNative();
    garage->blurEffect->blurSize = 6;
    garage->blurEffect->SetEnabled(true);
    // Started after the blur is on, because the routine captures the picture a frame later.
    // CloseMarket ends it through DisableBlur.
    garage->StartFreezeFrame();

    // The market outlives the scene once made (the free-roam scene shows the same one), so it is
    // a root of its own with its own canvas, not a child of this scene's UI.
    if (!TheManager::rig.marketParent) {
        // The template is loaded and instantiated only while no market exists; later openings
        // reuse the object kept in TheManager::rig.
        auto& market = eng::Need(eng::LoadResource<eng::Template>("MenuObjects/MarketParent"),
                                 "template \"MenuObjects/MarketParent\"");
        TheManager::rig.marketParent =
            GetWorld().Instantiate(*market.Root(), garage->uiRootObject->Position(), eng::Quat{});
    }
    // Done on every opening, because a market made earlier may still stand where another scene's
    // UI was.
    TheManager::rig.marketParent->SetPosition(garage->uiRootObject->Position());
    FadeIn(TheManager::rig.marketParent);
    Hide(garage->mainMenuParent);
    // The frozen garage shows through the market, except over the map list.
    TheManager::rig.shopManager->background->SetActive(garage->currentMenu == GarageMenu::Maps);
    Hide(garage->bankAdvisorParent);
    Prefs::SetInt("BankOpened", 1);
}

// Undoes OpenMarket: the garage labels are refreshed, the camera draws live again and the main
// menu returns. The market is hidden, not destroyed, since the next opening reuses it. As an
// override of MarketHost, it can be called by code that knows only that interface.
void Showroom::CloseMarket() {
    garage->UpdateMainLabels();
    Hide(TheManager::rig.marketParent);
    garage->DisableBlur();
    Show(garage->mainMenuParent);
}

// The strings are the names that scene data and buttons use, including the odd spellings such as
// "rewardAdSuccesParent", so correcting one here alone would break its link.
CARSHOP_COMPONENT(Showroom) {
    t.Field("rightArrowCars", &Showroom::rightArrowCars)
        .Field("leftArrowCars", &Showroom::leftArrowCars)
        .Field("rightArrow", &Showroom::rightArrow)
        .Field("leftArrow", &Showroom::leftArrow)
        .Field("settingsButton", &Showroom::settingsButton)
        .Field("openMarketButton", &Showroom::openMarketButton)
        .Field("openMapsButton", &Showroom::openMapsButton)
        .Field("priceLabel", &Showroom::priceLabel)
        .Field("diamondPriceLabel", &Showroom::diamondPriceLabel)
        .Field("cashPriceParent", &Showroom::cashPriceParent)
        .Field("diamondPriceParent", &Showroom::diamondPriceParent)
        .Field("carLockedParent", &Showroom::carLockedParent)
        .Field("customizationButtonsParent", &Showroom::customizationButtonsParent)
        .Field("carDashboardParent", &Showroom::carDashboardParent)
        .Field("accelerationBar", &Showroom::accelerationBar)
        .Field("handlingBar", &Showroom::handlingBar)
        .Field("offroadBar", &Showroom::offroadBar)
        .Method("OpenCars", &Showroom::OpenCars)
        .Method("SelectCarButton", &Showroom::SelectCarButton)
        .Method("OpenMarket", &Showroom::OpenMarket)
        .Method("CloseMarket", &Showroom::CloseMarket)
        .Method("UpdateCarValues", &Showroom::UpdateCarValues)
        .Method("UpdatePerformanceBars", &Showroom::UpdatePerformanceBars)
        .Method("UpdateMaterials", &Showroom::UpdateMaterials)
        .Method("UpdateCarLeds", &Showroom::UpdateCarLeds)
        .Method("SetActiveArrows", &Showroom::SetActiveArrows)
        .Method("SetActiveAllButtons", &Showroom::SetActiveAllButtons)
        .Field("buyConfirmationParent", &Showroom::buyConfirmationParent)
        .Field("buyConfirmationPivot", &Showroom::buyConfirmationPivot)
        .Field("cashPriceConfirmationParent", &Showroom::cashPriceConfirmationParent)
        .Field("diamondPriceConfirmationParent", &Showroom::diamondPriceConfirmationParent)
        .Field("buyPriceLabel", &Showroom::buyPriceLabel)
        .Field("buyBankLabel", &Showroom::buyBankLabel)
        .Field("diamondConfirmPriceLabel", &Showroom::diamondConfirmPriceLabel)
        .Field("diamondConfirmBankLabel", &Showroom::diamondConfirmBankLabel)
        .Field("purchasedCarParent", &Showroom::purchasedCarParent)
        .Field("purchasedCarPivot", &Showroom::purchasedCarPivot)
        .Field("purchasedBackground", &Showroom::purchasedBackground)
        .Field("purchasedCarVortex", &Showroom::purchasedCarVortex)
        .Field("carPurchasedClip", &Showroom::carPurchasedClip)
        .Field("rewardAdSuccesParent", &Showroom::rewardAdSuccesParent)
        .Field("adLoadingParent", &Showroom::adLoadingParent)
        .Field("rewardedVideoButton", &Showroom::rewardedVideoButton)
        .Field("currentButtonNumber", &Showroom::currentButtonNumber)
        .Field("buttonSprites", &Showroom::buttonSprites)
        .Field("buttonNameLabel", &Showroom::buttonNameLabel)
        .Field("currentButtonName", &Showroom::currentButtonName)
        .Method("UpdateShowingCar", &Showroom::UpdateShowingCar)
        .Method("BuyCar", &Showroom::BuyCar)
        .Method("CarBuy", &Showroom::CarBuy)
        .Method("ConfirmYes", &Showroom::ConfirmYes)
        .Method("BuyCarYes", &Showroom::BuyCarYes)
        .Method("BuyNo", &Showroom::BuyNo)
        .Method("NotEnoughCash", &Showroom::NotEnoughCash)
        .Method("ClosePurchased", &Showroom::ClosePurchased)
        .Method("ShowRewardedVideo", &Showroom::ShowRewardedVideo)
        .Method("HandleShowResult", &Showroom::HandleShowResult)
        .Method("CloseRewardedAdSucces", &Showroom::CloseRewardedAdSucces)
        .Method("DisableArrows", &Showroom::DisableArrows)
        .Method("UpdateButtonLabel", &Showroom::UpdateButtonLabel);
}
