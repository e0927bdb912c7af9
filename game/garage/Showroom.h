#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/market/MarketHost.h"

namespace eng {
class AudioClip;
class Button;
class Label;
class Object;
class Texture;
}  // namespace eng
class MainGarageManager;

// The showroom: the garage's cars one at a time with their price and performance bars, buying
// the shown car (cash or diamonds), the purchase confirmation every garage purchase shares, the
// rewarded video and the market over the garage.
class Showroom : public eng::Component, public MarketHost {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    // ---- the showroom and the market (Showroom.cpp) ----
    void OpenCars();
    void SelectCarButton();
    void OpenMarket();
    void CloseMarket() override;
    void UpdateCarValues();
    void ShowPriceCard();
    void UpdatePerformanceBars();
    void UpdateMaterials();
    void UpdateCarLeds();
    void SetActiveArrows();
    // Both car arrows off while another screen takes over the showroom.
    void LockCarArrows();
    void SetActiveAllButtons(bool active);

    // ---- browsing (ShowroomBrowse.cpp) ----
    void UpdateShowingCar();
    void DisableArrows();
    void UpdateButtonLabel();

    // ---- purchase and the rewarded video (ShowroomPurchase.cpp) ----
    void BuyCar();
    void CarBuy();
    void ConfirmYes();
    void BuyCarYes();
    void BuyNo();
    void NotEnoughCash();
    // The shared confirmation asks for a cash price against the balance; yes buys what the open
    // screen offers.
    void AskCashPurchase(int price, int balance);
    void CloseConfirmation();
    void ClosePurchased();
    void ShowRewardedVideo();
    void HandleShowResult();
    void CloseRewardedAdSucces();  // spelled as buttons and the design text know it

    // The shared purchase confirmation and its cash and diamond variants.
    ObjRef buyConfirmationParent, buyConfirmationPivot, cashPriceConfirmationParent, diamondPriceConfirmationParent;
    LabelRef buyPriceLabel, buyBankLabel, diamondConfirmPriceLabel, diamondConfirmBankLabel;
    ObjRef purchasedCarParent, purchasedCarPivot, purchasedBackground, purchasedCarVortex;
    std::shared_ptr<eng::AudioClip> carPurchasedClip;
    ObjRef rewardAdSuccesParent, adLoadingParent;  // spelled as the scene data knows it
    ButtonRef rewardedVideoButton;
    // A carousel of the scene: its page, pages and name.
    int currentButtonNumber = 0;
    std::vector<std::shared_ptr<eng::Texture>> buttonSprites;
    LabelRef buttonNameLabel;
    std::string currentButtonName;
    // The showroom's controls, price and bars.
    ButtonRef rightArrowCars, leftArrowCars, rightArrow, leftArrow, settingsButton, openMarketButton, openMapsButton;
    LabelRef priceLabel, diamondPriceLabel;
    ObjRef cashPriceParent, diamondPriceParent, carLockedParent, customizationButtonsParent, carDashboardParent;
    ObjRef accelerationBar, handlingBar, offroadBar;

   private:
    eng::Routine UpdateButtonLabelCo();
};
