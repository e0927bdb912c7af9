#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/car/CarKeeper.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/CameraRotateAround.h"
#include "game/market/MarketHost.h"

class MainGarageManager;

class Showroom : public eng::Component, public MarketHost {
   public:
    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    // ---- showroom (Showroom.cpp) ----
    void OpenCars();
    void SelectCarButton();
    void OpenMarket();
    void CloseMarket() override;
    void UpdateCarValues();
    void UpdatePerformanceBars();
    void UpdateMaterials();
    void UpdateCarLeds();
    void SetActiveArrows();
    void SetActiveAllButtons(bool active);
    // ---- showroom purchase and upgrades (ShowroomBrowse.cpp, ShowroomPurchase.cpp, Upgrades.cpp) ----
    void UpdateShowingCar();
    void BuyCar();
    void CarBuy();
    void ConfirmYes();
    void BuyCarYes();
    void BuyNo();
    void NotEnoughCash();
    void ClosePurchased();
    void ShowRewardedVideo();
    void HandleShowResult();
    void CloseRewardedAdSucces();
    void DisableArrows();
    void UpdateButtonLabel();
    // The shared purchase confirmation and its cash and diamond variants.
    ObjRef buyConfirmationParent, buyConfirmationPivot, cashPriceConfirmationParent, diamondPriceConfirmationParent;
    LabelRef buyPriceLabel, buyBankLabel, diamondConfirmPriceLabel, diamondConfirmBankLabel;
    ObjRef purchasedCarParent, purchasedCarPivot, purchasedBackground, purchasedCarVortex;
    std::shared_ptr<eng::AudioClip> carPurchasedClip;
    ObjRef rewardAdSuccesParent, adLoadingParent;
    ButtonRef rewardedVideoButton;
    // A carousel of the scene: its page, pages and name.
    int currentButtonNumber = 0;
    std::vector<std::shared_ptr<eng::Texture>> buttonSprites;
    LabelRef buttonNameLabel;
    std::string currentButtonName;

   private:
    eng::Routine UpdateButtonLabelCo();

   public:
    // Showroom.
    ButtonRef rightArrowCars, leftArrowCars, rightArrow, leftArrow, settingsButton, openMarketButton, openMapsButton;
    LabelRef priceLabel, diamondPriceLabel;
    ObjRef cashPriceParent, diamondPriceParent, carLockedParent, customizationButtonsParent, carDashboardParent;
    ObjRef accelerationBar, handlingBar, offroadBar;
};
