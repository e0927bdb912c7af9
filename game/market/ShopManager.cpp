/*
 * Runs the market: packs, the gift card that follows a pack, and the exchange of diamonds for
 * cash. A purchase credits the balance, sets packPower and opens the completed window;
 * ContinueButton then deals three cards, PickCard pays the gift, and ContinueEndButton returns to
 * the market. An ExchangeOffer copies its amounts into the ShopManager and asks for confirmation,
 * which Confirm or CloseConfirmation ends. The market's buttons go off when a window opens and
 * come back when its flow ends.
 */
#include "game/market/ShopManager.h"

#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Button.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/market/MarketUi.h"

using market::Hide;
using market::Restart;
using market::SetAlpha;
using market::Show;

namespace {

// One possible gift; the flag decides which balance the amount goes to and which group and label
// of the card show it.
struct GiftOutcome {
    int amount;
    bool diamonds;
};

// The three equally likely outcomes of each pack power: two pay cash, one pays diamonds.
constexpr GiftOutcome kGifts[4][3] = {
    {{50000, false}, {20, true}, {30000, false}},
    {{100000, false}, {40, true}, {70000, false}},
    {{200000, false}, {100, true}, {170000, false}},
    {{500000, false}, {200, true}, {300000, false}},
};

}  // namespace

// Publishes this instance in the shared rig, through which other code can reach it.
void ShopManager::Awake() { TheManager::rig.shopManager = this; }

// Balances may have changed while the market was hidden, so the labels are read anew each time it
// is enabled.
void ShopManager::OnEnable() { SetWalletValues(); }

// The labels do not follow the saved balances by themselves: code that changes cash or diamonds
// has to call this afterwards.
void ShopManager::SetWalletValues() {
    market::SetText(cashLabel, eng::FormatN0(Prefs::GetInt(TheManager::player.currentPlayerName + "Cash")));
    market::SetText(diamondLabel, eng::FormatN0(Prefs::GetInt(TheManager::player.currentPlayerName + "Diamond")));
}

void ShopManager::SetButtonsEnabled(bool enabled) {
    for (auto& b : allButtons) b->SetIsEnabled(enabled);
}

// ---- packs ----

void ShopManager::BuyCash1() {
    // The pack is credited at once, before any window opens, so what follows is only display and
    // the gift.
    Prefs::AddInt("Cash", CashPackAmount);
    // Chooses the first row of kGifts for the card picked later.
    packPower = 1;
    // Both packs share one completed window, so the other pack's group, perhaps left on by an
    // earlier purchase, has to be hidden.
    Hide(purchasedDiamondParent);
    Show(purchasedCashParent);
    market::SetText(purchasedCashLabel, eng::FormatN0(CashPackAmount));
    SetWalletValues();
    TransactionCompleted();
}

// Mirrors BuyCash1 with the two groups swapped, and its gift is drawn from the same row.
void ShopManager::BuyDiamond1() {
    Prefs::AddInt("Diamond", DiamondPackAmount);
    packPower = 1;
    Hide(purchasedCashParent);
    Show(purchasedDiamondParent);
    market::SetText(purchasedDiamondLabel, eng::FormatN0(DiamondPackAmount));
    SetWalletValues();
    TransactionCompleted();
}

// Locks the market behind the window; the buttons stay off through the whole gift flow until
// ContinueEndButton. The window starts at alpha 0 so its tween fades it in without a flash.
void ShopManager::TransactionCompleted() {
    SetButtonsEnabled(false);
    SetAlpha(*transactionCompletedParent, 0);
    Show(transactionCompletedParent);
    Restart<eng::TweenAlpha>(transactionCompletedParent);
    Restart<eng::TweenAlpha>(transactionVortex);
    Restart<eng::TweenScale>(transactionVortex);
    Restart<eng::TweenRotation>(transactionVortex);
}

// ---- gift ----

void ShopManager::ContinueButton() {
    Hide(transactionCompletedParent);
    Show(giftParent);
    Restart<eng::TweenPosition>(giftTitle);
    Restart<eng::TweenScale>(giftBackground);
    Restart<eng::TweenAlpha>(cardsGroup);
    // PickCard hides these three buttons, so they must come back for each new gift.
    for (int i = 0; i < 3; ++i) Show(eng::At(cardButtons, i));
    for (int i = 0; i < 3; ++i) {
        eng::Object& card = *eng::At(cards, i);
        // Lays the cards out around the middle one: x is -CardSpacing, 0 and +CardSpacing for i =
        // 0, 1, 2, and the middle card is a tenth larger.
        const float s = i == 1 ? 1.1f : 1.0f;
        card.SetLocalScale({s, s, s});
        card.SetLocalPosition({(i - 1) * CardSpacing, CardY, CardZ});
        // The side with the prize stays transparent until PickCard fades it in for the chosen
        // card.
        SetAlpha(*eng::At(giftSides, i), 0);
    }
    // PickCard runs a scale tween on this group, so its size is set afresh here.
    cardsGroup->SetLocalScale({0.8f, 0.8f, 0.8f});
    Hide(selectedGlow);
    Restart<eng::TweenScale>(startCardScale);
    // An earlier pick ran alpha tweens on the two cards not chosen; all three are put back to full
    // opacity.
    for (int i = 0; i < 3; ++i) SetAlpha(*eng::At(cards, i), 1);
    // Until a card is picked there is nothing to continue to.
    SetAlpha(*continueEndButton, 0);
}

// Index is 0 to 2 and selects the same place in each of the parallel card lists: buttons, sides,
// groups and labels. The chosen card plays its position and rotation tweens, the other two their
// scale and alpha tweens.
void ShopManager::PickCard(int index) {
    const ObjRef& picked = eng::At(cards, index);
    Restart<eng::TweenPosition>(picked);
    Restart<eng::TweenRotation>(picked);
    for (int i = 0; i < 3; ++i) {
        if (i == index) continue;
        Restart<eng::TweenScale>(eng::At(cards, i));
        Restart<eng::TweenAlpha>(eng::At(cards, i));
    }
    // All three buttons go, not just the chosen one, so one pack cannot pay for a second card.
    for (int i = 0; i < 3; ++i) Hide(eng::At(cardButtons, i));
    Restart<eng::TweenAlpha>(eng::At(giftSides, index));
    // These four must point at the picked card before RandomGift runs, since it shows the result
    // through them.
    currentCashGroup = eng::At(cashGroups, index);
    currentDiamondGroup = eng::At(diamondGroups, index);
    currentCashLabel = eng::At(cashGiftLabels, index);
    currentDiamondLabel = eng::At(diamondGiftLabels, index);
    Restart<eng::TweenScale>(cardsGroup);
    // The gift is saved here, at the pick; ContinueEndButton only closes the windows and refreshes
    // the wallet.
    RandomGift(packPower);

    eng::Object& glow = *selectedGlow;
    // The glow is moved onto the card and then made its child, so it travels with the card's
    // tweens.
    glow.SetPosition(picked->Position());
    glow.SetParent(picked.Get(), true);
    // Behind the card's face, so only its halo shows round the edges.
    glow.SetAsFirstSibling();
    Restart<eng::TweenAlpha>(selectedGlow);
    Show(selectedGlow);
    // Set after the change of parent, because local scale is relative to the card that now holds
    // the glow.
    glow.SetLocalScale({1, 1, 1});
    Restart<eng::TweenScale>(cardScaleGroup);
    Restart<eng::TweenAlpha>(continueEndButton);
}

// Both groups are hidden first, so the card shows only the currency won. It works on the card last
// stored in the current fields.
void ShopManager::RandomGift(int power) {
    Hide(currentCashGroup);
    Hide(currentDiamondGroup);
    // The draw picks one of three columns through r - 1, so r must stay within 1 to 3 and the 4
    // has to be an exclusive bound.
    const int r = eng::GlobalRandom().Range(1, 4);
    // A power outside the table pays nothing and leaves the card's both groups hidden.
    if (power < 1 || power > 4) return;
    // With power 1, r = 2 gives 20 diamonds and r = 3 gives 30,000 cash.
    const GiftOutcome& gift = kGifts[power - 1][r - 1];
    Prefs::AddInt(gift.diamonds ? "Diamond" : "Cash", gift.amount);
    const ObjRef& group = gift.diamonds ? currentDiamondGroup : currentCashGroup;
    const LabelRef& label = gift.diamonds ? currentDiamondLabel : currentCashLabel;
    Show(group);
    market::SetText(label, eng::FormatN0(gift.amount));
}

// Ends the purchase flow: unlocks the market and brings the wallet labels up to date with the
// gift, which RandomGift saved without refreshing them.
void ShopManager::ContinueEndButton() {
    Hide(transactionCompletedParent);
    Hide(giftParent);
    SetButtonsEnabled(true);
    SetWalletValues();
}

// ---- exchange ----

void ShopManager::AskConfirmation() {
    // Kept in the field, not a local, because Confirm subtracts from this same count.
    currentDiamond = Prefs::GetInt("Diamond");
    // Having exactly the price is enough: 100 diamonds against a price of 100 goes on to the
    // confirmation.
    if (currentDiamond < requiredDiamond) {
        Show(notEnoughDiamondsParent);
        Restart<eng::TweenAlpha>(notEnoughDiamondsParent);
        Restart<eng::TweenScale>(notEnoughDiamondsPivot);
    } else {
        market::SetText(confirmationLabel, "Are you sure you wish to get " + eng::FormatN0(cashToBuy) +
                                               " Cash in exchange for " + eng::FormatN0(requiredDiamond) +
                                               " Diamonds?");
        Restart<eng::TweenAlpha>(confirmationParent);
        Show(confirmationParent);
    }
    // Either branch has opened a window, so the market is locked in both; Confirm and the two
    // close methods unlock it.
    SetButtonsEnabled(false);
}

// Carries out the exchange with the amounts the offer left in cashToBuy and requiredDiamond. With
// 120 diamonds counted and a price of 100, 20 remain.
void ShopManager::Confirm() {
    currentCash = Prefs::GetInt("Cash");
    Prefs::SetInt("Cash", eng::SatAdd(currentCash, cashToBuy));
    // The diamonds counted when the exchange was offered: the market's buttons have been off since.
    Prefs::SetInt("Diamond", eng::SatSub(currentDiamond, requiredDiamond));
    Hide(confirmationParent);
    SetButtonsEnabled(true);
    SetWalletValues();
}

// Declining touches no balance, so the wallet needs no refresh; the amounts left behind are
// overwritten by the next offer clicked.
void ShopManager::CloseConfirmation() {
    Hide(confirmationParent);
    SetButtonsEnabled(true);
}

// Counterpart of the refusal in AskConfirmation: nothing was spent, so it only closes the window
// and unlocks the market.
void ShopManager::CloseNotEnoughDiamonds() {
    Hide(notEnoughDiamondsParent);
    SetButtonsEnabled(true);
}

// ---- exchange offers ----

void ExchangeOffer::Start() {
    // Each label is optional, so an offer may show either amount, both or neither.
    if (cashAmountLabel) cashAmountLabel->SetText(eng::FormatN0(cashToBuy));
    if (diamondAmountLabel) diamondAmountLabel->SetText(eng::FormatN0(requiredDiamond));
}

// One ShopManager serves its offers in turn, so the amounts must be copied before AskConfirmation,
// which compares and displays them; Confirm later reads the same two fields.
void ExchangeOffer::OnClick() {
    shopManager->cashToBuy = cashToBuy;
    shopManager->requiredDiamond = requiredDiamond;
    shopManager->AskConfirmation();
}

// The strings are the names under which fields and methods are registered; a renamed member can
// keep its string, but changing a string changes the name others must use.
CARSHOP_COMPONENT(ShopManager) {
    t.Field("allButtons", &ShopManager::allButtons)
        .Field("cashLabel", &ShopManager::cashLabel)
        .Field("diamondLabel", &ShopManager::diamondLabel)
        .Field("background", &ShopManager::background)
        .Field("transactionCompletedParent", &ShopManager::transactionCompletedParent)
        .Field("transactionVortex", &ShopManager::transactionVortex)
        .Field("purchasedCashParent", &ShopManager::purchasedCashParent)
        .Field("purchasedDiamondParent", &ShopManager::purchasedDiamondParent)
        .Field("purchasedCashLabel", &ShopManager::purchasedCashLabel)
        .Field("purchasedDiamondLabel", &ShopManager::purchasedDiamondLabel)
        .Field("packPower", &ShopManager::packPower)
        .Field("giftParent", &ShopManager::giftParent)
        .Field("giftTitle", &ShopManager::giftTitle)
        .Field("giftBackground", &ShopManager::giftBackground)
        .Field("cardsGroup", &ShopManager::cardsGroup)
        .Field("startCardScale", &ShopManager::startCardScale)
        .Field("cardScaleGroup", &ShopManager::cardScaleGroup)
        .Field("cards", &ShopManager::cards)
        .Field("cardButtons", &ShopManager::cardButtons)
        .Field("giftSides", &ShopManager::giftSides)
        .Field("cashGroups", &ShopManager::cashGroups)
        .Field("diamondGroups", &ShopManager::diamondGroups)
        .Field("cashGiftLabels", &ShopManager::cashGiftLabels)
        .Field("diamondGiftLabels", &ShopManager::diamondGiftLabels)
        .Field("selectedGlow", &ShopManager::selectedGlow)
        .Field("continueEndButton", &ShopManager::continueEndButton)
        .Field("currentCashGroup", &ShopManager::currentCashGroup)
        .Field("currentDiamondGroup", &ShopManager::currentDiamondGroup)
        .Field("currentCashLabel", &ShopManager::currentCashLabel)
        .Field("currentDiamondLabel", &ShopManager::currentDiamondLabel)
        .Field("cashToBuy", &ShopManager::cashToBuy)
        .Field("requiredDiamond", &ShopManager::requiredDiamond)
        .Field("currentCash", &ShopManager::currentCash)
        .Field("currentDiamond", &ShopManager::currentDiamond)
        .Field("notEnoughDiamondsParent", &ShopManager::notEnoughDiamondsParent)
        .Field("notEnoughDiamondsPivot", &ShopManager::notEnoughDiamondsPivot)
        .Field("confirmationParent", &ShopManager::confirmationParent)
        .Field("confirmationLabel", &ShopManager::confirmationLabel)
        .Method("SetWalletValues", &ShopManager::SetWalletValues)
        .Method("BuyCash1", &ShopManager::BuyCash1)
        .Method("BuyDiamond1", &ShopManager::BuyDiamond1)
        .Method("ContinueButton", &ShopManager::ContinueButton)
        .Method("Card1", &ShopManager::Card1)
        .Method("Card2", &ShopManager::Card2)
        .Method("Card3", &ShopManager::Card3)
        .Method("RandomGift", &ShopManager::RandomGift)
        .Method("ContinueEndButton", &ShopManager::ContinueEndButton)
        .Method("AskConfirmation", &ShopManager::AskConfirmation)
        .Method("Confirm", &ShopManager::Confirm)
        .Method("CloseConfirmation", &ShopManager::CloseConfirmation)
        .Method("CloseNotEnoughDiamonds", &ShopManager::CloseNotEnoughDiamonds);
}

// Registers the offer's amounts as fields, so each offer can carry its own price without code of
// its own.
CARSHOP_COMPONENT(ExchangeOffer) {
    t.Field("shopManager", &ExchangeOffer::shopManager)
        .Field("cashToBuy", &ExchangeOffer::cashToBuy)
        .Field("requiredDiamond", &ExchangeOffer::requiredDiamond)
        .Field("cashAmountLabel", &ExchangeOffer::cashAmountLabel)
        .Field("diamondAmountLabel", &ExchangeOffer::diamondAmountLabel)
        .Method("OnClick", &ExchangeOffer::OnClick);
}
