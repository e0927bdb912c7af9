// Buying the open editor's change: always cash, through the shared confirmation. The change is
// written under the shown car's keys, and the back step then shows the saved look again.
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
#include "game/car/CarPerformance.h"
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
#include "game/garage/PartProperties.h"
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

void Customization::ConfirmationAskCustomization() {
    const int balance = Prefs::GetInt("Cash");
    if (balance < garage->currentCustomizationPrice) {
        garage->showroom->NotEnoughCash();
        return;
    }
    FadeIn(garage->showroom->buyConfirmationParent);
    RestartTween(garage->showroom->buyConfirmationPivot, "TweenScale");
    garage->showroom->SetActiveAllButtons(false);
    SetText(garage->showroom->buyPriceLabel, eng::FormatN0(garage->currentCustomizationPrice));
    SetText(garage->showroom->buyBankLabel, eng::FormatN0(balance));
    Hide(garage->showroom->diamondPriceConfirmationParent);
    Show(garage->showroom->cashPriceConfirmationParent);
}

void Customization::BuyCustomizationYes() {
    Hide(garage->showroom->buyConfirmationParent);
    ApplyChanges();
}

void Customization::PlayInstallClip() {
    if (garage->installPartClips.empty()) eng::ThrowMissing("no install sound clips");
    const int pick = eng::GlobalRandom().Range(0, int(garage->installPartClips.size()));
    PlayOnce(garage->effectAudioSource, garage->installPartClips[size_t(pick)], 0.7f);
}

namespace {
// The parts a paint or metal purchase writes, by the editor's name.
struct PaintRow {
    const char* name;
    bool metal;
    std::vector<const char*> parts;
};
const std::vector<PaintRow>& PaintRows() {
    static const std::vector<PaintRow> rows = {
        {"FULL BODY PAINT", false, {"Body", "Hood", "Roof", "Spoiler"}},
        {"FULL BODY METAL", true, {"Body", "Hood", "Roof", "Spoiler"}},
        {"HOOD PAINT", false, {"Hood"}},
        {"ROOF PAINT", false, {"Roof"}},
        {"SPOILER PAINT", false, {"Spoiler"}},
        {"RIMS PAINT", false, {"Rim"}},
        {"CALIPER PAINT", false, {"Caliper"}},
        {"HOOD METAL", true, {"Hood"}},
        {"ROOF METAL", true, {"Roof"}},
        {"SPOILER METAL", true, {"Spoiler"}},
        {"RIMS METAL", true, {"Rim"}},
        {"CALIPER METAL", true, {"Caliper"}},
    };
    return rows;
}
const char* VinylFamilyOf(const std::string& name) {
    if (name == "PLAIN VINYLS") return "Plain";
    if (name == "COLORFUL VINYLS") return "Colorful";
    if (name == "CAMOUFLAGE VINYLS") return "Camouflage";
    return nullptr;
}

bool KnownPurchase(const std::string& name) {
    for (const PaintRow& row : PaintRows())
        if (name == row.name) return true;
    return VinylFamilyOf(name) || name == "WINDOW TINT" || name == "LEDS" || name == "RIMS" || name == "TUNING STANCE";
}
}  // namespace

void Customization::ApplyChanges() {
    // Paid for and not saved would be the worst outcome: an editor without a row charges nothing.
    if (garage->currentMenu == GarageMenu::Visual && !KnownPurchase(currentCustomizationName))
        eng::ThrowMissing("no purchase called \"" + currentCustomizationName + "\"");
    // The confirmation tested the balance when it opened; nothing is tested again.
    Prefs::AddInt("Cash", -garage->currentCustomizationPrice);
    if (garage->currentMenu == GarageMenu::Visual) {
        const std::string c = TheManager::car.currentCarID;
        TuningColorSetter& tcs = *tuningColorSetter;
        const eng::Color picked = tcs.color.ToColor();
        const std::string& name = currentCustomizationName;
        for (const PaintRow& row : PaintRows()) {
            if (name != row.name) continue;
            for (const char* part : row.parts) {
                const std::string key = c + "Current" + part;
                Prefs::SetColor(key + "Color", row.metal ? tcs.colorToSet : picked);
                Prefs::SetFloat(key + "Softness", tcs.softness);
                Prefs::SetFloat(key + "Metallic", tcs.metallic);
            }
            PlayOnce(garage->effectAudioSource, visualPaintClip, 1);
        }
        if (name == "WINDOW TINT") {
            eng::Color tint = picked;
            tint.a = tcs.transparency;  // the tint slider may have moved since the colour was applied
            Prefs::SetColor(c + "CurrentWindowColor", tint);
            PlayOnce(garage->effectAudioSource, visualPaintClip, 1);
        }
        if (name == "LEDS") {
            Prefs::SetColor(c + "CurrentCarLedColor", picked);
            Prefs::SetInt(c + "CarLedEnabled", 1);
            PlayInstallClip();
        }
        if (const char* family = VinylFamilyOf(name)) {
            Prefs::SetString(c + "CurrentVinylType", family);
            Prefs::SetString(c + "CurrentVinylName", eng::At(currentShowingTextures, currentArrayNumber)->Name());
            Prefs::SetColor(c + "CurrentVinylColor", picked);
            CarPerformance::GetCurrentCarValues(true);
            PlayOnce(garage->effectAudioSource, visualPaintClip, 1);
        }
        if (name == "RIMS") {
            eng::Object& rim = *eng::At(garage->wheels->currentShowingArray, currentArrayNumber)->Root();
            auto* part = &eng::Need(rim.GetComponent<PartProperties>(), "PartProperties on " + rim.Path());
            TheManager::car.currentRimID = part->partNo;
            PlayInstallClip();
            Prefs::SetString(c + "CurrentRimID", part->partNo);
            Prefs::SetString(c + "CurrentTireSizeID", garage->wheels->selectedTireSizeID);
            TheManager::car.currentTireSizeID = garage->wheels->selectedTireSizeID;
        }
        if (name == "TUNING STANCE") {
            TuningStanceSetter& stance = *garage->wheels->tuningStanceSetter;
            Prefs::SetFloat(c + "CurrentCamberValue", stance.CamberFromSlider());
            Prefs::SetFloat(c + "CurrentSuspensionHeightValue", stance.HeightFromSlider());
            PlayInstallClip();
        }
    }
    garage->BackButton();
}
