#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class Label;
class Object;
class Sprite;
}  // namespace eng
class MainGarageManager;

// The upgrade screen: six lines of performance levels (engine, turbo, tyres, transmission, nitro,
// suspension), each bought one level at a time for the current car.
class Upgrades : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;

    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    // ---- the screen and its purchases (Upgrades.cpp) ----
    void OpenUpgrade();
    void UpgradeEngine();
    void UpgradeTurbo();
    void UpgradeTires();
    void UpgradeTransmission();
    void UpgradeNitro();
    void UpgradeSuspension();
    void UpgradePerformanceVisual(eng::Object* pos);
    void DisableUpgradeVisual();
    void BackFromUpgrade();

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
    // Levels and price units of the lines, set by the scene.
    int engineMaxLevel = 20, turboMaxLevel = 20, tiresMaxLevel = 20, transmissionMaxLevel = 20, nitroMaxLevel = 20,
        suspensionMaxLevel = 20;
    int enginePriceUnit = 400, turboPriceUnit = 300, tiresPriceUnit = 250, transmissionPriceUnit = 300,
        nitroPriceUnit = 500, suspensionPriceUnit = 200;

   private:
    enum class Upgrade { Engine, Turbo, Tires, Transmission, Nitro, Suspension };
    struct UpgradeLine;
    UpgradeLine Line(Upgrade which);
    // The next level's price: the unit times the next level times the car's required level.
    static int UpgradePrice(int priceUnit, int level);
    void BuyUpgrade(Upgrade which);
};
