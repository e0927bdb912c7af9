// The showroom on the real garage scene: browsing, buying, choosing, the market over the garage
// and the rewarded diamond.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "engine/audio/Audio.h"
#include "engine/math/Rounding.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UISystem.h"
#include "game/car/CarKeeper.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/Customization.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"
#include "game/garage/Wheels.h"
#include "game/host/RewardedAdTimer.h"
#include "game/market/ShopManager.h"

namespace {

// Plays the showroom as a player would and checks the store, the labels and which panels are
// visible. A test writes its save with SavedGame and Own, starts a garage, opens the showroom and
// steps along the cars with the arrow buttons. The save has to be complete before the garage
// starts. Tests that run a table of cases call ResetRun at the top of each pass, and references
// taken from an earlier garage are not used after it. TearDown fails a test that leaves an error
// in the log.
class ShowroomTest : public GarageFixture {
   protected:
    void SetUp() override { GarageFixture::SetUp(); }
    void TearDown() override {
        // Checked before the fixture is taken down, while the log still holds what the test
        // produced.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        GarageFixture::TearDown();
    }

    // The player owns `id` as a purchase leaves it: the wheel keys the garage fits it with.
    void Own(const std::string& id) {
        const StockCarProperties& stock = StockRecordOf(id);
        // Ownership is the integer 1 under the car's bare id. Neither the money nor the saved
        // current car is touched, so a test can own several cars without choosing one.
        store->SetInt(id, 1);
        store->SetString(id + "CurrentRimID", stock.stockRimID);
        store->SetString(id + "CurrentTireSizeID", stock.stockTireSizeID);
        store->SetString(id + "CurrentTireType", "Standard");
    }
    // Asks for the whole chain of parents: an object switched on under a hidden parent counts as
    // not shown.
    static bool Shown(const eng::Ref<eng::Object>& o) { return o->ActiveInHierarchy(); }
    static std::string Text(const eng::Ref<eng::Label>& l) { return l->text; }

    // The showroom open on a started garage.
    MainGarageManager& OpenShowroom() {
        MainGarageManager& mg = StartGarage();
        // Opened by a direct call, not by a click, so these tests do not depend on the first
        // menu's buttons.
        mg.showroom->OpenCars();
        world->RunFrames(2);
        return mg;
    }
    // Returns a number, so it cannot use a fatal ASSERT. An unknown id is recorded as a failure,
    // and 0 lets the caller go on with the first car.
    int IndexOf(MainGarageManager& mg, const std::string& id) {
        for (size_t i = 0; i < mg.cars.size(); ++i)
            if (mg.cars[i]->GetComponent<StockCarProperties>()->carID == id) return int(i);
        ADD_FAILURE() << "no car " << id;
        return 0;
    }
    // Steps along the cars with the arrow buttons until `id` is on the turntable.
    void BrowseTo(MainGarageManager& mg, const std::string& id) {
        // The direction is chosen anew before each click: from 8 to 5 it takes three clicks on the
        // left arrow. The loop relies on each click moving currentCarNumber toward the target.
        const int target = IndexOf(mg, id);
        while (mg.currentCarNumber != target)
            Click(target < mg.currentCarNumber ? mg.showroom->leftArrowCars : mg.showroom->rightArrowCars);
    }
};

// Compares all four channels, alpha included, within 1e-5, so that tiny float differences do not
// count. `what` tells which colour was wrong when one test checks many.
void ExpectColor(eng::Color expected, eng::Color actual, const std::string& what) {
    EXPECT_NEAR(expected.r, actual.r, 1e-5f) << what;
    EXPECT_NEAR(expected.g, actual.g, 1e-5f) << what;
    EXPECT_NEAR(expected.b, actual.b, 1e-5f) << what;
    EXPECT_NEAR(expected.a, actual.a, 1e-5f) << what;
}

}  // namespace

// Walks left from 090 over 080, 070 and 060 to one car more, so that it sees a change from owned
// to locked, from locked to locked, from locked to owned and from owned to locked again.
TEST_F(ShowroomTest, BrowsingShowsOwnedCarsAsSavedAndTheOthersInTheirStockLook) {
    SavedGame("090");
    store->SetString("DistanceUnit", "Mile");
    Own("060");
    Prefs::SetColor("060CurrentBodyColor", {0.1f, 0.2f, 0.3f, 1});
    store->SetInt("060CarLedEnabled", 1);
    Prefs::SetColor("060CurrentCarLedColor", {0.9f, 0.1f, 0.8f, 1});
    // Three different records, so that labels which got mixed up would show.
    store->SetFloat("060TotalDrive", 1000);
    store->SetFloat("060BestDrift", 200);
    store->SetFloat("060BestJump", 30);
    MainGarageManager& mg = OpenShowroom();

    // One step left: a diamond car nobody owns.
    Click(mg.showroom->leftArrowCars);
    EXPECT_EQ(mg.currentDirection, -1);
    EXPECT_EQ(mg.currentCarID, "080");
    // The manager and the class-wide state each keep the id of the shown car; both have to follow
    // the step.
    EXPECT_EQ(TheManager::car.currentCarID, "080");
    EXPECT_TRUE(mg.cars[mg.currentCarNumber]->ActiveSelf());
    EXPECT_FALSE(mg.cars[IndexOf(mg, "090")]->ActiveSelf());
    const StockCarProperties& stock080 = StockRecordOf("080");
    EXPECT_EQ(mg.currentPrice, stock080.price);
    EXPECT_TRUE(Shown(mg.showroom->diamondPriceParent));
    EXPECT_FALSE(Shown(mg.showroom->cashPriceParent));
    EXPECT_EQ(Text(mg.showroom->diamondPriceLabel), eng::FormatN0(stock080.price));
    EXPECT_TRUE(Shown(mg.showroom->carLockedParent));
    EXPECT_FALSE(Shown(mg.showroom->customizationButtonsParent));
    EXPECT_FALSE(Shown(mg.showroom->carDashboardParent));
    // A locked car cannot be driven, so the way to the maps is closed while it is shown.
    EXPECT_FALSE(mg.showroom->openMapsButton->isEnabled);
    ExpectColor(stock080.stockColor, TheManager::materials.carMainMaterial->color(), "stock paint");
    EXPECT_FALSE(mg.carKeeper->ledProjector->ActiveSelf());

    // On to another car not owned: the locked panel stays as it is, its fade not restarted.
    world->RunFrames(60);
    ASSERT_FLOAT_EQ(mg.showroom->carLockedParent->GetComponent<eng::Panel>()->alpha, 1);
    Click(mg.showroom->leftArrowCars);
    EXPECT_EQ(mg.currentCarID, "070");
    EXPECT_FLOAT_EQ(mg.showroom->carLockedParent->GetComponent<eng::Panel>()->alpha, 1);
    // Checked again a frame later, since a restarted fade might show only once a frame has run.
    world->RunFrames(1);
    EXPECT_FLOAT_EQ(mg.showroom->carLockedParent->GetComponent<eng::Panel>()->alpha, 1);

    // An owned car: its own paint, LEDs and records; only the distance is in miles, drift and
    // jump records are scores.
    Click(mg.showroom->leftArrowCars);
    EXPECT_EQ(mg.currentCarID, "060");
    EXPECT_FALSE(Shown(mg.showroom->carLockedParent));
    EXPECT_TRUE(Shown(mg.showroom->customizationButtonsParent));
    EXPECT_TRUE(Shown(mg.showroom->carDashboardParent));
    EXPECT_TRUE(mg.showroom->openMapsButton->isEnabled);
    // The same float product as the unit factor gives: 1000 * 0.621371 = 621.371, shown as 621.
    EXPECT_EQ(Text(mg.totalDriveLabel), eng::FormatN0(double(1000 * 0.621371f)));
    EXPECT_EQ(Text(mg.bestDriftLabel), "200");
    EXPECT_EQ(Text(mg.bestJumpLabel), "30");
    ExpectColor({0.1f, 0.2f, 0.3f, 1}, TheManager::materials.carMainMaterial->color(), "saved paint");
    EXPECT_TRUE(mg.carKeeper->ledProjector->ActiveSelf());
    ExpectColor({0.9f, 0.1f, 0.8f, 1}, TheManager::materials.carLedMat->color(), "LED colour");

    // An owned car shows no price; one for sale does.
    EXPECT_FALSE(Shown(mg.showroom->cashPriceParent)) << "a price on a car the player owns";
    // Either currency will do here; what matters is that a price is back after a car that showed
    // none.
    Click(mg.showroom->leftArrowCars);
    EXPECT_NE(mg.currentCarID, "060");
    EXPECT_TRUE(Shown(mg.showroom->cashPriceParent) || Shown(mg.showroom->diamondPriceParent));

    // Browsing alone never changes the saved current car.
    EXPECT_EQ(store->GetString("CurrentCarID"), "090");
}

TEST_F(ShowroomTest, ArrowsAreOffAtTheEndsAndBothOffWithOneCar) {
    SavedGame("090");
    MainGarageManager& mg = OpenShowroom();
    // The arrow checks below assume that the saved car is the last in the list.
    ASSERT_EQ(mg.currentCarNumber + 1, int(mg.cars.size())) << "090 sorts last";
    EXPECT_FALSE(mg.showroom->rightArrowCars->isEnabled);
    EXPECT_TRUE(mg.showroom->leftArrowCars->isEnabled);
    BrowseTo(mg, "010");
    EXPECT_EQ(mg.currentCarNumber, 0);
    EXPECT_FALSE(mg.showroom->leftArrowCars->isEnabled);
    EXPECT_TRUE(mg.showroom->rightArrowCars->isEnabled);

    // Off reads as off: an arrow at its end is drawn faint, icon and all.
    world->RunFrames(1);
    // The effective alpha is read on the icon, a child of the arrow, so it shows whether the
    // fading reaches what is drawn inside the button.
    EXPECT_LT(eng::EffectiveAlpha(*mg.showroom->leftArrowCars->GetObject().FindChild("Icon")), 0.4f);
    EXPECT_FLOAT_EQ(eng::EffectiveAlpha(*mg.showroom->rightArrowCars->GetObject().FindChild("Icon")), 1.0f);

    ResetRun();
    // The prefabs are deleted from a copy, which must be in use before the loop runs. The garage
    // started afterwards then finds one car only.
    UseDataCopy();
    for (auto& entry : std::filesystem::directory_iterator(dataCopy / "Resources" / "CarPrefabs"))
        if (entry.path().filename() != "090_Car.json") std::filesystem::remove(entry.path());
    SavedGame("090");
    MainGarageManager& single = OpenShowroom();
    // Makes sure that the deletion took effect; with more cars in the list, the right arrow alone
    // could still be off at the last one.
    ASSERT_EQ(single.cars.size(), 1u);
    EXPECT_FALSE(single.showroom->rightArrowCars->isEnabled);
    EXPECT_FALSE(single.showroom->leftArrowCars->isEnabled);
}

TEST_F(ShowroomTest, BuyingTestsThePricesCurrencyAndWritesTheWholeNewCar) {
    struct Case {
        const char* car;
        int cash, diamonds;  // before, as offsets from the price in the car's currency
        bool enough;
    };
    const Case cases[] = {
        {"020", 0, 5, true},    // cash exactly the price: bought, 0 left
        {"050", 999, 3, true},  // a diamond car: diamonds pay, cash is never touched
        {"040", -1, 0, false},  // one short: the market instead, nothing changes
    };
    // Each pass buys, or fails to buy, one car from a fresh save, so the balances of one case do
    // not reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        ResetRun();
        SavedGame("090");
        const StockCarProperties& stock = StockRecordOf(c.car);
        // The offset is added to the price only in the car's own currency; the other balance is
        // the plain number. For 050 that makes 999 cash and price + 3 diamonds, for 040 a cash
        // balance of price - 1.
        const int cash = stock.diamondPrice ? c.cash : stock.price + c.cash;
        const int diamonds = stock.diamondPrice ? stock.price + c.diamonds : c.diamonds;
        store->SetInt("Cash", cash);
        store->SetInt("Diamond", diamonds);
        MainGarageManager& mg = OpenShowroom();
        BrowseTo(mg, c.car);
        // Counted after the browsing and just before the click, so that the difference is down to
        // the purchase attempt alone.
        const size_t keysBefore = store->Entries().size();

        Click(mg.showroom->carLockedParent->FindChild("BuyButton"));
        if (!c.enough) {
            EXPECT_FALSE(Shown(mg.showroom->buyConfirmationParent));
            ASSERT_TRUE(TheManager::rig.marketParent);
            EXPECT_TRUE(Shown(TheManager::rig.marketParent));
            EXPECT_TRUE(mg.blurEffect->Enabled());
            EXPECT_EQ(store->GetInt("Cash"), cash);
            EXPECT_EQ(store->GetInt(c.car), 0);
            EXPECT_EQ(store->GetString("CurrentCarID"), "090");
            // The market's own mark is the only new entry.
            EXPECT_EQ(store->Entries().size(), keysBefore + 1);
            EXPECT_EQ(store->GetInt("BankOpened"), 1);
            // The rest of the loop describes a completed purchase.
            continue;
        }
        ASSERT_TRUE(Shown(mg.showroom->buyConfirmationParent));
        // Each currency has its own parent and labels in the confirmation, so the checks pick the
        // pair that belongs to this car.
        const bool inDiamonds = stock.diamondPrice;
        EXPECT_EQ(Shown(mg.showroom->diamondPriceConfirmationParent), inDiamonds);
        EXPECT_EQ(Shown(mg.showroom->cashPriceConfirmationParent), !inDiamonds);
        EXPECT_EQ(Text(inDiamonds ? mg.showroom->diamondConfirmPriceLabel : mg.showroom->buyPriceLabel),
                  eng::FormatN0(stock.price));
        EXPECT_EQ(Text(inDiamonds ? mg.showroom->diamondConfirmBankLabel : mg.showroom->buyBankLabel),
                  eng::FormatN0(inDiamonds ? diamonds : cash));

        Click(mg.showroom->buyConfirmationParent->FindChild("BuyConfirmationPivot/Frame/YesButton"));
        EXPECT_FALSE(Shown(mg.showroom->buyConfirmationParent));
        // The price leaves one balance only. Car 020 takes cash from price to 0 and leaves 5
        // diamonds; car 050 takes diamonds from price + 3 to 3 and leaves 999 cash.
        EXPECT_EQ(store->GetInt("Cash"), inDiamonds ? cash : 0);
        EXPECT_EQ(store->GetInt("Diamond"), inDiamonds ? c.diamonds : diamonds);
        EXPECT_EQ(store->GetInt(c.car), 1);
        EXPECT_EQ(store->GetString("CurrentCarID"), c.car);
        EXPECT_EQ(TheManager::car.currentCarID, c.car);
        // The labels must show the new balances at once, with no frame run since the answer.
        EXPECT_EQ(Text(mg.cashLabel), eng::FormatN0(store->GetInt("Cash")));
        EXPECT_EQ(Text(mg.diamondLabel), eng::FormatN0(store->GetInt("Diamond")));

        // The whole new-car configuration, from the car's stock record.
        const std::string id = c.car;
        EXPECT_EQ(store->GetString(id + "CurrentRimID"), stock.stockRimID);
        EXPECT_EQ(store->GetString(id + "CurrentTireSizeID"), stock.stockTireSizeID);
        EXPECT_EQ(store->GetString(id + "CurrentTireType"), "Standard");
        EXPECT_EQ(store->GetString(id + "CurrentVinylType"), "Plain");
        EXPECT_EQ(store->GetString(id + "CurrentVinylName"), "000");
        // The four painted parts of a new car share one stock colour, though each has a key of its
        // own.
        for (const char* part : {"Body", "Hood", "Roof", "Spoiler"})
            ExpectColor(stock.stockColor, Prefs::GetColor(id + "Current" + part + "Color"), part);
        ExpectColor(stock.stockCaliperColor, Prefs::GetColor(id + "CurrentCaliperColor"), "caliper");
        ExpectColor(stock.stockRimColor, Prefs::GetColor(id + "CurrentRimColor"), "rim");
        ExpectColor(stock.stockWindowColor, Prefs::GetColor(id + "CurrentWindowColor"), "window");
        ExpectColor(eng::Color::White(), Prefs::GetColor(id + "CurrentVinylColor"), "vinyl");
        for (const char* part : {"Body", "Hood", "Roof", "Spoiler", "Caliper"}) {
            EXPECT_FLOAT_EQ(store->GetFloat(id + "Current" + part + "Softness"), 0.97f) << part;
            // An absent key would read as 0 too, so the entry itself is asked for before its
            // value.
            EXPECT_TRUE(store->HasKey(id + "Current" + part + "Metallic")) << part;
            EXPECT_FLOAT_EQ(store->GetFloat(id + "Current" + part + "Metallic"), 0) << part;
        }
        EXPECT_FLOAT_EQ(store->GetFloat(id + "CurrentRimSoftness"), stock.stockRimSoftness);
        EXPECT_FLOAT_EQ(store->GetFloat(id + "CurrentRimMetallic"), stock.stockRimMetallic);
        EXPECT_FLOAT_EQ(store->GetFloat(id + "CurrentCamberValue"), stock.stockCamber);
        EXPECT_FLOAT_EQ(store->GetFloat(id + "CurrentSuspensionHeightValue"), stock.stockSuspensionHeight);
        EXPECT_FLOAT_EQ(store->GetFloat(id + "CurrentCarPointMultiplier"), stock.stockLevelPointMultiplier);
        for (const char* k : {"CurrentSpoilerID", "CurrentRoofScoopID", "CurrentTireSideID"})
            EXPECT_EQ(store->GetString(id + k), "010") << k;
        EXPECT_EQ(store->GetString(id + "CurrentWindowStickerID"), "000");
        EXPECT_EQ(store->GetString(id + "CurrentWindowStickerType"), "First");
        ExpectColor(eng::Color::White(), Prefs::GetColor(id + "CurrentWindowStickerColor"), "sticker");
        EXPECT_EQ(store->GetString(id + "CurrentBuildType"), "Street");
        EXPECT_FLOAT_EQ(store->GetFloat(id + "CurrentWeight"), stock.weight);
        EXPECT_FLOAT_EQ(store->GetFloat(id + "StockCarViewDistance"), stock.stockCarViewDistance);
        // Upgrade levels start absent, that is 0.
        EXPECT_FALSE(store->HasKey(id + "CurrentEngineLevel"));

        // The owned car's controls, its empty records and the celebration.
        EXPECT_FALSE(Shown(mg.showroom->carLockedParent));
        EXPECT_TRUE(Shown(mg.showroom->carDashboardParent));
        EXPECT_TRUE(Shown(mg.showroom->customizationButtonsParent));
        EXPECT_TRUE(mg.showroom->openMapsButton->isEnabled);
        for (auto* l : {&mg.totalDriveLabel, &mg.bestDriftLabel, &mg.bestJumpLabel}) EXPECT_EQ(Text(*l), "0");
        EXPECT_TRUE(Shown(mg.showroom->purchasedCarParent));
        // Guards the next line, which takes the last sound and needs at least one.
        ASSERT_FALSE(mg.effectAudioSource->OneShots().empty());
        EXPECT_EQ(mg.effectAudioSource->OneShots().back().clip, mg.showroom->carPurchasedClip);
        world->RunFrames(30);
        Click(mg.showroom->purchasedCarParent->FindChild("PurchasedCarPivot/GreatButton"));
        EXPECT_FALSE(Shown(mg.showroom->purchasedCarParent));
    }
}

TEST_F(ShowroomTest, TheConfirmationBuysACarOnlyFromTheShowroomAndNoBuysNothing) {
    SavedGame("090");
    // The balance is set well up so that the answer, not the money, decides; it must still be the
    // same figure at the end.
    store->SetInt("Cash", 100000);
    MainGarageManager& mg = OpenShowroom();
    BrowseTo(mg, "020");
    Click(mg.showroom->carLockedParent->FindChild("BuyButton"));
    Click(mg.showroom->buyConfirmationParent->FindChild("BuyConfirmationPivot/Frame/NoButton"));
    EXPECT_FALSE(Shown(mg.showroom->buyConfirmationParent));
    EXPECT_EQ(store->GetInt("020"), 0);
    EXPECT_EQ(store->GetInt("Cash"), 100000);

    // Another screen's confirmation does not buy the car on the turntable.
    mg.showroom->CarBuy();
    // Writes the menu field only and opens no screen, so the state is exactly a confirmation
    // answered while another menu is current.
    ASSERT_TRUE(eng::EnumFromName("Upgrade", mg.currentMenu));
    // The answer still closes the confirmation, but it buys a car only while the showroom is the
    // current menu.
    mg.showroom->ConfirmYes();
    EXPECT_FALSE(Shown(mg.showroom->buyConfirmationParent));
    EXPECT_EQ(store->GetInt("020"), 0);
    EXPECT_EQ(store->GetInt("Cash"), 100000);
}

// Covers what browsing alone leaves undone: the select button is what writes the shown car into
// the save.
TEST_F(ShowroomTest, SelectingAnOwnedCarMakesItTheCurrentOneAndReturnsToTheFirstMenu) {
    SavedGame("090");
    Own("030");
    MainGarageManager& mg = OpenShowroom();
    BrowseTo(mg, "030");
    ASSERT_TRUE(Shown(mg.showroom->customizationButtonsParent));
    Click(mg.showroom->customizationButtonsParent->FindChild("SelectButton"));
    EXPECT_EQ(store->GetString("CurrentCarID"), "030");
    EXPECT_EQ(mg.currentCarID, "030");
    EXPECT_TRUE(Shown(mg.firstMenuParent));
    EXPECT_FALSE(Shown(mg.carsMenuParent));
    // The turntable has to stay on the chosen car after the return to the first menu.
    EXPECT_EQ(mg.currentCarNumber, IndexOf(mg, "030"));
    EXPECT_TRUE(mg.cars[mg.currentCarNumber]->ActiveSelf());

    // A car not owned offers no select control at all.
    mg.showroom->OpenCars();
    BrowseTo(mg, "040");
    EXPECT_FALSE(Shown(mg.showroom->customizationButtonsParent));
}

TEST_F(ShowroomTest, TheMarketOpensOverTheFrozenGarageAndItsCloseButtonReturns) {
    SavedGame("090");
    MainGarageManager& mg = StartGarage();
    world->RunFrames(2);
    // The market is opened from the first menu, where it shows without a background of its own
    // because the blurred garage is behind it. From the map list, further down, the background is
    // on.
    Click(mg.showroom->openMarketButton);
    ASSERT_TRUE(TheManager::rig.marketParent);
    eng::Object& market = *TheManager::rig.marketParent;
    EXPECT_EQ(market.Parent(), nullptr) << "a root of its own, so it can outlive the scene";
    EXPECT_TRUE(market.KeptAlive());
    EXPECT_TRUE(market.ActiveInHierarchy());
    EXPECT_TRUE(mg.blurEffect->Enabled());
    EXPECT_FLOAT_EQ(mg.blurEffect->blurSize, 6);
    EXPECT_FALSE(Shown(mg.mainMenuParent));
    EXPECT_FALSE(Shown(mg.bankAdvisorParent));
    EXPECT_FALSE(Shown(TheManager::rig.shopManager->background));
    EXPECT_EQ(store->GetInt("BankOpened"), 1);
    // The picture is frozen only after some frames have run. From then on the camera is off and
    // the rendered texture object stands in for it.
    world->RunFrames(3);
    EXPECT_FALSE(mg.mainCamera->Enabled()) << "the garage picture is frozen under the market";
    EXPECT_TRUE(Shown(mg.renderedTextureObject));

    // Money changed in the market shows on the garage's labels once it closes.
    store->SetInt("Cash", 4321);
    // FindChild gives a plain object, and the click helper is handed a reference to it.
    Click(eng::Ref<eng::Object>(market.FindChild("Frame/CloseButton")));
    EXPECT_FALSE(market.ActiveSelf());
    EXPECT_TRUE(Shown(mg.mainMenuParent));
    EXPECT_FALSE(mg.blurEffect->Enabled());
    EXPECT_TRUE(mg.mainCamera->Enabled());
    EXPECT_FALSE(Shown(mg.renderedTextureObject));
    EXPECT_EQ(Text(mg.cashLabel), "4,321");

    // Opened again from the map list: the same market, now with its own backdrop.
    ASSERT_TRUE(eng::EnumFromName("Maps", mg.currentMenu));
    mg.showroom->OpenMarket();
    // The same address means that the first market was reused; the count of managers two lines
    // down confirms that no second one was built.
    EXPECT_EQ(TheManager::rig.marketParent.Get(), &market);
    EXPECT_TRUE(Shown(TheManager::rig.shopManager->background));
    EXPECT_EQ(world->FindComponents<ShopManager>(true).size(), 1u);
}

// The payment and the thanks are separate: the panel, the disabled button and the restarted timer
// are expected in all three cases, the diamond only in the first.
TEST_F(ShowroomTest, TheRewardedDiamondPaysOnlyAboveNineTenthsButAlwaysThanks) {
    struct Case {
        float timer;
        int paid;
    };
    // The limit itself is on the unpaid side: 0.95 pays, 0.9 does not.
    for (const Case& c : {Case{0.95f, 1}, Case{0.9f, 0}, Case{0.2f, 0}}) {
        SCOPED_TRACE(c.timer);
        ResetRun();
        SavedGame("090");
        store->SetInt("Diamond", 4);
        MainGarageManager& mg = OpenShowroom();
        world->RunFrames(300);
        TheManager::flow.rewardedTimerValue = c.timer;
        // The start time is set to agree with the value: at 0.2, a fifth of the cool-down has
        // passed by now.
        TheManager::flow.rewardedTimerStarted = eng::Time::GameTime() - c.timer * RewardedAdTimer::CoolDownSeconds;
        // Called directly, because a click on the button is refused while it cools down.
        mg.showroom->ShowRewardedVideo();
        // Starting from 4, a paid run ends at 5 and an unpaid one stays at 4.
        EXPECT_EQ(store->GetInt("Diamond"), 4 + c.paid);
        EXPECT_TRUE(Shown(mg.showroom->rewardAdSuccesParent));
        EXPECT_FALSE(Shown(mg.showroom->adLoadingParent));
        EXPECT_FALSE(mg.showroom->rewardedVideoButton->isEnabled);
        // The timer starts again from 0 at the present game time, even when nothing was paid.
        EXPECT_FLOAT_EQ(TheManager::flow.rewardedTimerValue, 0);
        EXPECT_DOUBLE_EQ(TheManager::flow.rewardedTimerStarted, eng::Time::GameTime());
        EXPECT_EQ(Text(mg.diamondLabel), eng::FormatN0(4 + c.paid));
        Click(mg.showroom->rewardAdSuccesParent->FindChild("Frame/OkButton"));
        EXPECT_FALSE(Shown(mg.showroom->rewardAdSuccesParent));
    }
}

TEST_F(ShowroomTest, TheFreeDiamondButtonIsTheRewardedVideoAndWaitsOutItsCoolDown) {
    SavedGame("090");
    MainGarageManager& mg = OpenShowroom();
    // The first timer of the game starts full: the button pays at once.
    ASSERT_TRUE(mg.showroom->rewardedVideoButton->isEnabled);
    Click(mg.showroom->rewardedVideoButton);
    // The save holds no diamonds at the start, so one payment makes 1.
    EXPECT_EQ(store->GetInt("Diamond"), 1);
    world->RunFrames(2);
    EXPECT_FALSE(mg.showroom->rewardedVideoButton->isEnabled) << "cooling down";
    // The click goes straight to the UI so that its refusal can be read from the return value; the
    // attempt must leave exactly one line in the log.
    EXPECT_FALSE(Ui().Click(mg.showroom->rewardedVideoButton->OwnerObject()));
    EXPECT_EQ(log.Take("the button is disabled"), 1);
    // Meant to outlast the cool-down. The figure does not follow CoolDownSeconds, so it has to be
    // raised if that grows.
    world->RunSeconds(81);
    EXPECT_TRUE(mg.showroom->rewardedVideoButton->isEnabled);
}

TEST_F(ShowroomTest, CarouselArrowsFollowThePageAndTheNameLagsATenth) {
    SavedGame("090");
    MainGarageManager& mg = StartGarage();
    // The left arrow needs a page before the current one, the right arrow a page after it: with 3
    // pages, page 0 has right only, page 1 both, page 2 left only. A single page has neither.
    struct Case {
        int pages, page;
        bool left, right;
    };
    for (const Case& c :
         {Case{1, 0, false, false}, Case{3, 1, true, true}, Case{3, 2, true, false}, Case{3, 0, false, true}}) {
        // DisableArrows is given empty entries, since it is the number of sprites that stands for
        // the number of pages.
        mg.showroom->buttonSprites.assign(c.pages, nullptr);
        mg.showroom->currentButtonNumber = c.page;
        mg.showroom->DisableArrows();
        EXPECT_EQ(mg.showroom->leftArrow->isEnabled, c.left) << c.pages << "/" << c.page;
        EXPECT_EQ(mg.showroom->rightArrow->isEnabled, c.right) << c.pages << "/" << c.page;
    }
    // Borrows the title's label, so that the delayed text has a real label to appear on.
    mg.showroom->buttonNameLabel = mg.mainTitleLabel;
    world->RunFrames(60);
    mg.showroom->currentButtonName = "CHROME";
    mg.showroom->UpdateButtonLabel();
    // Three frames and then five more lie on either side of the delay: at sixty frames a second
    // that is 0.05 s, where the old text must still stand, and about 0.13 s, where the new one
    // must be there.
    world->RunFrames(3);
    EXPECT_NE(Text(mg.showroom->buttonNameLabel), "CHROME");
    world->RunFrames(5);
    EXPECT_EQ(Text(mg.showroom->buttonNameLabel), "CHROME");
}

// The counterpart to browsing, which leaves the saved car alone: driving off must save the car on
// the turntable before the next scene is chosen.
TEST_F(ShowroomTest, DriveFromTheShowroomDrivesTheOwnedCarOnTheTurntable) {
    SavedGame("090");
    Own("060");
    MainGarageManager& mg = OpenShowroom();
    BrowseTo(mg, "060");
    world->RunSeconds(0.5f);
    // The full path picks the showroom's own button by its place in the scene.
    Click(world->Find("/UIRoot/MainMenu/MainButtons/MainButtonsPivot/SelectCar/CarsMenu/OpenMapsButton"));
    EXPECT_EQ(store->GetString("CurrentCarID"), "060");
    EXPECT_EQ(TheManager::flow.sceneNameToLoad, "Freeroam");
}

TEST_F(ShowroomTest, OnlyAnOwnedCarIsEverMadeCurrent) {
    // Every way a screen makes the shown car current, tried with a locked car on the turntable.
    struct Case {
        const char* name;
        std::function<void(MainGarageManager&)> operation;
    } cases[] = {
        {"drive", [](MainGarageManager& g) { g.DriveButton(); }},
        {"select", [](MainGarageManager& g) { g.showroom->SelectCarButton(); }},
        {"upgrade", [](MainGarageManager& g) { g.upgrades->OpenUpgrade(); }},
        {"customise", [](MainGarageManager& g) { g.customization->OpenVisual(); }},
        {"parts", [](MainGarageManager& g) { g.wheels->OpenParts(); }},
        {"showroom drive", [](MainGarageManager& g) { g.OpenMapsButton(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRun();
        SavedGame("090");
        MainGarageManager& mg = OpenShowroom();
        BrowseTo(mg, "070");
        world->RunSeconds(0.5f);
        // Makes sure that the locked car is the one the manager works with; otherwise the
        // operation would act on 090 and the checks would pass for the wrong reason.
        ASSERT_EQ(mg.scp->carID, "070");
        c.operation(mg);
        // Gives an operation that writes later, in a frame, the chance to do so before the store
        // is read.
        world->RunFrames(2);
        EXPECT_EQ(store->GetString("CurrentCarID"), "090");
        // Stricter than reading a 0: the operation must not even have created an ownership entry
        // for the car.
        EXPECT_FALSE(store->HasKey("070"));
    }
}

TEST_F(ShowroomTest, ASavedCurrentCarThePlayerDoesNotOwnGivesWayToAnOwnedOne) {
    // `saved` is the current car in the save, `owned` the cars with an ownership entry, and
    // `expected` the car that must be current once the garage has started.
    struct Case {
        const char* saved;
        std::vector<std::string> owned;
        const char* expected;
    } cases[] = {
        {"070", {"090"}, "090"},         // a locked car
        {"999", {"090"}, "090"},         // no such car
        {"", {"020"}, "020"},            // none at all, another car owned
        {"070", {}, "090"},              // nothing owned: the first car is given anew
        {"060", {"060", "090"}, "060"},  // nothing wrong
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string("saved \"") + c.saved + "\"");
        ResetRun();
        // The save is written key by key here, so that the current car and the owned cars can
        // contradict each other.
        store->SetInt("GameStatus", 1);
        store->SetString("DistanceUnit", "KM");
        store->SetString("CurrentCarID", c.saved);
        for (auto& id : c.owned) Own(id);
        MainGarageManager& mg = StartGarage();
        world->RunSeconds(0.5f);
        EXPECT_EQ(store->GetString("CurrentCarID"), c.expected);
        // The replacement must really be owned. In the case where nothing is owned, this entry can
        // only come from the start itself.
        EXPECT_EQ(store->GetInt(c.expected), 1);
        EXPECT_EQ(mg.currentCarID, c.expected);
        // A replaced car is reported once and a valid one not at all. The empty id counts as
        // replaced: it differs from 020, so one line is expected.
        EXPECT_EQ(log.Count("is not a car the player owns"), std::string(c.saved) == c.expected ? 0 : 1);
        // Giving way to another car is reported, but it must not count as an error.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        // The car on the turntable is the current one, dressed and on its wheels.
        EXPECT_EQ(mg.scp->carID, c.expected);
        // Empties the log so that the next case counts its own lines only.
        log.Clear();
    }
}
