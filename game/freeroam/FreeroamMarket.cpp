// The market on the road: opened from the driving screen, the pause menu, the challenge offer and
// the diamond-paid buttons, over the frozen frame; closed back to where it was opened. And the
// shop-entry prompt at the car shop and the tuning shop.
#include "game/freeroam/FreeroamMarket.h"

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
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/ScreenHelpers.h"
#include "game/host/AdvertisingSystem.h"
#include "game/market/ShopManager.h"

using freeroam::Hide;
using freeroam::Show;

namespace {}  // namespace

// Opening stops the car, sets the clock to 0, hides the driving screen and shows a market object;
// closing works out from flags what to bring back. overResult is tested first and returns early,
// then mc->paused and mc->eventMenu choose between the pause menu, the challenge offer and plain
// driving. The market object is kept in TheManager::rig, made on the first opening and only hidden
// afterwards. CloseMarket dereferences it, so an OpenMarket must have come before. ShopTrigger
// stands apart from this and only fills, shows or hides the shop-entry prompt.
void FreeroamMarket::OpenMarket() {
    // A tap in the first frames of the road, before the car is built, waits for the car.
    if (!mc->vehicleController) return;
    AdvertisingSystem::ADShowNative();
    // Opened from a result screen (a retry short of the stake), the market closes back to it.
    overResult = freeroam::IsShown(mc->challengeFlow->finishedParent);
    // Read before the clock is set to 0 below; taken later it would be 0, and the result screen
    // would stay frozen after closing.
    resultTimeScale = eng::Time::TimeScale();
    mc->vehicleController->SetEnabled(false);
    Hide(mc->gamePlayParent);
    mc->drivePause->ResetCarInputs();
    eng::Time::SetTimeScale(0);

    eng::Object& self = GetObject();
    // Instantiated only while the rig holds no market; later openings move the same object to this
    // one's position and show it again.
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
    Hide(mc->topBarParent);

    if (mc->paused) Hide(mc->pauseParent);
    if (mc->eventMenu)
        if (eng::Object* offer = mc->challengeFlow->eventTriggerParent.Get()) offer->SetActive(false);
    ShopManager& shop = *TheManager::rig.shopManager;
    // The backing hangs under this object while the market is open over the map; CloseMarket hides
    // it and gives it back to the market.
    if (map) {
        Show(shop.background);
        shop.background->SetParent(&self);
    }
    // Only an opening from the road or a result screen starts the blur and a new still here; over
    // the pause menu, the offer or the map the picture is left as it is.
    if (!mc->paused && !mc->eventMenu && !map) {
        if (eng::BlurEffect* blur = mc->constantBlurEffect.Get()) {
            blur->blurSize = 5;
            blur->SetEnabled(true);
        }
        mc->StartFreezeFrame();
    }
}

void FreeroamMarket::CloseMarket() {
    ShopManager& shop = *TheManager::rig.shopManager;
    eng::Object& market = *TheManager::rig.marketParent;
    Hide(shop.background);
    shop.background->SetParent(&market);
    mc->UpdateTopBar();
    market.SetActive(false);
    // FreezeFrameCo ends by switching the main camera off. Closed within its first frames, the
    // market would otherwise leave the camera to go dark afterwards, and the paused path below has
    // no DisableBlur to stop it.
    mc->freezeFrameCo.Stop();

    // The driving screen stays hidden, since the result panel comes back instead. A result screen
    // running at 0.5 is stored as 0.5 on opening and returns to 0.5 here, not to 1.
    if (overResult) {
        overResult = false;
        Show(mc->challengeFlow->finishedParent);
        eng::Time::SetTimeScale(resultTimeScale);
        mc->vehicleController->SetEnabled(true);
        mc->DisableBlur();
        return;
    }

    if (!mc->paused && !mc->eventMenu) {
        Show(mc->gamePlayParent);
        mc->drivePause->EnableCarSounds(true);
        eng::Time::SetTimeScale(1);
        mc->drivePause->ResetCarInputs();
        mc->SetActiveAllButtons(true);
        mc->vehicleController->SetEnabled(true);
    }
    // The time scale keeps the 0 set on opening, so the drive stays stopped under the pause menu,
    // and the still behind it is not taken down.
    if (mc->paused) {
        Show(mc->topBarParent);
        Show(mc->pauseParent);
        mc->vehicleController->SetEnabled(false);
    } else {
        mc->DisableBlur();
    }
    // As with the pause, time stays at 0 and the car disabled until the offer is dealt with; only
    // the live camera is back, through DisableBlur above.
    if (mc->eventMenu) {
        Show(mc->topBarParent);
        if (eng::Object* offer = mc->challengeFlow->eventTriggerParent.Get()) offer->SetActive(true);
        mc->vehicleController->SetEnabled(false);
    }
}

// Restores sound, clock, inputs, buttons and camera only. It does not hide the market, show the
// driving screen or enable the car, which CloseMarket does.
void FreeroamMarket::CloseMarketAsk() {
    mc->drivePause->EnableCarSounds(true);
    eng::Time::SetTimeScale(1);
    mc->drivePause->ResetCarInputs();
    mc->SetActiveAllButtons(true);
    mc->DisableBlur();
}

void FreeroamMarket::ShopTrigger(const std::string& shopName, bool stayingInside) {
    if (!stayingInside) {
        Hide(shopEnterParent);
        return;
    }
    // Set before the panel appears, so a tap on the button leads to the shop the car is standing
    // in.
    eng::Need(shopEnterButton.Get(), "shop enter button").sceneName = shopName;
    eng::Object& panel = *shopEnterParent;
    // Made transparent before Show, so the panel does not flash at full strength ahead of its
    // fade.
    freeroam::SetAlpha(panel, 0);
    TheManager::AlphaTweener(&panel);
    TheManager::PositionTweener(&*shopEnterPivot);
    Show(shopEnterParent);
    // Only these two names have texts; any other name still reaches the button but leaves the
    // labels as they were.
    if (shopName == "TuningShop") {
        shopEnterTitle->SetText(Localized("TUNING SHOP"));
        shopEnterDescription->SetText(Localized("Enter to install better car parts."));
    } else if (shopName == "CarShop") {
        shopEnterTitle->SetText(Localized("CAR SHOP"));
        shopEnterDescription->SetText(Localized("Enter to buy a new car."));
    }
}

CARSHOP_COMPONENT(FreeroamMarket) {
    // The strings are the names used through reflection, so renaming a C++ member does not require
    // changing them. overResult and resultTimeScale are left out because they matter only between
    // one opening and its closing.
    t.Field("shopEnterParent", &FreeroamMarket::shopEnterParent)
        .Field("shopEnterPivot", &FreeroamMarket::shopEnterPivot)
        .Field("shopEnterTitle", &FreeroamMarket::shopEnterTitle)
        .Field("shopEnterDescription", &FreeroamMarket::shopEnterDescription)
        .Field("shopEnterButton", &FreeroamMarket::shopEnterButton)
        .Field("map", &FreeroamMarket::map)
        .Method("OpenMarket", &FreeroamMarket::OpenMarket)
        .Method("CloseMarket", &FreeroamMarket::CloseMarket)
        .Method("CloseMarketAsk", &FreeroamMarket::CloseMarketAsk);
}
