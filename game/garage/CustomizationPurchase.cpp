// Buying the open editor's change: always cash, through the shared confirmation. The change is
// written under the shown car's keys, and the back step then shows the saved look again.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/render/Texture.h"
#include "game/car/CarPerformance.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/PartProperties.h"

void MainGarageManager::ConfirmationAskCustomization() {
    const int balance = Prefs::GetInt("Cash");
    if (balance < currentCustomizationPrice) {
        NotEnoughCash();
        return;
    }
    FadeIn(buyConfirmationParent);
    RestartTween(buyConfirmationPivot, "TweenScale");
    SetActiveAllButtons(false);
    SetText(buyPriceLabel, eng::FormatN0(currentCustomizationPrice));
    SetText(buyBankLabel, eng::FormatN0(balance));
    Hide(diamondPriceConfirmationParent);
    Show(cashPriceConfirmationParent);
}

void MainGarageManager::BuyCustomizationYes() {
    Hide(buyConfirmationParent);
    ApplyChanges();
}

void MainGarageManager::PlayInstallClip() {
    if (installPartClips.empty()) eng::ThrowMissing("no install sound clips");
    const int pick = eng::GlobalRandom().Range(0, int(installPartClips.size()));
    PlayOnce(effectAudioSource, installPartClips[size_t(pick)], 0.7f);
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

void MainGarageManager::ApplyChanges() {
    // Paid for and not saved would be the worst outcome: an editor without a row charges nothing.
    if (currentMenu == "Visual" && !KnownPurchase(currentCustomizationName))
        eng::ThrowMissing("no purchase called \"" + currentCustomizationName + "\"");
    // The confirmation tested the balance when it opened; nothing is tested again.
    Prefs::AddInt("Cash", -currentCustomizationPrice);
    if (currentMenu == "Visual") {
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
            PlayOnce(effectAudioSource, visualPaintClip, 1);
        }
        if (name == "WINDOW TINT") {
            eng::Color tint = picked;
            tint.a = tcs.transparency;  // the tint slider may have moved since the colour was applied
            Prefs::SetColor(c + "CurrentWindowColor", tint);
            PlayOnce(effectAudioSource, visualPaintClip, 1);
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
            PlayOnce(effectAudioSource, visualPaintClip, 1);
        }
        if (name == "RIMS") {
            eng::Object& rim = *eng::At(currentShowingArray, currentArrayNumber)->Root();
            auto* part = &eng::Need(rim.GetComponent<PartProperties>(), "PartProperties on " + rim.Path());
            TheManager::car.currentRimID = part->partNo;
            PlayInstallClip();
            Prefs::SetString(c + "CurrentRimID", part->partNo);
            Prefs::SetString(c + "CurrentTireSizeID", selectedTireSizeID);
            TheManager::car.currentTireSizeID = selectedTireSizeID;
        }
        if (name == "TUNING STANCE") {
            TuningStanceSetter& stance = *tuningStanceSetter;
            Prefs::SetFloat(c + "CurrentCamberValue", stance.CamberFromSlider());
            Prefs::SetFloat(c + "CurrentSuspensionHeightValue", stance.HeightFromSlider());
            PlayInstallClip();
        }
    }
    BackButton();
}
