// Buying the open editor's change: always cash, through the shared confirmation. The change is
// written under the shown car's keys, and the back step then shows the saved look again.
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "game/car/CarPerformance.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Showroom.h"
#include "game/garage/Wheels.h"

using namespace GarageUi;

// Splits at the price: with 500 in cash a price of 500 goes on to the question, while 499 is
// turned away. No money moves here; the charge is taken in ApplyChanges after the player agrees.
void Customization::ConfirmationAskCustomization() {
    const int balance = Prefs::GetInt("Cash");
    if (balance < garage->currentCustomizationPrice) {
        garage->showroom->NotEnoughCash();
        return;
    }
    garage->showroom->AskCashPurchase(garage->currentCustomizationPrice, balance);
    garage->showroom->SetActiveAllButtons(false);
}

// The confirmation is closed before anything is applied, because ApplyChanges ends by taking the
// garage's back step.
void Customization::BuyCustomizationYes() {
    garage->showroom->CloseConfirmation();
    ApplyChanges();
}

void Customization::PlayInstallClip() {
    // An empty list has no index to draw, so it stops here rather than at the element access
    // below.
    if (garage->installPartClips.empty()) eng::ThrowMissing("no install sound clips");
    const int pick = eng::GlobalRandom().Range(0, int(garage->installPartClips.size()));
    PlayOnce(garage->effectAudioSource, garage->installPartClips[size_t(pick)], 0.7f);
}

namespace {
// The parts a paint or metal purchase writes, by the editor's name.
struct PaintRow {
    const char* name;
    // Selects which colour of the colour setter is saved: colorToSet for metal, the picked colour
    // for paint.
    bool metal;
    std::vector<const char*> parts;
};
// The table is built on the first call and shared afterwards. Its names must equal
// currentCustomizationName exactly, including case, or the row is not found.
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
// Serves both as a test and as the value to save: "PLAIN VINYLS" gives "Plain", and null means the
// name is no vinyl editor.
const char* VinylFamilyOf(const std::string& name) {
    if (name == "PLAIN VINYLS") return "Plain";
    if (name == "COLORFUL VINYLS") return "Colorful";
    if (name == "CAMOUFLAGE VINYLS") return "Camouflage";
    return nullptr;
}

// Must stay in step with the branches of ApplyChanges. A name missing here throws before the
// charge; a name listed here without a branch there would be charged with nothing written.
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
        // A reference to the member, not a copy, so the branches below see the open editor's name
        // only as long as nothing reassigns it.
        const std::string& name = currentCustomizationName;
        // Each name occurs once in the table, so at most one row matches and the paint clip plays
        // once, however many parts are written.
        for (const PaintRow& row : PaintRows()) {
            if (name != row.name) continue;
            for (const char* part : row.parts) {
                // "FULL BODY PAINT" writes colour, softness and metallic for four parts, twelve
                // keys in all, such as the car's ID followed by "CurrentHoodColor". A later "HOOD
                // PAINT" replaces only the three hood keys.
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
            // Saving the colour also sets the enabled flag, so buying LEDs turns them on for this
            // car.
            Prefs::SetInt(c + "CarLedEnabled", 1);
            PlayInstallClip();
        }
        if (const char* family = VinylFamilyOf(name)) {
            Prefs::SetString(c + "CurrentVinylType", family);
            // The texture's name is stored instead of its index, so the saved choice does not
            // depend on the order of the list.
            Prefs::SetString(c + "CurrentVinylName", eng::At(currentShowingTextures, currentArrayNumber)->Name());
            Prefs::SetColor(c + "CurrentVinylColor", picked);
            // Comes after the three vinyl keys, so they already hold the new choice when it runs.
            CarPerformance::GetCurrentCarValues(true);
            PlayOnce(garage->effectAudioSource, visualPaintClip, 1);
        }
        if (name == "RIMS") {
            // The vinyl and rim editors share this selector index; here it counts rims, not
            // textures.
            garage->wheels->InstallRim(currentArrayNumber);
            PlayInstallClip();
        }
        if (name == "TUNING STANCE") {
            garage->wheels->InstallStance();
            PlayInstallClip();
        }
    }
    // Must follow the writes, since going back earlier would show the look saved before the
    // purchase.
    garage->BackButton();
}
