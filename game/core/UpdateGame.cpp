/*
 * Copies per-car preference entries from keys without an owner to keys that begin with a career's
 * name. Two fixed tables list the key endings and the type each is stored as, and Copy carries one
 * entry across for a given pair of prefixes. UpdateCareerCurrentCarBug walks the careers and their
 * cars, builds both prefixes, then runs the first table, the sticker reset and the second table in
 * that order. The tables never change once built, so all lasting state is in Prefs.
 */
#include "game/core/UpdateGame.h"

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/data/StaticTargets.h"
#include "game/core/Prefs.h"

namespace {

// Selects the typed getter and setter pair in Copy, so an attribute has to be listed with the type
// its value is stored as.
enum class Kind { String, Int, Float, Colour };

// One value to carry over. The name is the end of a key, and the struct holds only a pointer to
// it, so names must outlive the table, as string literals do.
struct Attribute {
    Kind kind;
    const char* name;
};

// In the order the old save kept them.
const std::vector<Attribute>& CopiedAttributes() {
    // Built on the first call and handed out by reference after that, so the loop over cars does
    // not rebuild the list for each one.
    static const std::vector<Attribute> attributes = [] {
        std::vector<Attribute> a;
        // Appends a run of names that share a kind. A kind returns in several runs below because
        // the list keeps one order across all types instead of grouping by type.
        auto add = [&a](Kind kind, std::initializer_list<const char*> names) {
            for (const char* n : names) a.push_back({kind, n});
        };
        add(Kind::String, {"CurrentBackBumperID", "CurrentFrontBumperID", "CurrentHoodID", "CurrentSidePanelID",
                           "CurrentWideBodyID", "CurrentSpoilerID", "CurrentRoofScoopID", "CurrentLedID",
                           "CurrentBarID", "CurrentTireSizeID", "CurrentTireType", "CurrentRimID", "CurrentRimType"});
        add(Kind::Int, {"ElectricLevel"});
        add(Kind::Float, {"StockTorque", "StockTopSpeed", "StockHandling", "StockGearDelay"});
        add(Kind::Int,
            {"CurrentEngineLevel",     "CurrentTransmissionLevel", "CurrentGearLevel",     "CurrentNOSLevel",
             "CurrentTurboLevel",      "CurrentSuperchargerLevel", "CurrentSteeringLevel", "CurrentTireLevel",
             "CurrentSuspensionLevel", "CurrentBrakeLevel",        "CurrentECULevel",      "CurrentFuelTankLevel",
             "StockEngineLevel",       "StockTransmissionLevel",   "StockGearLevel",       "StockNOSLevel",
             "StockTurboLevel",        "StockSuperchargerLevel",   "StockSteeringLevel",   "StockTireLevel",
             "StockSuspensionLevel",   "StockBrakeLevel",          "StockECULevel",        "StockFuelTankLevel"});
        add(Kind::Colour,
            {"CurrentRearBumperColor", "CurrentFrontBumperColor", "CurrentSideSkirtsColor", "CurrentWideBodyColor",
             "CurrentDoorsColor", "CurrentHoodColor", "CurrentRoofColor", "CurrentTrunkLidColor", "CurrentSpoilerColor",
             "CurrentHoodInletColor", "CurrentRoofScoopColor", "CurrentCaliperColor", "CurrentLedColor",
             "CurrentBarColor", "CurrentRimColor"});
        add(Kind::String, {"CurrentTireSideID", "CurrentVinylType", "CurrentVinylName"});
        add(Kind::Colour, {"CurrentVinylColor"});
        add(Kind::Float, {"CurrentVinylSoftness",       "CurrentVinylMetallic",       "CurrentSpoilerSoftness",
                          "CurrentHoodSoftness",        "CurrentRoofSoftness",        "CurrentRoofScoopSoftness",
                          "CurrentTrunkLidSoftness",    "CurrentWideBodySoftness",    "CurrentRearBumperSoftness",
                          "CurrentFrontBumperSoftness", "CurrentDoorsSoftness",       "CurrentSideSkirtsSoftness",
                          "CurrentHoodInletSoftness",   "CurrentCaliperSoftness",     "CurrentBarSoftness",
                          "CurrentSpoilerMetallic",     "CurrentHoodMetallic",        "CurrentRoofMetallic",
                          "CurrentRoofScoopMetallic",   "CurrentTrunkLidMetallic",    "CurrentWideBodyMetallic",
                          "CurrentRearBumperMetallic",  "CurrentFrontBumperMetallic", "CurrentDoorsMetallic",
                          "CurrentSideSkirtsMetallic",  "CurrentHoodInletMetallic",   "CurrentCaliperMetallic",
                          "CurrentBarMetallic",         "CurrentRimSoftness",         "CurrentRimMetallic"});
        add(Kind::Colour, {"CurrentFrontWindowColor", "CurrentRearWindowColor", "CurrentSideWindowColor",
                           "CurrentFrontLightColor", "CurrentRearLightColor"});
        add(Kind::String, {"CurrentBuildType"});
        add(Kind::Float, {"CurrentWeight", "CurrentSuspensionHeight", "CurrentCamber", "CurrentCarAttraction",
                          "CurrentCarPointMultiplier"});
        return a;
    }();
    return attributes;
}

// Copied after the stickers are reset.
const std::vector<Attribute>& LateAttributes() {
    // None of these endings is among the sticker IDs that get reset, so the old types survive. The
    // spelling is key text: Back here and Rear in the reset each address their own entry, and
    // changing either would address another.
    static const std::vector<Attribute> attributes = {
        {Kind::String, "CurrentFrontWindowStickerType"},
        {Kind::String, "CurrentBackWindowStickerType"},
        {Kind::String, "CurrentSideWindowStickerType"},
        {Kind::Float, "StockCarViewDistance"},
    };
    return attributes;
}

// Both keys are a prefix plus the attribute's name, read and written with the same type. The
// source is not tested for existence: for an absent key, whatever the getter returns is written to
// the target.
void Copy(const Attribute& a, const std::string& from, const std::string& to) {
    const std::string source = from + a.name;
    const std::string target = to + a.name;
    switch (a.kind) {
        case Kind::String:
            Prefs::SetString(target, Prefs::GetString(source));
            break;
        case Kind::Int:
            Prefs::SetInt(target, Prefs::GetInt(source));
            break;
        case Kind::Float:
            Prefs::SetFloat(target, Prefs::GetFloat(source));
            break;
        case Kind::Colour:
            Prefs::SetColor(target, Prefs::GetColor(source));
            break;
    }
}

}  // namespace

void UpdateGame::UpdateCareerCurrentCarBug() {
    // The name serves directly as a key prefix. An empty list leaves Prefs untouched, and a name
    // listed twice only repeats the same writes.
    for (const std::string& career : Prefs::GetStringArray("PlayerNames")) {
        // The loop has no condition of its own; it ends at the first index that either list lacks.
        for (size_t j = 0;; ++j) {
            // Both lists are read again for each car and the index is tested against that fresh
            // copy, so the indexing below stays in range.
            const auto ids = Prefs::GetStringArray(career + "MyCarsID");
            if (j >= ids.size()) break;
            const auto slots = Prefs::GetStringArray(career + "MyCarsNo");
            if (j >= slots.size()) break;  // no slot number: nothing to read the old values under

            // For career "Ann" with car "Car7" in slot "2", the old prefix is "Car72" and the new
            // one "AnnCar72". The old prefix names no career, so two careers with the same car and
            // slot both copy from the same old entry.
            const std::string oldPrefix = ids[j] + slots[j];
            const std::string newPrefix = career + oldPrefix;
            for (const auto& a : CopiedAttributes()) Copy(a, oldPrefix, newPrefix);
            // Sticker IDs are in neither table: the new keys get a fixed "000" whatever the old
            // save held, while the old entries stay as they were.
            for (const char* sticker :
                 {"CurrentFrontWindowStickerID", "CurrentRearWindowStickerID", "CurrentSideWindowStickerID"})
                Prefs::SetString(newPrefix + sticker, "000");
            for (const auto& a : LateAttributes()) Copy(a, oldPrefix, newPrefix);
        }
    }
}

// Binds the instance wrapper under the static method's name, so a call through the component and
// one through the static target below end in the same migration.
CARSHOP_COMPONENT(UpdateGame) { t.Method("UpdateCareerCurrentCarBug", &UpdateGame::UpdateCareerCurrentCarBugBound); }
// Reachable without a scene object too, as the other class-wide records are.
CARSHOP_STATIC_TARGET(UpdateGame) { t.Method("UpdateCareerCurrentCarBug", &UpdateGame::UpdateCareerCurrentCarBug); }
