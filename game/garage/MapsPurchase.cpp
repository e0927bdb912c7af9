// The map purchase through the showroom's shared confirmation; its yes button comes back to
// UnlockMapYes while the map list is open.
#include "engine/math/Rounding.h"
#include "game/garage/MainGarageManager.h"

void MainGarageManager::AskMapPurchase(int cash) {
    if (cash < currentPrice) {
        NotEnoughCash();
        return;
    }
    SetAlpha(buyConfirmationParent, 0);
    RestartTween(buyConfirmationParent, "TweenAlpha");
    RestartTween(buyConfirmationPivot, "TweenScale");
    Show(buyConfirmationParent);
    SetText(buyPriceLabel, eng::FormatN0(currentPrice));
    SetText(buyBankLabel, eng::FormatN0(cash));
    // Maps are paid in cash: the panel must not keep the currency of a car asked about before.
    Hide(diamondPriceConfirmationParent);
    Show(cashPriceConfirmationParent);
}
