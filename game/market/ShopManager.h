#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
class Label;
class Button;
}  // namespace eng

// The market screen shared by the garage and the road: the wallet, the cash and diamond packs,
// the pick-a-card gift that follows a pack, and the diamond-to-cash exchange. Balances are read
// from the save at the moment of every change and written straight back.
class ShopManager : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;

    static constexpr int CashPackAmount = 10000;
    static constexpr int DiamondPackAmount = 5;

    // ---- wallet and buttons ----
    std::vector<eng::Ref<eng::Button>> allButtons;
    LabelRef cashLabel, diamondLabel;
    // Opaque backdrop, shown only when the market opens over a menu with nothing behind it.
    ObjRef background;

    // ---- transaction completed ----
    ObjRef transactionCompletedParent, transactionVortex;
    ObjRef purchasedCashParent, purchasedDiamondParent;
    LabelRef purchasedCashLabel, purchasedDiamondLabel;
    int packPower = 0;  // size class of the last pack, 1 to 4

    // ---- gift: pick one of three cards ----
    ObjRef giftParent, giftTitle, giftBackground, cardsGroup;
    ObjRef startCardScale;  // pops the three cards in when the gift opens
    ObjRef cardScaleGroup;  // pulses when a card is picked
    std::vector<ObjRef> cards, cardButtons, giftSides, cashGroups, diamondGroups;
    std::vector<LabelRef> cashGiftLabels, diamondGiftLabels;
    ObjRef selectedGlow, continueEndButton;
    // The picked card's reward groups and labels.
    ObjRef currentCashGroup, currentDiamondGroup;
    LabelRef currentCashLabel, currentDiamondLabel;

    // ---- diamond-to-cash exchange ----
    int cashToBuy = 0;
    int requiredDiamond = 0;
    int currentCash = 0;
    int currentDiamond = 0;
    ObjRef notEnoughDiamondsParent, notEnoughDiamondsPivot;
    ObjRef confirmationParent;
    LabelRef confirmationLabel;

    void Awake() override;
    void OnEnable() override;

    void SetWalletValues();

    void BuyCash1();
    void BuyDiamond1();

    void ContinueButton();
    void Card1() { PickCard(0); }
    void Card2() { PickCard(1); }
    void Card3() { PickCard(2); }
    // Pays one of the three outcomes of `power` with equal chance; a power outside 1 to 4 pays nothing.
    void RandomGift(int power);
    void ContinueEndButton();

    void AskConfirmation();
    void Confirm();
    void CloseConfirmation();
    void CloseNotEnoughDiamonds();

    // Card local positions when the gift opens: left, middle, right.
    static constexpr float CardSpacing = 260, CardY = -61, CardZ = -44;

   private:
    void TransactionCompleted();
    void PickCard(int index);
    void SetButtonsEnabled(bool enabled);
};

// One diamond-to-cash offer of the market: its button hands its amounts to the shop manager and
// asks for confirmation. The amounts live here only; the offer writes them on its own labels.
class ExchangeOffer : public eng::Component {
   public:
    eng::Ref<ShopManager> shopManager;
    int cashToBuy = 0;
    int requiredDiamond = 0;
    eng::Ref<eng::Label> cashAmountLabel, diamondAmountLabel;

    void Start() override;
    void OnClick();
};
