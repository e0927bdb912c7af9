// The map purchase through the showroom's shared confirmation; its yes button comes back to
// UnlockMapYes while the map list is open.
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/MapList.h"
#include "game/garage/Showroom.h"

using namespace GarageUi;

void MapList::AskMapPurchase(int cash) {
    if (cash < garage->currentPrice) {
        garage->showroom->NotEnoughCash();
        return;
    }
    garage->showroom->AskCashPurchase(garage->currentPrice, cash);
}
