/*
 * Checks the market and the shop prompt on the open road through the controller's own operations.
 * A test starts from a freshly loaded drive, sets flags and saved balances directly, calls an
 * operation and then reads the panels, the time scale and Prefs. Opening the market stops both
 * time and the car, and closing it restores driving, the pause menu or the offer according to the
 * controller's flags. Cases share one scene, so each loop has to put back what it changed. The
 * last test leaves the road for the garage and from then on looks things up in the world again.
 */
#include "DriveFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/market/ShopManager.h"

namespace {

class DriveMarketTest : public DriveFixture {};

// The market and pause buttons answer from the first frame of the road; before the car is
// built, a tap does nothing rather than stop on the missing car.
TEST_F(DriveMarketTest, ATapBeforeTheCarIsBuiltDoesNothing) {
    // The local name hides the fixture's log, so the check below reads this capture and not the
    // one that TearDown checks.
    eng::LogCapture log;
    // Kept so it can be put back. Clearing the controller's field imitates the time before the car
    // exists, while the car itself stays in the scene.
    eng::Ref<eng::VehicleController> car = mc->vehicleController;
    mc->vehicleController = {};
    // Recorded rather than assumed closed; a market panel that is not set yet counts as closed.
    bool wasOpen = TheManager::rig.marketParent && TheManager::rig.marketParent->ActiveInHierarchy();
    mc->freeroamMarket->OpenMarket();
    mc->drivePause->PauseGame();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    EXPECT_EQ(TheManager::rig.marketParent && TheManager::rig.marketParent->ActiveInHierarchy(), wasOpen);
    EXPECT_FALSE(mc->paused);
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    mc->vehicleController = car;
    // The same call opens the market once the car is back, which shows that the empty reference
    // was what stopped the earlier tap.
    mc->freeroamMarket->OpenMarket();
    ASSERT_TRUE(TheManager::rig.marketParent);
    EXPECT_TRUE(TheManager::rig.marketParent->ActiveInHierarchy());
    mc->freeroamMarket->CloseMarket();
}

TEST_F(DriveMarketTest, ClosingReturnsToWhereTheMarketWasOpened) {
    // The pause screen's panel, where this scene does not have its own yet.
    if (!mc->pauseParent) {
        // Starts hidden, as the driving and offer cases take no step of their own to hide it.
        eng::Object* pause = world->CreateObject("PausePanel", world->Find("UIRoot"));
        pause->SetActive(false);
        mc->pauseParent = pause;
    }
    struct Case {
        const char* from;
        bool paused, offer;
        bool driving;  // back to driving after the close
    };
    // After the close, driving gets time 1, the car and its controls back. The pause menu keeps
    // time at 0 and gets its panel and the top bar. The challenge offer also stays at time 0, with
    // the top bar but no pause panel.
    for (Case c : {Case{"driving", false, false, true}, Case{"pause menu", true, false, false},
                   Case{"challenge offer", false, true, false}}) {
        SCOPED_TRACE(c.from);
        // For the offer only the flag is set, while time runs and the controls are up. The stopped
        // time and hidden controls expected after the close therefore cannot be a plain restore of
        // what was there before the opening.
        mc->paused = c.paused;
        mc->eventMenu = c.offer;
        if (c.paused) {
            // As the pause menu leaves things: time stopped, the pause panel up.
            eng::Time::SetTimeScale(0);
            mc->pauseParent->SetActive(true);
            mc->gamePlayParent->SetActive(false);
            vc->SetEnabled(false);
        }
        mc->freeroamMarket->OpenMarket();
        // Taken after the opening, since the panel may not be set before it.
        eng::Object& market = *TheManager::rig.marketParent;
        EXPECT_TRUE(market.ActiveInHierarchy());
        EXPECT_EQ(eng::Time::TimeScale(), 0);
        EXPECT_FALSE(vc->Enabled());
        EXPECT_FALSE(mc->gamePlayParent->ActiveSelf());
        EXPECT_FALSE(mc->pauseParent->ActiveSelf());
        Frames(3);  // the world stands still behind it
        mc->freeroamMarket->CloseMarket();
        EXPECT_FALSE(market.ActiveSelf());
        EXPECT_EQ(eng::Time::TimeScale(), c.driving ? 1 : 0);
        EXPECT_EQ(vc->Enabled(), c.driving);
        EXPECT_EQ(mc->gamePlayParent->ActiveSelf(), c.driving);
        EXPECT_EQ(mc->pauseParent->ActiveSelf(), c.paused);
        EXPECT_EQ(mc->topBarParent->ActiveSelf(), !c.driving);
        // Back to the road for the next case.
        mc->paused = mc->eventMenu = false;
        mc->pauseParent->SetActive(false);
        mc->topBarParent->SetActive(false);
        mc->gamePlayParent->SetActive(true);
        vc->SetEnabled(true);
        // The two stopped cases leave the time scale at 0, and the next case would begin with the
        // world standing still.
        eng::Time::SetTimeScale(1);
        mc->DisableBlur();
    }
}

TEST_F(DriveMarketTest, ExactlyTheRequiredDiamondsBuyTheExchange) {
    mc->freeroamMarket->OpenMarket();
    ShopManager& shop = *TheManager::rig.shopManager;
    struct Case {
        int diamonds;
        bool enough;
    };
    // The price is 50, so 49 is refused, 50 is accepted and leaves 0, and 51 leaves 1.
    for (Case c : {Case{49, false}, Case{50, true}, Case{51, true}}) {
        SCOPED_TRACE(c.diamonds);
        Prefs::SetInt("Diamond", c.diamonds);
        Prefs::SetInt("Cash", 1000);
        // The offer is written into the shop by hand: 100000 cash for 50 diamonds. With 1000 in
        // hand, a confirmed exchange ends at 101000.
        shop.cashToBuy = 100000;
        shop.requiredDiamond = 50;
        shop.AskConfirmation();
        EXPECT_EQ(shop.confirmationParent->ActiveSelf(), c.enough);
        EXPECT_EQ(shop.notEnoughDiamondsParent->ActiveSelf(), !c.enough);
        if (c.enough) {
            shop.Confirm();
            EXPECT_EQ(Prefs::GetInt("Diamond"), c.diamonds - 50);
            EXPECT_EQ(Prefs::GetInt("Cash"), 101000);
        } else {
            shop.CloseNotEnoughDiamonds();
            EXPECT_EQ(Prefs::GetInt("Diamond"), c.diamonds);
        }
    }
    mc->freeroamMarket->CloseMarket();
}

TEST_F(DriveMarketTest, ShopPromptLeadsToTheShopScenes) {
    struct Case {
        const char* shop;
        bool chinese;
        const char* title;
        const char* description;
    };
    const Case cases[] = {{"TuningShop", false, "TUNING SHOP", "Enter to install better car parts."},
                          {"CarShop", false, "CAR SHOP", "Enter to buy a new car."},
                          {"TuningShop", true, "零部件商店", "进入安装更好的汽车零部件"},
                          {"CarShop", true, "车商店", "去买一辆新车"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TheManager::flow.language = c.chinese ? Language::Chinese : Language::English;
        // The object's name selects the shop, and the enter button is expected to carry the same
        // string as its scene name.
        eng::Object* volume = world->CreateObject(c.shop);
        volume->tag = "ShopTrigger";
        eng::Collider* trigger = volume->AddComponent<eng::BoxCollider>();
        trigger->isTrigger = true;
        // The handler is called directly, so the prompt can be read at once without driving into
        // the volume. The language has to be set before this call.
        cc->OnTriggerEnter(trigger);
        EXPECT_TRUE(mc->freeroamMarket->shopEnterParent->ActiveSelf());
        EXPECT_EQ(Text(mc->freeroamMarket->shopEnterTitle), c.title);
        EXPECT_EQ(Text(mc->freeroamMarket->shopEnterDescription), c.description);
        EXPECT_EQ(mc->freeroamMarket->shopEnterButton->sceneName, c.shop);
        cc->OnTriggerExit(trigger);
        EXPECT_FALSE(mc->freeroamMarket->shopEnterParent->ActiveSelf());
        world->Destroy(volume);
    }
    TheManager::flow.language = Language::English;
    // Entering: the loader, then the garage on the shop's screen.
    cc->OnTriggerEnter(nullptr);
    // Raises the prompt without a volume, so the click that follows depends on the name given
    // here.
    mc->freeroamMarket->ShopTrigger("CarShop", true);
    mc->freeroamMarket->shopEnterButton->OnClick();
    EXPECT_EQ(TheManager::flow.sceneNameToLoad, "CarShop");
    // Waits at most 600 frames, 10 s of game time, so a load that never finishes fails the scene
    // check below instead of hanging. The five frames after it give the garage time to start
    // before its menu is read.
    for (int i = 0; i < 600 && world->ActiveSceneName() != "MainGarage"; ++i) Frames(1);
    Frames(5);
    EXPECT_EQ(world->ActiveSceneName(), "MainGarage");
    EXPECT_TRUE(eng::Need(world->FindComponent<MainGarageManager>(), "garage").carsMenuParent->ActiveSelf());
    EXPECT_EQ(world->Find("ShopEntrance"), nullptr);
}

}  // namespace
