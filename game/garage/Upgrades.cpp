// Performance upgrades: six lines of levels bought one at a time for the current car.
#include "game/garage/Upgrades.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/math/Vec.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/car/CarPerformance.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/CameraRotateAround.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Showroom.h"
#include "game/host/AdvertisingSystem.h"

using namespace GarageUi;

namespace {
// Sells upgrade levels for the current car and draws their state. OpenUpgrade makes the shown car
// current, then fills the six lines from the levels held in TheManager::car. A purchase enters
// through one of the small Upgrade methods, which pass an enum value to BuyUpgrade; that takes the
// price from the saved cash, raises the level in the saved data and in TheManager::car, and
// redraws the line. Line ties an enum value to its save key, live level, limit, price unit and
// widgets, so opening and buying work on the same data. BackFromUpgrade returns the camera and
// panels to the garage.
constexpr float K = GarageUi::Keep;
}

// What one line of the screen is made of; the six lines differ only in these.
struct Upgrades::UpgradeLine {
    const char* key;  // saved under the car ID followed by this
    // Being a reference, this lets a purchase raise the live level through a const UpgradeLine:
    // const fixes which int is bound, not that int's value.
    int& level;       // the current car's level, mirrored in TheManager
    // Divides the level to give the circle's fill, so it must not be 0.
    int maxLevel;
    int priceUnit;
    LabelRef levelLabel, priceLabel;
    // These two are alternatives: maxObject shows on a full line, button on a line that can still
    // be bought.
    ObjRef maxObject, button;
    eng::Ref<eng::Sprite> fillCircle;
};

// Builds the line afresh on each call from the members and TheManager::car. The braces fill
// UpgradeLine by position, so their order must follow the struct's. Swapping two entries of one
// type, such as the level and price labels, would still compile and put the texts in the wrong
// places.
Upgrades::UpgradeLine Upgrades::Line(Upgrade which) {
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
        // The key says "Tire" while the members say "tires". Saved levels are found by the key's
        // exact text, so it can't be changed to match without losing sight of levels already
        // saved.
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
        // Suspension leaves the switch and takes the return below, which gives the function a
        // result on every path.
        case Upgrade::Suspension:
            break;
    }
    return {"CurrentSuspensionLevel", TheManager::car.currentSuspensionLevel,
            suspensionMaxLevel,       suspensionPriceUnit,
            suspensionLevelLabel,     suspensionPriceLabel,
            suspensionMaxObject,      suspensionButton,
            suspensionFillCircle};
}

// Prices the step from level to level + 1, so a line at level 0 already costs one unit times the
// car level. With a unit of 400, level 3 and a car level of 2, the price is 400 * 4 * 2 = 3200.
// The car level comes from TheManager::car, so the right car must be current before this is
// called.
int Upgrades::UpgradePrice(int priceUnit, int level) {
    return eng::SatMul(eng::SatMul(priceUnit, eng::SatAdd(level, 1)), TheManager::car.currentCarLevel);
}

// Sets up the screen before drawing the lines: the loop at the end reads levels and the car level
// from TheManager::car, so the shown car has to become current first. Panels hidden or shown here
// are put back by BackFromUpgrade, and a change to one usually needs its counterpart in the other.
void Upgrades::OpenUpgrade() {
    AdvertisingSystem::ADShowNative();
    garage->ChangeTitle("UPGRADE");
    // Upgrading the shown car makes it the current one.
    garage->MakeShownCarCurrent();
    Hide(garage->cameraRotateButton);
    CarPerformance::GetCurrentCarValues(true);
    garage->currentMenu = GarageMenu::Upgrade;
    // The -10 tilt is specific to this screen; BackFromUpgrade turns the same angle back to 0.
    RotateTo(garage->cameraCenter, {K, -145, -10}, 1);
    MoveTo(garage->cameraCenter, {-1, 0.67f, 0}, 1);
    RotateTo(garage->cameraRotatePivot, {0, 0, 0}, 1, "easeInOutCubic", true);
    FadeIn(garage->upgradeParent);
    Hide(garage->selectCarParent);
    Hide(garage->topLeftButtonsParent);
    Show(garage->backButtonObject);
    CarPerformance::GetCurrentPerformanceValues();

    for (Upgrade which : {Upgrade::Engine, Upgrade::Turbo, Upgrade::Tires, Upgrade::Transmission, Upgrade::Nitro,
                          Upgrade::Suspension}) {
        const UpgradeLine line = Line(which);
        SetText(line.levelLabel, std::to_string(line.level));
        // Both operands are cast because integer division would give 0 for every level below the
        // maximum. Level 5 of 20 fills 0.25 of the circle.
        line.fillCircle->SetFillAmount(float(line.level) / float(line.maxLevel));
        // Fullness is tested by equality, here and in BuyUpgrade, so the two must keep using the
        // same test.
        const bool full = line.level == line.maxLevel;
        line.maxObject->SetActive(full);
        line.button->SetActive(!full);
        // A full line gets a price as well, that of a level past its maximum; its button is
        // inactive by then.
        SetText(line.priceLabel, eng::FormatN0(UpgradePrice(line.priceUnit, line.level)));
    }
}

// Buys one level. The price is worked out before the level changes, and a refused purchase returns
// before cash or level is touched. With 3200 in cash and a price of 3200 the purchase goes through
// and leaves 0; with 3199 the market opens instead.
void Upgrades::BuyUpgrade(Upgrade which) {
    const UpgradeLine line = Line(which);
    const int price = UpgradePrice(line.priceUnit, line.level);
    // Set before the cash test, so the garage holds this price even when the purchase is refused.
    garage->currentCustomizationPrice = price;
    // Exactly the price is enough.
    if (Prefs::GetInt("Cash") < price) {
        garage->showroom->OpenMarket();
        return;
    }
    Prefs::AddInt("Cash", -price);
    // The saved level is raised by 1, not set from line.level, so the saved and live levels stay
    // equal only if they were equal before the purchase.
    Prefs::AddInt(TheManager::car.currentCarID + line.key, 1);
    // Changes TheManager::car directly through the reference. The price, label and fill below
    // therefore use the new level: after buying level 4, the label reads 4 and the price is the
    // one for level 5.
    ++line.level;

    SetText(line.priceLabel, eng::FormatN0(UpgradePrice(line.priceUnit, line.level)));
    // The button serves as the place for the effect, which reads its position before the line is
    // possibly hidden further down.
    UpgradePerformanceVisual(&*line.button);
    SetText(line.levelLabel, std::to_string(line.level));
    line.fillCircle->SetFillAmount(float(line.level) / float(line.maxLevel));
    // The buy operations do not test the maximum: a full line has no button to press.
    if (line.level == line.maxLevel) {
        Show(line.maxObject);
        Hide(line.button);
    }
    garage->showroom->UpdatePerformanceBars();
    garage->UpdateMainLabels();
}

// These six take no argument so that they can be registered by name below; the choice of line
// lives in the enum value they pass on.
void Upgrades::UpgradeEngine() { BuyUpgrade(Upgrade::Engine); }
void Upgrades::UpgradeTurbo() { BuyUpgrade(Upgrade::Turbo); }
void Upgrades::UpgradeTires() { BuyUpgrade(Upgrade::Tires); }
void Upgrades::UpgradeTransmission() { BuyUpgrade(Upgrade::Transmission); }
void Upgrades::UpgradeNitro() { BuyUpgrade(Upgrade::Nitro); }
void Upgrades::UpgradeSuspension() { BuyUpgrade(Upgrade::Suspension); }

// Plays the sounds and starts the animation at pos. The position is taken first, so a missing
// object is caught before anything is heard or moved.
void Upgrades::UpgradePerformanceVisual(eng::Object* pos) {
    const eng::Vec3 at = eng::Need(pos, "line to show the upgrade at").Position();
    // The list needs at least one clip, because the pick is used directly as an index into it.
    const int pick = eng::GlobalRandom().Range(0, int(garage->installPartClips.size()));
    garage->effectAudioSource->PlayOneShot(eng::At(garage->installPartClips, pick), 0.5f);
    garage->clickAudioSource->PlayOneShot(upgradeClip, 0.7f);
    upgradeEffectParent->SetPosition(at);
    // Alpha goes to 0 before the parent is shown, so the effect can fade in without first
    // appearing at the strength its last run ended with.
    SetAlpha(upgradeEffectParent, 0);
    RestartTween(upgradeEffectParent, "TweenAlpha");
    Show(upgradeEffectParent);
    RestartTween(upgradeEffectArrow, "TweenPosition");
}

// Hides the effect's parent; the next purchase shows it again through UpgradePerformanceVisual.
void Upgrades::DisableUpgradeVisual() { Hide(upgradeEffectParent); }

// Undoes the screen changes of OpenUpgrade. Purchases need no step here, since BuyUpgrade has
// already saved them.
void Upgrades::BackFromUpgrade() {
    garage->ChangeTitle("GARAGE");
    Hide(garage->upgradeParent);
    Show(garage->selectCarParent);
    Show(garage->topLeftButtonsParent);
    Hide(garage->backButtonObject);
    RotateTo(garage->cameraCenter, {K, -145, 0}, 1);
    // Goes to the position kept in the garage, in place of the fixed point used by OpenUpgrade.
    MoveTo(garage->cameraCenter, garage->startedCameraCenterPos, 1);
    garage->currentMenu = GarageMenu::Garage;
    Show(garage->cameraRotateButton);
    garage->cameraRotateAround->reset = true;
    Show(garage->performanceBarsParent);
}

// The strings are registered names, separate from the C++ identifiers: renaming a member leaves
// its string as it was, and code or data that looks it up by name depends on the string.
// BackFromUpgrade has no entry and is called from C++.
CARSHOP_COMPONENT(Upgrades) {
    t.Field("engineLevelLabel", &Upgrades::engineLevelLabel)
        .Field("enginePriceLabel", &Upgrades::enginePriceLabel)
        .Field("engineMaxObject", &Upgrades::engineMaxObject)
        .Field("engineButton", &Upgrades::engineButton)
        .Field("engineFillCircle", &Upgrades::engineFillCircle)
        .Field("turboLevelLabel", &Upgrades::turboLevelLabel)
        .Field("turboPriceLabel", &Upgrades::turboPriceLabel)
        .Field("turboMaxObject", &Upgrades::turboMaxObject)
        .Field("turboButton", &Upgrades::turboButton)
        .Field("turboFillCircle", &Upgrades::turboFillCircle)
        .Field("tiresLevelLabel", &Upgrades::tiresLevelLabel)
        .Field("tiresPriceLabel", &Upgrades::tiresPriceLabel)
        .Field("tiresMaxObject", &Upgrades::tiresMaxObject)
        .Field("tiresButton", &Upgrades::tiresButton)
        .Field("tiresFillCircle", &Upgrades::tiresFillCircle)
        .Field("transmissionLevelLabel", &Upgrades::transmissionLevelLabel)
        .Field("transmissionPriceLabel", &Upgrades::transmissionPriceLabel)
        .Field("transmissionMaxObject", &Upgrades::transmissionMaxObject)
        .Field("transmissionButton", &Upgrades::transmissionButton)
        .Field("transmissionFillCircle", &Upgrades::transmissionFillCircle)
        .Field("nitroLevelLabel", &Upgrades::nitroLevelLabel)
        .Field("nitroPriceLabel", &Upgrades::nitroPriceLabel)
        .Field("nitroMaxObject", &Upgrades::nitroMaxObject)
        .Field("nitroButton", &Upgrades::nitroButton)
        .Field("nitroFillCircle", &Upgrades::nitroFillCircle)
        .Field("suspensionLevelLabel", &Upgrades::suspensionLevelLabel)
        .Field("suspensionPriceLabel", &Upgrades::suspensionPriceLabel)
        .Field("suspensionMaxObject", &Upgrades::suspensionMaxObject)
        .Field("suspensionButton", &Upgrades::suspensionButton)
        .Field("suspensionFillCircle", &Upgrades::suspensionFillCircle)
        .Field("upgradeEffectParent", &Upgrades::upgradeEffectParent)
        .Field("upgradeEffectArrow", &Upgrades::upgradeEffectArrow)
        .Field("upgradeClip", &Upgrades::upgradeClip)
        .Method("UpgradeEngine", &Upgrades::UpgradeEngine)
        .Method("UpgradeTurbo", &Upgrades::UpgradeTurbo)
        .Method("UpgradeTires", &Upgrades::UpgradeTires)
        .Method("UpgradeTransmission", &Upgrades::UpgradeTransmission)
        .Method("UpgradeNitro", &Upgrades::UpgradeNitro)
        .Method("UpgradeSuspension", &Upgrades::UpgradeSuspension)
        .Method("UpgradePerformanceVisual", &Upgrades::UpgradePerformanceVisual)
        .Method("DisableUpgradeVisual", &Upgrades::DisableUpgradeVisual)
        .Field("engineMaxLevel", &Upgrades::engineMaxLevel)
        .Field("turboMaxLevel", &Upgrades::turboMaxLevel)
        .Field("tiresMaxLevel", &Upgrades::tiresMaxLevel)
        .Field("transmissionMaxLevel", &Upgrades::transmissionMaxLevel)
        .Field("nitroMaxLevel", &Upgrades::nitroMaxLevel)
        .Field("suspensionMaxLevel", &Upgrades::suspensionMaxLevel)
        .Field("enginePriceUnit", &Upgrades::enginePriceUnit)
        .Field("turboPriceUnit", &Upgrades::turboPriceUnit)
        .Field("tiresPriceUnit", &Upgrades::tiresPriceUnit)
        .Field("transmissionPriceUnit", &Upgrades::transmissionPriceUnit)
        .Field("nitroPriceUnit", &Upgrades::nitroPriceUnit)
        .Field("suspensionPriceUnit", &Upgrades::suspensionPriceUnit)
        .Method("OpenUpgrade", &Upgrades::OpenUpgrade);
}
