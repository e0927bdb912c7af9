/*
 * Runs the market's purchases, gifts and diamond exchange against a wallet held in memory and
 * checks balances, labels and visible panels after each step. The fixture makes the market from
 * its template and picks up the ShopManager that registers itself in TheManager::rig. Tests then
 * set the Cash and Diamond keys, act through the shop's methods or by pointer clicks, and read the
 * result from the store and the labels. A pack purchase leads to the completed panel, from there
 * either back to the market or on to the gift cards. While a panel asks for an answer the market's
 * buttons are off, and closing it must turn them on again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UISystem.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/market/ShopManager.h"

namespace {

// The real market template, made the way the garage makes it, on a memory save.
class MarketTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetGameStateForTests();
        TheManager::player.currentPlayerName = "";
        // The world gets its store before the market is made, so whatever the market reads while
        // starting comes from this test's wallet.
        world.SetStore(store.get());
        auto market = world.GetResources().Load<eng::Template>("MenuObjects/MarketParent");
        ASSERT_TRUE(market) << "no MenuObjects/MarketParent template";
        root = world.Instantiate(*market->Root(), eng::Vec3{}, eng::Quat{});
        // The shop is not looked up in the tree: it puts itself into the rig when the template is
        // instantiated, so this is valid only after that line.
        shop = TheManager::rig.shopManager.Get();
        ASSERT_NE(shop, nullptr) << "the shop manager did not register itself";
        world.RunFrames(1);
    }
    void TearDown() override {
        ResetGameStateForTests();
        // Any error logged during a test fails it, even when its own checks passed.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }

    std::string Text(const eng::Ref<eng::Label>& l) { return l->text; }
    // A click as the player makes it: once the target has faded or grown into reach (a second at
    // most), a press and release at its centre through hit testing.
    bool PlayerClick(eng::Object* o) {
        eng::UISystem& ui = eng::UISystem::Ensure(world);
        // Aim serves as the test of reach, and the world steps only while it fails. After 60
        // misses the click is tried all the same, and its result tells the caller whether it
        // landed.
        for (int frame = 0; frame < 60 && !ui.Aim(o, std::nullopt, nullptr, nullptr); ++frame) world.Step(1.0f / 60.0f);
        return ui.Click(o);
    }
    bool Shown(const eng::Ref<eng::Object>& o) { return o->ActiveInHierarchy(); }
    bool AllButtonsEnabled(bool enabled) {
        for (auto& b : shop->allButtons)
            if (b->isEnabled != enabled) return false;
        // An empty list counts as a failure for either question, so the check cannot pass just
        // because no buttons were collected.
        return !shop->allButtons.empty();
    }
    eng::Object* Child(const std::string& path) {
        eng::Object* o = root->FindChild(path);
        if (!o) ADD_FAILURE() << "the market has no " << path;
        return o;
    }

    // The order of these members matters, since they are destroyed from the bottom up: the world
    // goes first, then the store it points to, and the log capture last, so it covers the world's
    // whole life. root and shop are plain pointers that own nothing.
    eng::LogCapture log;
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
    eng::Object* root = nullptr;
    ShopManager* shop = nullptr;
};

}  // namespace

TEST_F(MarketTest, PacksAddToTheSavedBalanceAndShowWhatWasBought) {
    struct Case {
        void (*buy)(ShopManager&);
        const char* key;
        int before, after;
        const char* shownLabel;
        bool cashShown;
    };
    // Lambdas without captures convert to the plain function pointer in Case. The expected sums
    // are 1234 + 10,000 = 11,234 cash and 7 + 5 = 12 diamonds.
    const Case cases[] = {
        {[](ShopManager& s) { s.BuyCash1(); }, "Cash", 1234, 11234, "10,000", true},
        {[](ShopManager& s) { s.BuyDiamond1(); }, "Diamond", 7, 12, "5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        store->SetInt("Cash", 1234);
        store->SetInt("Diamond", 7);
        // Starts from a power other than 1, so the check below shows that buying the smallest pack
        // really sets it.
        shop->packPower = 3;
        c.buy(*shop);
        EXPECT_EQ(store->GetInt(c.key), c.after);
        // The other balance is untouched.
        EXPECT_EQ(store->GetInt(c.cashShown ? "Diamond" : "Cash"), c.cashShown ? 7 : 1234);
        EXPECT_EQ(shop->packPower, 1);
        EXPECT_EQ(Shown(shop->purchasedCashParent), c.cashShown);
        EXPECT_EQ(Shown(shop->purchasedDiamondParent), !c.cashShown);
        EXPECT_EQ(Text(c.cashShown ? shop->purchasedCashLabel : shop->purchasedDiamondLabel), c.shownLabel);
        EXPECT_EQ(Text(shop->cashLabel), c.cashShown ? "11,234" : "1,234");
        EXPECT_EQ(Text(shop->diamondLabel), c.cashShown ? "7" : "12");
        EXPECT_TRUE(Shown(shop->transactionCompletedParent));
        EXPECT_TRUE(AllButtonsEnabled(false));
        shop->ContinueEndButton();
        EXPECT_FALSE(Shown(shop->transactionCompletedParent));
        EXPECT_TRUE(AllButtonsEnabled(true));
    }
}

TEST_F(MarketTest, TheGiftPaysOneOfItsPowersThreeOutcomesWithEqualChance) {
    const std::map<int, std::set<std::pair<int, int>>> outcomes = {
        {1, {{50000, 0}, {0, 20}, {30000, 0}}},
        {2, {{100000, 0}, {0, 40}, {70000, 0}}},
        {3, {{200000, 0}, {0, 100}, {170000, 0}}},
        {4, {{500000, 0}, {0, 200}, {300000, 0}}},
    };
    // Shown asks for the whole parent chain to be active, so the gift screen has to be open before
    // the groups on the cards can count as visible.
    shop->ContinueButton();
    // RandomGift pays out through the current group and label. Picking a card normally selects
    // them; here the first card is selected by hand.
    shop->currentCashGroup = shop->cashGroups[0];
    shop->currentDiamondGroup = shop->diamondGroups[0];
    shop->currentCashLabel = shop->cashGiftLabels[0];
    shop->currentDiamondLabel = shop->diamondGiftLabels[0];
    // A fixed seed gives the same picks on every run, so the count check cannot fail now and then
    // by chance.
    eng::SeedGlobalRandom(20240611);
    constexpr int kPicks = 3000;
    for (auto& [power, allowed] : outcomes) {
        SCOPED_TRACE("power " + std::to_string(power));
        std::map<std::pair<int, int>, int> seen;
        for (int i = 0; i < kPicks; ++i) {
            // Both balances are put back before each pick, so the difference afterwards is this
            // one gift.
            store->SetInt("Cash", 100);
            store->SetInt("Diamond", 3);
            shop->RandomGift(power);
            const std::pair<int, int> paid{store->GetInt("Cash") - 100, store->GetInt("Diamond") - 3};
            ASSERT_TRUE(allowed.count(paid)) << "paid " << paid.first << " cash and " << paid.second << " diamonds";
            ++seen[paid];
            // Exactly the paying group shows, with the amount on it.
            const bool diamonds = paid.second != 0;
            ASSERT_EQ(Shown(shop->currentDiamondGroup), diamonds);
            ASSERT_EQ(Shown(shop->currentCashGroup), !diamonds);
            ASSERT_EQ(Text(diamonds ? shop->currentDiamondLabel : shop->currentCashLabel),
                      eng::FormatN0(diamonds ? paid.second : paid.first));
        }
        ASSERT_EQ(seen.size(), 3u);
        // Each outcome a third of the time: 1000 expected, far outside 870..1130 only by a fault.
        for (auto& [paid, count] : seen) EXPECT_NEAR(count, kPicks / 3, 130) << paid.first << "/" << paid.second;
    }
    // Powers outside 1 to 4 must pay nothing. The last valid pick left one group showing, so the
    // two visibility checks prove that the call hides it.
    for (int power : {0, 5, -1}) {
        store->SetInt("Cash", 100);
        store->SetInt("Diamond", 3);
        shop->RandomGift(power);
        EXPECT_EQ(store->GetInt("Cash"), 100) << power;
        EXPECT_EQ(store->GetInt("Diamond"), 3) << power;
        EXPECT_FALSE(Shown(shop->currentCashGroup));
        EXPECT_FALSE(Shown(shop->currentDiamondGroup));
    }
}

TEST_F(MarketTest, PickingACardPaysThroughThatCardAndCollectingReturnsToTheMarket) {
    store->SetInt("Cash", 0);
    store->SetInt("Diamond", 0);
    // The smallest pack sets the power to 1, which limits the gift to 50,000 cash, 30,000 cash or
    // 20 diamonds.
    shop->BuyCash1();
    shop->ContinueButton();
    EXPECT_FALSE(Shown(shop->transactionCompletedParent));
    EXPECT_TRUE(Shown(shop->giftParent));
    const float xs[] = {-260, 0, 260};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(shop->cardButtons[i]));
        const eng::Vec3 p = shop->cards[i]->LocalPosition();
        EXPECT_FLOAT_EQ(p.x, xs[i]);
        EXPECT_FLOAT_EQ(p.y, -61);
        EXPECT_FLOAT_EQ(shop->cards[i]->LocalScale().x, i == 1 ? 1.1f : 1.0f);
        EXPECT_FLOAT_EQ(shop->giftSides[i]->GetComponent<eng::Panel>()->alpha, 0);
    }
    EXPECT_FLOAT_EQ(shop->cardsGroup->LocalScale().x, 0.8f);
    EXPECT_FALSE(Shown(shop->selectedGlow));

    // A click on the third card's face, as the player would.
    ASSERT_TRUE(PlayerClick(shop->cardButtons[2].Get()));
    // The wallet started at zero, so taking off the pack's own 10,000 leaves just the gift.
    const int cash = store->GetInt("Cash") - 10000, diamonds = store->GetInt("Diamond");
    // The != between two conditions works as an exclusive or: a cash gift or 20 diamonds, but not
    // both and not neither.
    EXPECT_TRUE((cash == 50000 || cash == 30000) != (diamonds == 20)) << cash << " cash, " << diamonds << " diamonds";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(shop->cardButtons[i]));
    EXPECT_EQ(shop->currentCashGroup.Get(), shop->cashGroups[2].Get());
    EXPECT_EQ(Shown(shop->cashGroups[2]), diamonds == 0);
    EXPECT_EQ(Shown(shop->diamondGroups[2]), diamonds != 0);
    EXPECT_TRUE(Shown(shop->selectedGlow));
    // The glow is a single object moved under the picked card, so its parent tells which card was
    // chosen.
    EXPECT_EQ(shop->selectedGlow->Parent(), shop->cards[2].Get());

    world.RunFrames(90);  // the tweens run their course
    shop->ContinueEndButton();
    EXPECT_FALSE(Shown(shop->giftParent));
    EXPECT_TRUE(AllButtonsEnabled(true));
    EXPECT_EQ(Text(shop->cashLabel), eng::FormatN0(store->GetInt("Cash")));
    EXPECT_EQ(Text(shop->diamondLabel), eng::FormatN0(diamonds));
}

TEST_F(MarketTest, ExchangeTradesExactlyTheOfferedDiamondsAndRefusesWhenShort) {
    // The first offer of the market, through its own button.
    eng::Object* offerButton = Child("Frame/Exchange/Offer1/ExchangeButton");
    ASSERT_NE(offerButton, nullptr);
    // The amounts are read from the component on the button, so the test keeps holding when the
    // offer's numbers change.
    const ExchangeOffer& offer = *offerButton->GetComponent<ExchangeOffer>();
    ASSERT_GT(offer.requiredDiamond, 0);
    ASSERT_GT(offer.cashToBuy, 0);
    EXPECT_EQ(Child("Frame/Exchange/Offer1/DiamondAmount")->GetComponent<eng::Label>()->text,
              eng::FormatN0(offer.requiredDiamond));

    store->SetInt("Cash", 500);
    // One diamond short, the closest balance that must be refused. The refusal may not touch
    // either currency.
    store->SetInt("Diamond", offer.requiredDiamond - 1);
    ASSERT_TRUE(PlayerClick(offerButton));
    EXPECT_TRUE(Shown(shop->notEnoughDiamondsParent));
    EXPECT_FALSE(Shown(shop->confirmationParent));
    EXPECT_TRUE(AllButtonsEnabled(false));
    shop->CloseNotEnoughDiamonds();
    EXPECT_FALSE(Shown(shop->notEnoughDiamondsParent));
    EXPECT_TRUE(AllButtonsEnabled(true));
    EXPECT_EQ(store->GetInt("Cash"), 500);
    EXPECT_EQ(store->GetInt("Diamond"), offer.requiredDiamond - 1);

    // Exactly the diamonds asked for is enough, and leaves none.
    store->SetInt("Diamond", offer.requiredDiamond);
    ASSERT_TRUE(PlayerClick(offerButton));
    EXPECT_TRUE(Shown(shop->confirmationParent));
    EXPECT_EQ(Text(shop->confirmationLabel), "Are you sure you wish to get " + eng::FormatN0(offer.cashToBuy) +
                                                 " Cash in exchange for " + eng::FormatN0(offer.requiredDiamond) +
                                                 " Diamonds?");
    shop->CloseConfirmation();
    EXPECT_EQ(store->GetInt("Diamond"), offer.requiredDiamond) << "saying no trades nothing";
    // Saying no dropped the first question, so the offer is asked for again before it is
    // confirmed.
    ASSERT_TRUE(PlayerClick(offerButton));
    shop->Confirm();
    EXPECT_EQ(store->GetInt("Cash"), 500 + offer.cashToBuy);
    EXPECT_EQ(store->GetInt("Diamond"), 0);
    EXPECT_FALSE(Shown(shop->confirmationParent));
    EXPECT_TRUE(AllButtonsEnabled(true));
    EXPECT_EQ(Text(shop->cashLabel), eng::FormatN0(500 + offer.cashToBuy));
}

TEST_F(MarketTest, TheMarketOutlivesASceneChangeAndShowsTheWalletWhenShownAgain) {
    store->SetInt("Cash", 42);
    // The market is hidden while the scene changes and the cash moves from 42 to 43,000. The label
    // can only be right at the end if showing the market reads the wallet anew.
    root->SetActive(false);
    ASSERT_TRUE(world.LoadSceneNow("Demo"));
    // Comparing the address shows that the old market survived, and not that a new one registered
    // in its place.
    EXPECT_EQ(TheManager::rig.shopManager.Get(), shop) << "the same market after the scene change";
    store->SetInt("Cash", 43000);
    root->SetActive(true);
    EXPECT_EQ(Text(shop->cashLabel), "43,000");
}
