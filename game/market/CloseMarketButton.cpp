#include "game/market/CloseMarketButton.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/TheManager.h"
#include "game/garage/MainGarageManager.h"

void CloseMarketButton::OnClick() {
    // The market outlives scene changes: it answers to the controller of the scene it is in now,
    // not to the one it was opened from, and where there is none it just goes away.
    if (MainGarageManager* garage = GetWorld().FindComponent<MainGarageManager>()) {
        garage->CloseMarket();
    } else if (eng::Component* menu = GetWorld().FindComponentByName("MenuController", false)) {
        // The road's controller is looked up by name: the market does not depend on the road.
        eng::CallByName(*menu, "CloseMarket", {});
    } else if (eng::Object* market = TheManager::rig.marketParent.Get()) {
        market->SetActive(false);
    }
}

CARSHOP_COMPONENT(CloseMarketButton) { t.Method("OnClick", &CloseMarketButton::OnClick); }
