// Buying the shown car, the shared purchase confirmation, and the garage's rewarded diamond.
#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/RewardedAdTimer.h"

namespace {
const char* BalanceKey(const StockCarProperties& record) { return record.diamondPrice ? "Diamond" : "Cash"; }
}  // namespace

void MainGarageManager::BuyCar() {
    // Exactly the price is enough.
    if (Prefs::GetInt(BalanceKey(*scp)) < currentPrice)
        NotEnoughCash();
    else
        CarBuy();
}

void MainGarageManager::NotEnoughCash() {
    // The market itself is the answer: no message.
    OpenMarket();
    Hide(buyConfirmationParent);
}

void MainGarageManager::CarBuy() {
    SetAlpha(buyConfirmationParent, 0);
    RestartTween(buyConfirmationParent, "TweenAlpha");
    RestartTween(buyConfirmationPivot, "TweenScale");
    Show(buyConfirmationParent);
    if (scp->diamondPrice) {
        SetText(diamondConfirmPriceLabel, eng::FormatN0(currentPrice));
        SetText(diamondConfirmBankLabel, eng::FormatN0(Prefs::GetInt("Diamond")));
        Show(diamondPriceConfirmationParent);
        Hide(cashPriceConfirmationParent);
    } else {
        SetText(buyPriceLabel, eng::FormatN0(currentPrice));
        SetText(buyBankLabel, eng::FormatN0(Prefs::GetInt("Cash")));
        Show(cashPriceConfirmationParent);
        Hide(diamondPriceConfirmationParent);
    }
}

void MainGarageManager::BuyNo() { Hide(buyConfirmationParent); }

// One confirmation panel serves every purchase of the garage; the open screen decides what yes buys.
void MainGarageManager::ConfirmYes() {
    if (currentMenu == "Garage") {
        BuyCarYes();
    }
    // Customisation, wheels and stance: the open editor's change.
    else if (currentMenu == "Visual" || currentMenu == "Parts") {
        ApplyChanges();
    }
    // The map list: the centred map.
    else if (currentMenu == "Maps") {
        UnlockMapYes();
    }
    Hide(buyConfirmationParent);
    UpdateMainLabels();
}

void MainGarageManager::BuyCarYes() {
    scp = &eng::Need(eng::At(cars, currentCarNumber)->GetComponent<StockCarProperties>(),
                     "StockCarProperties on the shown car");
    const StockCarProperties& bought = *scp;
    const std::string id = bought.carID;

    // The confirmation opened only after the balance test passed: no second test here.
    Prefs::AddInt(BalanceKey(bought), -bought.price);
    Prefs::SetInt(id, 1);
    Prefs::SetString("CurrentCarID", id);
    // The new-car defaults are written under currentCarID.
    currentCarID = id;
    SetCarPrefs();
    CarPerformance::GetCurrentCarValues(true);

    SetButtonEnabled(*openMapsButton, true);
    Hide(carLockedParent);
    Show(carDashboardParent);
    SetText(totalDriveLabel, "0");
    SetText(bestDriftLabel, "0");
    SetText(bestJumpLabel, "0");

    SetAlpha(purchasedCarParent, 0);
    Show(purchasedCarParent);
    RestartTween(purchasedCarParent, "TweenAlpha");
    RestartTween(purchasedCarPivot, "TweenScale");
    RestartTween(purchasedBackground, "TweenColor");
    RestartTween(purchasedCarVortex, "TweenAlpha");
    RestartTween(purchasedCarVortex, "TweenScale");
    RestartTween(purchasedCarVortex, "TweenRotation");

    Show(customizationButtonsParent);
    effectAudioSource->PlayOneShot(carPurchasedClip);
}

void MainGarageManager::ClosePurchased() {
    Hide(purchasedCarParent);
    SetActiveAllButtons(true);
}

// ---- rewarded diamond ----

void MainGarageManager::ShowRewardedVideo() { HandleShowResult(); }

void MainGarageManager::HandleShowResult() {
    Hide(adLoadingParent);
    if (RewardedAdTimer::Ready()) Prefs::AddInt("Diamond", 1);
    // The thanks show even when the cool-down was too short to pay.
    Show(rewardAdSuccesParent);
    SetButtonEnabled(*rewardedVideoButton, false);
    RewardedAdTimer::Restart();
    UpdateMainLabels();
}

void MainGarageManager::CloseRewardedAdSucces() { Hide(rewardAdSuccesParent); }

CARSHOP_COMPONENT(MainGarageManager) {
    t.Field("buyConfirmationParent", &MainGarageManager::buyConfirmationParent)
        .Field("buyConfirmationPivot", &MainGarageManager::buyConfirmationPivot)
        .Field("cashPriceConfirmationParent", &MainGarageManager::cashPriceConfirmationParent)
        .Field("diamondPriceConfirmationParent", &MainGarageManager::diamondPriceConfirmationParent)
        .Field("buyPriceLabel", &MainGarageManager::buyPriceLabel)
        .Field("buyBankLabel", &MainGarageManager::buyBankLabel)
        .Field("diamondConfirmPriceLabel", &MainGarageManager::diamondConfirmPriceLabel)
        .Field("diamondConfirmBankLabel", &MainGarageManager::diamondConfirmBankLabel)
        .Field("purchasedCarParent", &MainGarageManager::purchasedCarParent)
        .Field("purchasedCarPivot", &MainGarageManager::purchasedCarPivot)
        .Field("purchasedBackground", &MainGarageManager::purchasedBackground)
        .Field("purchasedCarVortex", &MainGarageManager::purchasedCarVortex)
        .Field("effectAudioSource", &MainGarageManager::effectAudioSource)
        .Field("carPurchasedClip", &MainGarageManager::carPurchasedClip)
        .Field("rewardAdSuccesParent", &MainGarageManager::rewardAdSuccesParent)
        .Field("adLoadingParent", &MainGarageManager::adLoadingParent)
        .Field("rewardedVideoButton", &MainGarageManager::rewardedVideoButton)
        .Field("currentButtonNumber", &MainGarageManager::currentButtonNumber)
        .Field("buttonSprites", &MainGarageManager::buttonSprites)
        .Field("buttonNameLabel", &MainGarageManager::buttonNameLabel)
        .Field("currentButtonName", &MainGarageManager::currentButtonName)
        .Field("currentCustomizationPrice", &MainGarageManager::currentCustomizationPrice)
        .Method("UpdateShowingCar", &MainGarageManager::UpdateShowingCar)
        .Method("BuyCar", &MainGarageManager::BuyCar)
        .Method("CarBuy", &MainGarageManager::CarBuy)
        .Method("ConfirmYes", &MainGarageManager::ConfirmYes)
        .Method("BuyCarYes", &MainGarageManager::BuyCarYes)
        .Method("BuyNo", &MainGarageManager::BuyNo)
        .Method("NotEnoughCash", &MainGarageManager::NotEnoughCash)
        .Method("ClosePurchased", &MainGarageManager::ClosePurchased)
        .Method("ShowRewardedVideo", &MainGarageManager::ShowRewardedVideo)
        .Method("HandleShowResult", &MainGarageManager::HandleShowResult)
        .Method("CloseRewardedAdSucces", &MainGarageManager::CloseRewardedAdSucces)
        .Method("DisableArrows", &MainGarageManager::DisableArrows)
        .Method("UpdateButtonLabel", &MainGarageManager::UpdateButtonLabel);
}
