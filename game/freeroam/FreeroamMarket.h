#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/Widget.h"
#include "game/market/MarketHost.h"

namespace eng {
class VehicleController;
}
class GamePlayManager;
class SceneOpenerButton;
class SliderDecreaseValueOverTime;
class EventProperties;
class TimerObject;
class CheckpointRotator;
class GhostRecorder;
class GhostCar;
class SteeringWheel;
class MenuController;

// The market opened from the road, and the shop-entry prompt of a shop's volume.
class FreeroamMarket : public eng::Component, public MarketHost {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;
    using SpriteRef = eng::Ref<eng::Sprite>;
    using SliderRef = eng::Ref<eng::Slider>;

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
};
