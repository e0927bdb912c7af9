#include "game/market/CloseMarketButton.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/TheManager.h"
#include "game/garage/MainGarageManager.h"

void CloseMarketButton::OnClick() {
    if (TheManager::currentScene == "MainGarage") {
        eng::Need(GetWorld().FindComponent<MainGarageManager>(), "MainGarageManager in the garage").CloseMarket();
    } else if (TheManager::currentScene == "Gameplay") {
        // The road's controller is looked up by name: the market does not depend on the road.
        eng::Component* menu = GetWorld().FindComponentByName("MenuController", false);
        if (!menu) eng::ThrowMissing("no MenuController on the road");
        eng::CallByName(*menu, "CloseMarket", {});
    }
}

CARSHOP_COMPONENT(CloseMarketButton) { t.Method("OnClick", &CloseMarketButton::OnClick); }
