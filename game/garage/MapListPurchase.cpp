// The map purchase through the showroom's shared confirmation; its yes button comes back to
// UnlockMapYes while the map list is open.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenService.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarTemplates.h"
#include "game/car/LensFlares.h"
#include "game/car/LensFlaresArray.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/MapList.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"
#include "game/garage/Wheels.h"
#include "game/host/AdvertisingSystem.h"
#include "game/host/RewardedAdTimer.h"
#include "game/maps/MapButton.h"
#include "game/maps/MapKeeper.h"
#include "game/maps/MapParentSizeSetter.h"
#include "game/market/ShopManager.h"

using namespace GarageUi;

void MapList::AskMapPurchase(int cash) {
    if (cash < garage->currentPrice) {
        garage->showroom->NotEnoughCash();
        return;
    }
    SetAlpha(garage->showroom->buyConfirmationParent, 0);
    RestartTween(garage->showroom->buyConfirmationParent, "TweenAlpha");
    RestartTween(garage->showroom->buyConfirmationPivot, "TweenScale");
    Show(garage->showroom->buyConfirmationParent);
    SetText(garage->showroom->buyPriceLabel, eng::FormatN0(garage->currentPrice));
    SetText(garage->showroom->buyBankLabel, eng::FormatN0(cash));
    // Maps are paid in cash: the panel must not keep the currency of a car asked about before.
    Hide(garage->showroom->diamondPriceConfirmationParent);
    Show(garage->showroom->cashPriceConfirmationParent);
}
