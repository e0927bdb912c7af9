// Performance upgrades: six lines of levels bought one at a time for the current car.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/AdvertisingSystem.h"

namespace {
constexpr float K = MainGarageManager::Keep;
}

// What one line of the screen is made of; the six lines differ only in these.
struct MainGarageManager::UpgradeLine {
    const char* key;  // saved under the car ID followed by this
    int& level;       // the current car's level, mirrored in TheManager
    int maxLevel;
    int priceUnit;
    LabelRef levelLabel, priceLabel;
    ObjRef maxObject, button;
    eng::Ref<eng::Sprite> fillCircle;
};

MainGarageManager::UpgradeLine MainGarageManager::Line(Upgrade which) {
    switch (which) {
        case Upgrade::Engine:
            return {"CurrentEngineLevel", TheManager::car.currentEngineLevel,
                    engineMaxLevel,       enginePriceUnit,
                    engineLevelLabel,     enginePriceLabel,
                    engineMaxObject,      engineButton,
                    engineFillCircle};
        case Upgrade::Turbo:
            return {"CurrentTurboLevel", TheManager::car.currentTurboLevel,
                    turboMaxLevel,       turboPriceUnit,
                    turboLevelLabel,     turboPriceLabel,
                    turboMaxObject,      turboButton,
                    turboFillCircle};
        case Upgrade::Tires:
            return {"CurrentTireLevel", TheManager::car.currentTireLevel,
                    tiresMaxLevel,      tiresPriceUnit,
                    tiresLevelLabel,    tiresPriceLabel,
                    tiresMaxObject,     tiresButton,
                    tiresFillCircle};
        case Upgrade::Transmission:
            return {"CurrentTransmissionLevel", TheManager::car.currentTransmissionLevel,
                    transmissionMaxLevel,       transmissionPriceUnit,
                    transmissionLevelLabel,     transmissionPriceLabel,
                    transmissionMaxObject,      transmissionButton,
                    transmissionFillCircle};
        case Upgrade::Nitro:
            return {"CurrentNitroLevel", TheManager::car.currentNitroLevel,
                    nitroMaxLevel,       nitroPriceUnit,
                    nitroLevelLabel,     nitroPriceLabel,
                    nitroMaxObject,      nitroButton,
                    nitroFillCircle};
        case Upgrade::Suspension:
            break;
    }
    return {"CurrentSuspensionLevel", TheManager::car.currentSuspensionLevel,
            suspensionMaxLevel,       suspensionPriceUnit,
            suspensionLevelLabel,     suspensionPriceLabel,
            suspensionMaxObject,      suspensionButton,
            suspensionFillCircle};
}

int MainGarageManager::UpgradePrice(int priceUnit, int level) {
    return eng::SatMul(eng::SatMul(priceUnit, eng::SatAdd(level, 1)), TheManager::car.currentCarLevel);
}

void MainGarageManager::OpenUpgrade() {
    AdvertisingSystem::ADShowNative();
    ChangeTitle("UPGRADE");
    // Upgrading the shown car makes it the current one.
    MakeShownCarCurrent();
    Hide(cameraRotateButton);
    CarPerformance::GetCurrentCarValues(true);
    currentMenu = "Upgrade";
    RotateTo(cameraCenter, {K, -145, -10}, 1);
    MoveTo(cameraCenter, {-1, 0.67f, 0}, 1);
    RotateTo(cameraRotatePivot, {0, 0, 0}, 1, "easeInOutCubic", true);
    FadeIn(upgradeParent);
    Hide(selectCarParent);
    Hide(topLeftButtonsParent);
    Show(backButtonObject);
    CarPerformance::GetCurrentPerformanceValues();

    for (Upgrade which : {Upgrade::Engine, Upgrade::Turbo, Upgrade::Tires, Upgrade::Transmission, Upgrade::Nitro,
                          Upgrade::Suspension}) {
        const UpgradeLine line = Line(which);
        SetText(line.levelLabel, std::to_string(line.level));
        line.fillCircle->SetFillAmount(float(line.level) / float(line.maxLevel));
        const bool full = line.level == line.maxLevel;
        line.maxObject->SetActive(full);
        line.button->SetActive(!full);
        SetText(line.priceLabel, eng::FormatN0(UpgradePrice(line.priceUnit, line.level)));
    }
}

void MainGarageManager::BuyUpgrade(Upgrade which) {
    const UpgradeLine line = Line(which);
    const int price = UpgradePrice(line.priceUnit, line.level);
    currentCustomizationPrice = price;
    // Exactly the price is enough.
    if (Prefs::GetInt("Cash") < price) {
        OpenMarket();
        return;
    }
    Prefs::AddInt("Cash", -price);
    Prefs::AddInt(TheManager::car.currentCarID + line.key, 1);
    ++line.level;

    SetText(line.priceLabel, eng::FormatN0(UpgradePrice(line.priceUnit, line.level)));
    UpgradePerformanceVisual(&*line.button);
    SetText(line.levelLabel, std::to_string(line.level));
    line.fillCircle->SetFillAmount(float(line.level) / float(line.maxLevel));
    // The buy operations do not test the maximum: a full line has no button to press.
    if (line.level == line.maxLevel) {
        Show(line.maxObject);
        Hide(line.button);
    }
    UpdatePerformanceBars();
    UpdateMainLabels();
}

void MainGarageManager::UpgradeEngine() { BuyUpgrade(Upgrade::Engine); }
void MainGarageManager::UpgradeTurbo() { BuyUpgrade(Upgrade::Turbo); }
void MainGarageManager::UpgradeTires() { BuyUpgrade(Upgrade::Tires); }
void MainGarageManager::UpgradeTransmission() { BuyUpgrade(Upgrade::Transmission); }
void MainGarageManager::UpgradeNitro() { BuyUpgrade(Upgrade::Nitro); }
void MainGarageManager::UpgradeSuspension() { BuyUpgrade(Upgrade::Suspension); }

void MainGarageManager::UpgradePerformanceVisual(eng::Object* pos) {
    const eng::Vec3 at = eng::Need(pos, "line to show the upgrade at").Position();
    const int pick = eng::GlobalRandom().Range(0, int(installPartClips.size()));
    effectAudioSource->PlayOneShot(eng::At(installPartClips, pick), 0.5f);
    clickAudioSource->PlayOneShot(upgradeClip, 0.7f);
    upgradeEffectParent->SetPosition(at);
    SetAlpha(upgradeEffectParent, 0);
    RestartTween(upgradeEffectParent, "TweenAlpha");
    Show(upgradeEffectParent);
    RestartTween(upgradeEffectArrow, "TweenPosition");
}

void MainGarageManager::DisableUpgradeVisual() { Hide(upgradeEffectParent); }

CARSHOP_COMPONENT(MainGarageManager) {
    t.Field("engineLevelLabel", &MainGarageManager::engineLevelLabel)
        .Field("enginePriceLabel", &MainGarageManager::enginePriceLabel)
        .Field("engineMaxObject", &MainGarageManager::engineMaxObject)
        .Field("engineButton", &MainGarageManager::engineButton)
        .Field("engineFillCircle", &MainGarageManager::engineFillCircle)
        .Field("turboLevelLabel", &MainGarageManager::turboLevelLabel)
        .Field("turboPriceLabel", &MainGarageManager::turboPriceLabel)
        .Field("turboMaxObject", &MainGarageManager::turboMaxObject)
        .Field("turboButton", &MainGarageManager::turboButton)
        .Field("turboFillCircle", &MainGarageManager::turboFillCircle)
        .Field("tiresLevelLabel", &MainGarageManager::tiresLevelLabel)
        .Field("tiresPriceLabel", &MainGarageManager::tiresPriceLabel)
        .Field("tiresMaxObject", &MainGarageManager::tiresMaxObject)
        .Field("tiresButton", &MainGarageManager::tiresButton)
        .Field("tiresFillCircle", &MainGarageManager::tiresFillCircle)
        .Field("transmissionLevelLabel", &MainGarageManager::transmissionLevelLabel)
        .Field("transmissionPriceLabel", &MainGarageManager::transmissionPriceLabel)
        .Field("transmissionMaxObject", &MainGarageManager::transmissionMaxObject)
        .Field("transmissionButton", &MainGarageManager::transmissionButton)
        .Field("transmissionFillCircle", &MainGarageManager::transmissionFillCircle)
        .Field("nitroLevelLabel", &MainGarageManager::nitroLevelLabel)
        .Field("nitroPriceLabel", &MainGarageManager::nitroPriceLabel)
        .Field("nitroMaxObject", &MainGarageManager::nitroMaxObject)
        .Field("nitroButton", &MainGarageManager::nitroButton)
        .Field("nitroFillCircle", &MainGarageManager::nitroFillCircle)
        .Field("suspensionLevelLabel", &MainGarageManager::suspensionLevelLabel)
        .Field("suspensionPriceLabel", &MainGarageManager::suspensionPriceLabel)
        .Field("suspensionMaxObject", &MainGarageManager::suspensionMaxObject)
        .Field("suspensionButton", &MainGarageManager::suspensionButton)
        .Field("suspensionFillCircle", &MainGarageManager::suspensionFillCircle)
        .Field("upgradeEffectParent", &MainGarageManager::upgradeEffectParent)
        .Field("upgradeEffectArrow", &MainGarageManager::upgradeEffectArrow)
        .Field("installPartClips", &MainGarageManager::installPartClips)
        .Field("clickAudioSource", &MainGarageManager::clickAudioSource)
        .Field("upgradeClip", &MainGarageManager::upgradeClip)
        .Method("UpgradeEngine", &MainGarageManager::UpgradeEngine)
        .Method("UpgradeTurbo", &MainGarageManager::UpgradeTurbo)
        .Method("UpgradeTires", &MainGarageManager::UpgradeTires)
        .Method("UpgradeTransmission", &MainGarageManager::UpgradeTransmission)
        .Method("UpgradeNitro", &MainGarageManager::UpgradeNitro)
        .Method("UpgradeSuspension", &MainGarageManager::UpgradeSuspension)
        .Method("UpgradePerformanceVisual", &MainGarageManager::UpgradePerformanceVisual)
        .Method("DisableUpgradeVisual", &MainGarageManager::DisableUpgradeVisual);
}
