// The market on the road: opened from the driving screen, the pause menu, the challenge offer and
// the diamond-paid buttons, over the frozen frame; closed back to where it was opened. And the
// shop-entry prompt at the car shop and the tuning shop.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/ScreenHelpers.h"
#include "game/host/AdvertisingSystem.h"
#include "game/market/ShopManager.h"

using freeroam::Hide;
using freeroam::Show;

namespace {}  // namespace

// Opens the market over a stopped drive and closes it back to the screen it came from. OpenMarket
// halts the car, its inputs and time, creates the market object once, keeps it in TheManager::rig,
// and hides the screen beneath according to paused, eventMenu and map. CloseMarket reads paused
// and eventMenu again to choose what comes back, so they must hold the same values as at opening.
// ShopTrigger separately shows or hides the prompt that leads into a shop.
void MenuController::OpenMarket() {
    // A tap in the first frames of the road, before the car is built, waits for the car.
    if (!vehicleController) return;
    AdvertisingSystem::ADShowNative();
    vehicleController->SetEnabled(false);
    Hide(gamePlayParent);
    ResetCarInputs();
    eng::Time::SetTimeScale(0);

    eng::Object& self = GetObject();
    // CloseMarket only hides this object, so a later opening finds it here and just moves it to
    // the controller's position.
    if (!TheManager::rig.marketParent) {
        auto& market = eng::Need(GetWorld().GetResources().Load<eng::Template>("MenuObjects/MarketParent"),
                                 "template \"MenuObjects/MarketParent\"");
        TheManager::rig.marketParent = GetWorld().Instantiate(*market.Root(), self.Position(), eng::Quat::Identity());
    }
    eng::Object& market = *TheManager::rig.marketParent;
    TheManager::AlphaTweener(&market);
    market.SetPosition(self.Position());
    market.SetActive(true);
    TheManager::AlphaTweener(&market);
    Hide(topBarParent);

    if (paused) Hide(pauseParent);
    if (eventMenu)
        if (eng::Object* offer = eventTriggerParent.Get()) offer->SetActive(false);
    ShopManager& shop = *TheManager::rig.shopManager;
    // Over the map the shop background hangs under this object instead of the market; CloseMarket
    // returns it to the market whichever way it was opened.
    if (map) {
        Show(shop.background);
        shop.background->SetParent(&self);
    }
    // PauseGame has already set the same blur and started the freeze frame, so a market opened
    // from the pause menu does neither again.
    if (!paused && !eventMenu && !map) {
        if (eng::BlurEffect* blur = constantBlurEffect.Get()) {
            blur->blurSize = 5;
            blur->SetEnabled(true);
        }
        StartFreezeFrame();
    }
}

// Expects OpenMarket to have run, as it uses the market object made there. Time stays at 0 on the
// way back to the pause menu or the offer; only the return to driving sets it to 1.
void MenuController::CloseMarket() {
    ShopManager& shop = *TheManager::rig.shopManager;
    eng::Object& market = *TheManager::rig.marketParent;
    Hide(shop.background);
    shop.background->SetParent(&market);
    UpdateTopBar();
    market.SetActive(false);
    freezeFrameCo.Stop();

    if (!paused && !eventMenu) {
        Show(gamePlayParent);
        EnableCarSounds(true);
        eng::Time::SetTimeScale(1);
        ResetCarInputs();
        SetActiveAllButtons(true);
        vehicleController->SetEnabled(true);
    }
    // The pause menu keeps its blur; the other ways back drop it.
    if (paused) {
        Show(topBarParent);
        Show(pauseParent);
        vehicleController->SetEnabled(false);
    } else {
        DisableBlur();
    }
    if (eventMenu) {
        Show(topBarParent);
        if (eng::Object* offer = eventTriggerParent.Get()) offer->SetActive(true);
        vehicleController->SetEnabled(false);
    }
}

// Unlike CloseMarket this asks nothing about paused or eventMenu: time runs again in either case,
// while the market object and the HUD stay as they are.
void MenuController::CloseMarketAsk() {
    EnableCarSounds(true);
    eng::Time::SetTimeScale(1);
    ResetCarInputs();
    SetActiveAllButtons(true);
    DisableBlur();
}

void MenuController::ShopTrigger(const std::string& shopName, bool stayingInside) {
    if (!stayingInside) {
        Hide(shopEnterParent);
        return;
    }
    eng::Need(shopEnterButton.Get(), "shop enter button").sceneName = shopName;
    eng::Object& panel = *shopEnterParent;
    // Set before the panel is shown, so that it fades in instead of standing there whole for a
    // frame.
    freeroam::SetAlpha(panel, 0);
    TheManager::AlphaTweener(&panel);
    TheManager::PositionTweener(&*shopEnterPivot);
    Show(shopEnterParent);
    // Another name would leave the previous texts in place, though the button has already taken
    // that name as its scene.
    if (shopName == "TuningShop") {
        shopEnterTitle->SetText(Localized("TUNING SHOP"));
        shopEnterDescription->SetText(Localized("Enter to install better car parts."));
    } else if (shopName == "CarShop") {
        shopEnterTitle->SetText(Localized("CAR SHOP"));
        shopEnterDescription->SetText(Localized("Enter to buy a new car."));
    }
}

CARSHOP_COMPONENT(MenuController) {
    t.Field("shopEnterParent", &MenuController::shopEnterParent)
        .Field("shopEnterPivot", &MenuController::shopEnterPivot)
        .Field("shopEnterTitle", &MenuController::shopEnterTitle)
        .Field("shopEnterDescription", &MenuController::shopEnterDescription)
        .Field("shopEnterButton", &MenuController::shopEnterButton)
        .Field("map", &MenuController::map)
        .Method("OpenMarket", &MenuController::OpenMarket)
        .Method("CloseMarket", &MenuController::CloseMarket)
        .Method("CloseMarketAsk", &MenuController::CloseMarketAsk);
}
