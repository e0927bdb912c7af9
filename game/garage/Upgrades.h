#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/car/CarKeeper.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/CameraRotateAround.h"

class MainGarageManager;

class Upgrades : public eng::Component {
   public:
    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    // ---- other screens' entries (Upgrades.cpp, Customization.cpp, Wheels.cpp, Maps.cpp) ----
    void OpenUpgrade();
    void UpgradeEngine();
    void UpgradeTurbo();
    void UpgradeTires();
    void UpgradeTransmission();
    void UpgradeNitro();
    void UpgradeSuspension();
    void UpgradePerformanceVisual(eng::Object* pos);
    void DisableUpgradeVisual();
    std::shared_ptr<eng::AudioClip> upgradeClip;
    // The six upgrade lines.
    LabelRef engineLevelLabel, enginePriceLabel, turboLevelLabel, turboPriceLabel, tiresLevelLabel, tiresPriceLabel,
        transmissionLevelLabel, transmissionPriceLabel, nitroLevelLabel, nitroPriceLabel, suspensionLevelLabel,
        suspensionPriceLabel;
    ObjRef engineMaxObject, engineButton, turboMaxObject, turboButton, tiresMaxObject, tiresButton,
        transmissionMaxObject, transmissionButton, nitroMaxObject, nitroButton, suspensionMaxObject, suspensionButton;
    eng::Ref<eng::Sprite> engineFillCircle, turboFillCircle, tiresFillCircle, transmissionFillCircle, nitroFillCircle,
        suspensionFillCircle;
    ObjRef upgradeEffectParent, upgradeEffectArrow;

   private:
    enum class Upgrade { Engine, Turbo, Tires, Transmission, Nitro, Suspension };
    struct UpgradeLine;
    UpgradeLine Line(Upgrade which);
    // The next level's price: the unit times the next level times the car's required level.
    static int UpgradePrice(int priceUnit, int level);
    void BuyUpgrade(Upgrade which);

   public:
    // ---- upgrade and customisation constants (read by their screens) ----
    int engineMaxLevel = 20, turboMaxLevel = 20, tiresMaxLevel = 20, transmissionMaxLevel = 20, nitroMaxLevel = 20,
        suspensionMaxLevel = 20;
    int enginePriceUnit = 400, turboPriceUnit = 300, tiresPriceUnit = 250, transmissionPriceUnit = 300,
        nitroPriceUnit = 500, suspensionPriceUnit = 200;
    void BackFromUpgrade();
};
