// Buying the shown car, the shared purchase confirmation, and the garage's rewarded diamond.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Button.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/MapList.h"
#include "game/garage/Showroom.h"
#include "game/host/RewardedAdTimer.h"
#include "game/market/MarketUi.h"

using namespace GarageUi;

namespace {
// The balance a car is paid from. BuyCar's test and BuyCarYes's charge both use it, so they cannot
// look at different currencies.
const char* BalanceKey(const StockCarProperties& record) { return record.diamondPrice ? "Diamond" : "Cash"; }
}  // namespace

void Showroom::BuyCar() {
    // Exactly the price is enough.
    if (Prefs::GetInt(BalanceKey(*garage->scp)) < garage->currentPrice)
        NotEnoughCash();
    else
        CarBuy();
}

void Showroom::NotEnoughCash() {
    // The market itself is the answer: no message.
    OpenMarket();
    Hide(buyConfirmationParent);
}

void Showroom::CarBuy() {
    if (!garage->scp->diamondPrice) {
        AskCashPurchase(garage->currentPrice, Prefs::GetInt("Cash"));
        return;
    }
    SetAlpha(buyConfirmationParent, 0);
    RestartTween(buyConfirmationParent, "TweenAlpha");
    RestartTween(buyConfirmationPivot, "TweenScale");
    Show(buyConfirmationParent);
    SetText(diamondConfirmPriceLabel, eng::FormatN0(garage->currentPrice));
    SetText(diamondConfirmBankLabel, eng::FormatN0(Prefs::GetInt("Diamond")));
    Show(diamondPriceConfirmationParent);
    Hide(cashPriceConfirmationParent);
}

void Showroom::BuyNo() { CloseConfirmation(); }

void Showroom::CloseConfirmation() { Hide(buyConfirmationParent); }

void Showroom::AskCashPurchase(int price, int balance) {
    SetAlpha(buyConfirmationParent, 0);
    RestartTween(buyConfirmationParent, "TweenAlpha");
    RestartTween(buyConfirmationPivot, "TweenScale");
    Show(buyConfirmationParent);
    SetText(buyPriceLabel, eng::FormatN0(price));
    SetText(buyBankLabel, eng::FormatN0(balance));
    // A panel asked about a diamond car before must not keep that currency.
    Hide(diamondPriceConfirmationParent);
    Show(cashPriceConfirmationParent);
}

// One confirmation panel serves every purchase of the garage; the open screen decides what yes buys.
void Showroom::ConfirmYes() {
    if (garage->currentMenu == GarageMenu::Garage) {
        BuyCarYes();
    }
    // Customisation, wheels and stance: the open editor's change.
    else if (garage->currentMenu == GarageMenu::Visual || garage->currentMenu == GarageMenu::Parts) {
        garage->customization->ApplyChanges();
    }
    // The map list: the centred map.
    else if (garage->currentMenu == GarageMenu::Maps) {
        garage->maps->UnlockMapYes();
    }
    Hide(buyConfirmationParent);
    garage->UpdateMainLabels();
}

void Showroom::BuyCarYes() {
    garage->scp = &eng::Need(eng::At(garage->cars, garage->currentCarNumber)->GetComponent<StockCarProperties>(),
                             "StockCarProperties on the shown car");
    const StockCarProperties& bought = *garage->scp;
    const std::string id = bought.carID;

    // The confirmation opened only after the balance test passed: no second test here.
    Prefs::AddInt(BalanceKey(bought), -bought.price);
    Prefs::SetInt(id, 1);
    Prefs::SetString("CurrentCarID", id);
    // The new-car defaults are written under currentCarID.
    garage->currentCarID = id;
    garage->SetCarPrefs();
    CarPerformance::GetCurrentCarValues(true);

    SetButtonEnabled(*openMapsButton, true);
    Hide(carLockedParent);
    ShowPriceCard();
    Show(carDashboardParent);
    SetText(garage->totalDriveLabel, "0");
    SetText(garage->bestDriftLabel, "0");
    SetText(garage->bestJumpLabel, "0");

    SetAlpha(purchasedCarParent, 0);
    Show(purchasedCarParent);
    RestartTween(purchasedCarParent, "TweenAlpha");
    RestartTween(purchasedCarPivot, "TweenScale");
    RestartTween(purchasedBackground, "TweenColor");
    RestartTween(purchasedCarVortex, "TweenAlpha");
    RestartTween(purchasedCarVortex, "TweenScale");
    RestartTween(purchasedCarVortex, "TweenRotation");

    Show(customizationButtonsParent);
    garage->effectAudioSource->PlayOneShot(carPurchasedClip);
}

void Showroom::ClosePurchased() {
    Hide(purchasedCarParent);
    SetActiveAllButtons(true);
}

// ---- rewarded diamond ----

void Showroom::ShowRewardedVideo() { HandleShowResult(); }

void Showroom::HandleShowResult() {
    Hide(adLoadingParent);
    if (RewardedAdTimer::Ready()) Prefs::AddInt("Diamond", 1);
    // The thanks show even when the cool-down was too short to pay.
    Show(rewardAdSuccesParent);
    SetButtonEnabled(*rewardedVideoButton, false);
    RewardedAdTimer::Restart();
    garage->UpdateMainLabels();
}

void Showroom::CloseRewardedAdSucces() { Hide(rewardAdSuccesParent); }
