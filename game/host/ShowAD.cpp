/*
 * Gives UI buttons component methods that pass straight on to the static AdvertisingSystem calls.
 * It holds no state, and host failures are already absorbed there, so a click has nothing to
 * handle.
 */
#include "game/host/ShowAD.h"

#include "engine/core/Reflection.h"
#include "game/host/AdvertisingSystem.h"

void ShowAD::ShowNav() { AdvertisingSystem::ADShowNative(); }
void ShowAD::ShowTable() { AdvertisingSystem::ADShowTable(); }
void ShowAD::ShowMenuCionVideo() { AdvertisingSystem::ADShowMenuCionVideo(); }
void ShowAD::ShowMenuDiamondVideo() { AdvertisingSystem::ADShowMenuDiamondVideo(); }
void ShowAD::ShowMainDiamondVideo() { AdvertisingSystem::ADShowMainDiamondVideo(); }
void ShowAD::ShowSetCionVideo() { AdvertisingSystem::ADShowSetCionVideo(); }
void ShowAD::ShowDoubleCionVideo() { AdvertisingSystem::ADShowDoubleCionVideo(); }
// The names differ along the way: ShowMore calls ADShowMoreExciting, which calls the host's
// MoreExciting.
void ShowAD::ShowMore() { AdvertisingSystem::ADShowMoreExciting(); }
void ShowAD::ShowYinSi() { AdvertisingSystem::YinSiZhengCe(); }

// Buttons can reach these methods by the registered strings, so a new method needs its own entry
// here to be found by name.
CARSHOP_COMPONENT(ShowAD) {
    t.Method("ShowNav", &ShowAD::ShowNav)
        .Method("ShowTable", &ShowAD::ShowTable)
        .Method("ShowMenuCionVideo", &ShowAD::ShowMenuCionVideo)
        .Method("ShowMenuDiamondVideo", &ShowAD::ShowMenuDiamondVideo)
        .Method("ShowMainDiamondVideo", &ShowAD::ShowMainDiamondVideo)
        .Method("ShowSetCionVideo", &ShowAD::ShowSetCionVideo)
        .Method("ShowDoubleCionVideo", &ShowAD::ShowDoubleCionVideo)
        .Method("ShowMore", &ShowAD::ShowMore)
        .Method("ShowYinSi", &ShowAD::ShowYinSi);
}
