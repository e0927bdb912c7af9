#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/market/MarketHost.h"

class SceneOpenerButton;
class MenuController;

// The market opened from the road, and the shop-entry prompt of a shop's volume.
class FreeroamMarket : public eng::Component, public MarketHost {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    void OpenMarket();
    void CloseMarket() override;
    void CloseMarketAsk();
    // The shop-entry prompt while the car is inside a shop's volume ("CarShop", "TuningShop").
    void ShopTrigger(const std::string& shopName, bool stayingInside);
    ObjRef shopEnterParent, shopEnterPivot;
    LabelRef shopEnterTitle, shopEnterDescription;
    eng::Ref<SceneOpenerButton> shopEnterButton;
    // The world's map panel is open (a world that has one sets it): the market then keeps its backing.
    bool map = false;

   private:
    bool overResult = false;
    float resultTimeScale = 1;
};
