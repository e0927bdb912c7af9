/*
 * Checks the save upgrade that copies each car's values from keys starting with car ID and slot
 * number to keys that start with the career's name as well, such as "0901CurrentRimID" to
 * "Tom0901CurrentRimID". Tests write the career and car lists through Prefs, fill the old keys,
 * run UpdateGame::UpdateCareerCurrentCarBug and compare old with new. One attribute table drives
 * both the writing and the checking, so a value is read back as the kind it was written. Where the
 * point is what must stay the same, whole snapshots of the store are compared instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Base64.h"
#include "game/core/Prefs.h"
#include "game/core/UpdateGame.h"

namespace {

// Chooses which Prefs setter and getter an attribute goes through in WriteOldCar and ExpectCopied.
enum class Kind { String, Int, Float, Colour };

// Every value the old layout kept per car, by kind.
const std::vector<std::pair<Kind, std::vector<std::string>>>& OldAttributes() {
    // Static, so it is built on the first call and the returned reference stays valid. It holds 20
    // strings, 25 ints, 40 floats and 21 colours, the 106 that a later test counts.
    static const std::vector<std::pair<Kind, std::vector<std::string>>> a = {
        {Kind::String,
         {"CurrentBackBumperID",
          "CurrentFrontBumperID",
          "CurrentHoodID",
          "CurrentSidePanelID",
          "CurrentWideBodyID",
          "CurrentSpoilerID",
          "CurrentRoofScoopID",
          "CurrentLedID",
          "CurrentBarID",
          "CurrentTireSizeID",
          "CurrentTireType",
          "CurrentRimID",
          "CurrentRimType",
          "CurrentTireSideID",
          "CurrentVinylType",
          "CurrentVinylName",
          "CurrentBuildType",
          "CurrentFrontWindowStickerType",
          "CurrentBackWindowStickerType",
          "CurrentSideWindowStickerType"}},
        {Kind::Int,
         {"ElectricLevel",        "CurrentEngineLevel",     "CurrentTransmissionLevel", "CurrentGearLevel",
          "CurrentNOSLevel",      "CurrentTurboLevel",      "CurrentSuperchargerLevel", "CurrentSteeringLevel",
          "CurrentTireLevel",     "CurrentSuspensionLevel", "CurrentBrakeLevel",        "CurrentECULevel",
          "CurrentFuelTankLevel", "StockEngineLevel",       "StockTransmissionLevel",   "StockGearLevel",
          "StockNOSLevel",        "StockTurboLevel",        "StockSuperchargerLevel",   "StockSteeringLevel",
          "StockTireLevel",       "StockSuspensionLevel",   "StockBrakeLevel",          "StockECULevel",
          "StockFuelTankLevel"}},
        {Kind::Float,
         {"StockTorque",
          "StockTopSpeed",
          "StockHandling",
          "StockGearDelay",
          "CurrentVinylSoftness",
          "CurrentVinylMetallic",
          "CurrentSpoilerSoftness",
          "CurrentHoodSoftness",
          "CurrentRoofSoftness",
          "CurrentRoofScoopSoftness",
          "CurrentTrunkLidSoftness",
          "CurrentWideBodySoftness",
          "CurrentRearBumperSoftness",
          "CurrentFrontBumperSoftness",
          "CurrentDoorsSoftness",
          "CurrentSideSkirtsSoftness",
          "CurrentHoodInletSoftness",
          "CurrentCaliperSoftness",
          "CurrentBarSoftness",
          "CurrentSpoilerMetallic",
          "CurrentHoodMetallic",
          "CurrentRoofMetallic",
          "CurrentRoofScoopMetallic",
          "CurrentTrunkLidMetallic",
          "CurrentWideBodyMetallic",
          "CurrentRearBumperMetallic",
          "CurrentFrontBumperMetallic",
          "CurrentDoorsMetallic",
          "CurrentSideSkirtsMetallic",
          "CurrentHoodInletMetallic",
          "CurrentCaliperMetallic",
          "CurrentBarMetallic",
          "CurrentRimSoftness",
          "CurrentRimMetallic",
          "CurrentWeight",
          "CurrentSuspensionHeight",
          "CurrentCamber",
          "CurrentCarAttraction",
          "CurrentCarPointMultiplier",
          "StockCarViewDistance"}},
        {Kind::Colour,
         {"CurrentRearBumperColor",  "CurrentFrontBumperColor", "CurrentSideSkirtsColor", "CurrentWideBodyColor",
          "CurrentDoorsColor",       "CurrentHoodColor",        "CurrentRoofColor",       "CurrentTrunkLidColor",
          "CurrentSpoilerColor",     "CurrentHoodInletColor",   "CurrentRoofScoopColor",  "CurrentCaliperColor",
          "CurrentLedColor",         "CurrentBarColor",         "CurrentRimColor",        "CurrentVinylColor",
          "CurrentFrontWindowColor", "CurrentRearWindowColor",  "CurrentSideWindowColor", "CurrentFrontLightColor",
          "CurrentRearLightColor"}},
    };
    return a;
}

// Kept out of the table because they are not copied: the upgrade writes "000" to the new keys
// whatever the old ones held.
const char* const kStickers[] = {"CurrentFrontWindowStickerID", "CurrentRearWindowStickerID",
                                 "CurrentSideWindowStickerID"};

using Snapshot = std::map<std::string, std::variant<int, float, std::string>>;

class MigrationTest : public ::testing::Test {
   protected:
    // From here on Prefs and the store member work on the same save, so a test can write through
    // one and check through the other.
    void SetUp() override { world.SetStore(store.get()); }

    // Copies the save into a map whose variant keeps the stored type. Two snapshots therefore
    // differ when a key changes type, even if the number is the same: int 1 is not equal to float
    // 1.
    Snapshot Save() const {
        Snapshot s;
        for (const auto& e : store->Entries()) {
            if (e.type == eng::StoreValueType::Int)
                s[e.key] = e.intValue;
            else if (e.type == eng::StoreValueType::Float)
                s[e.key] = e.floatValue;
            else
                s[e.key] = e.stringValue;
        }
        return s;
    }

    // A distinct value for every attribute under `prefix`, told apart by `seed`.
    void WriteOldCar(const std::string& prefix, int seed) {
        // The counter runs on across the kinds, so seed 0 uses 1 to 106. Seeds for cars that must
        // be told apart have to lie more than 106 from each other.
        int n = seed;
        for (const auto& [kind, names] : OldAttributes())
            for (const auto& name : names) {
                ++n;
                switch (kind) {
                    case Kind::String:
                        Prefs::SetString(prefix + name, "s" + std::to_string(n));
                        break;
                    case Kind::Int:
                        Prefs::SetInt(prefix + name, n);
                        break;
                    case Kind::Float:
                        // Halves of this size are exact in a float, so the copy can be compared
                        // with plain equality.
                        Prefs::SetFloat(prefix + name, n + 0.5f);
                        break;
                    case Kind::Colour:
                        // Only red varies. The colours come last in the table, so seed 0 gives the
                        // first of them 86 / 1000 = 0.086.
                        Prefs::SetColor(prefix + name, {n / 1000.0f, 0.5f, 0.25f, 1});
                        break;
                }
            }
        // Differs from the "000" expected afterwards, so an upgrade that simply copied the
        // stickers would fail.
        for (const char* s : kStickers) Prefs::SetString(prefix + s, "777");
    }

    // Both arguments are whole key prefixes, such as "0901" and "Tom0901". The old keys must still
    // be in the save, as they supply the expected values.
    void ExpectCopied(const std::string& from, const std::string& to) {
        for (const auto& [kind, names] : OldAttributes())
            for (const auto& name : names) {
                SCOPED_TRACE(to + name);
                // Checked first because a missing key could read as the same default on both
                // sides. A failure here leaves only this helper, and the test goes on.
                ASSERT_TRUE(store->HasKey(to + name));
                switch (kind) {
                    case Kind::String:
                        EXPECT_EQ(Prefs::GetString(to + name), Prefs::GetString(from + name));
                        break;
                    case Kind::Int:
                        EXPECT_EQ(Prefs::GetInt(to + name), Prefs::GetInt(from + name));
                        break;
                    case Kind::Float:
                        EXPECT_EQ(Prefs::GetFloat(to + name), Prefs::GetFloat(from + name));
                        break;
                    case Kind::Colour:
                        EXPECT_EQ(Prefs::GetColor(to + name), Prefs::GetColor(from + name));
                        break;
                }
            }
        for (const char* s : kStickers) EXPECT_EQ(Prefs::GetString(to + s), "000");
    }

    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    // Comes after the store so that it is destroyed before the store it points to.
    eng::World world;
};

}  // namespace

// IDs and numbers pair up by index: Tom has 090 with 1 and 010 with 2, Ann has 090 with 3, which
// gives the old prefixes 0901, 0102 and 0903.
TEST_F(MigrationTest, CopiesEveryCarOfEveryCareerUnderTheCareersName) {
    Prefs::SetStringArray("PlayerNames", {"Tom", "Ann"});
    Prefs::SetStringArray("TomMyCarsID", {"090", "010"});
    Prefs::SetStringArray("TomMyCarsNo", {"1", "2"});
    Prefs::SetStringArray("AnnMyCarsID", {"090"});
    Prefs::SetStringArray("AnnMyCarsNo", {"3"});
    // A different seed for each car, so values copied from the wrong car show up as a mismatch.
    WriteOldCar("0901", 0);
    WriteOldCar("0102", 1000);
    WriteOldCar("0903", 2000);
    // Has to follow WriteOldCar, which stored "s12" under this key.
    Prefs::SetString("0901CurrentRimID", "025");

    eng::LogCapture capture;
    UpdateGame::UpdateCareerCurrentCarBug();
    EXPECT_EQ(Prefs::GetString("Tom0901CurrentRimID"), "025");
    ExpectCopied("0901", "Tom0901");
    ExpectCopied("0102", "Tom0102");
    ExpectCopied("0903", "Ann0903");
    // Ann also owns an 090, but in slot 3, so Tom's slot 1 must not appear under her name.
    EXPECT_FALSE(store->HasKey("Ann0901CurrentRimID"));
    EXPECT_TRUE(capture.Lines().empty());
}

// The car is listed but none of its old keys exist. The new keys are created all the same, each
// with its kind's empty value.
TEST_F(MigrationTest, MissingOldValuesArriveAsAbsentValues) {
    Prefs::SetStringArray("PlayerNames", {"Tom"});
    Prefs::SetStringArray("TomMyCarsID", {"090"});
    Prefs::SetStringArray("TomMyCarsNo", {"1"});
    UpdateGame::UpdateCareerCurrentCarBug();
    EXPECT_EQ(store->GetString("Tom0901CurrentRimID"), "");
    // The type is asked for because a plain read could give the default whether or not the key
    // exists.
    EXPECT_EQ(store->KeyType("Tom0901CurrentEngineLevel"), eng::StoreValueType::Int);
    EXPECT_EQ(store->KeyType("Tom0901CurrentCamber"), eng::StoreValueType::Float);
    // An absent colour is not stored as an empty string: it takes 24 characters and reads back as
    // all zeros.
    EXPECT_EQ(store->GetString("Tom0901CurrentLedColor").size(), 24u);
    EXPECT_EQ(Prefs::GetColor("Tom0901CurrentLedColor"), eng::Color(0, 0, 0, 0));
}

TEST_F(MigrationTest, RunningAgainWritesTheSameAndLeavesOtherKeysAlone) {
    Prefs::SetStringArray("PlayerNames", {"Tom"});
    Prefs::SetStringArray("TomMyCarsID", {"090"});
    Prefs::SetStringArray("TomMyCarsNo", {"1"});
    WriteOldCar("0901", 0);
    WriteOldCar("090", 500);  // the current layout: car ID alone
    Prefs::SetInt("Cash", 70000);
    const Snapshot before = Save();

    UpdateGame::UpdateCareerCurrentCarBug();
    const Snapshot once = Save();
    UpdateGame::UpdateCareerCurrentCarBug();
    // The second run may neither add keys nor change values, so the upgrade can be repeated on a
    // save that already has it.
    EXPECT_EQ(Save(), once);

    for (const auto& [key, value] : once) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (key.rfind("Tom0901", 0) == 0) continue;  // the only keys it may write
        SCOPED_TRACE(key);
        ASSERT_TRUE(before.count(key));
        EXPECT_EQ(before.at(key), value);
    }
    size_t attributes = 0;
    for (const auto& [kind, names] : OldAttributes()) attributes += names.size();
    EXPECT_EQ(attributes, 106u);
    // Adds 106 + 3 = 109 keys. The loop above walks only the keys present afterwards, so this
    // count is what catches a deleted one.
    EXPECT_EQ(once.size(), before.size() + attributes + 3);  // every attribute and the three stickers
}

TEST_F(MigrationTest, AbsentOrDamagedCareerListDoesNothing) {
    WriteOldCar("0901", 0);
    const Snapshot before = Save();
    UpdateGame::UpdateCareerCurrentCarBug();
    EXPECT_EQ(Save(), before);

    // Written straight to the store, because SetStringArray would produce a valid list.
    store->SetString("PlayerNames", "Tom");
    // Taken again, since the damaged entry is itself a change to the save.
    const Snapshot damaged = Save();
    eng::LogCapture capture;
    UpdateGame::UpdateCareerCurrentCarBug();
    EXPECT_EQ(Save(), damaged);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"Corrupt preference file for PlayerNames"});
}

// Three IDs but one number: only index 0 forms a pair, so 010 and 020 must leave no key, and
// running out of numbers must not log an error.
TEST_F(MigrationTest, ACareerWithFewerSlotNumbersStopsAtTheLastPair) {
    Prefs::SetStringArray("PlayerNames", {"Tom"});
    Prefs::SetStringArray("TomMyCarsID", {"090", "010", "020"});
    Prefs::SetStringArray("TomMyCarsNo", {"1"});
    WriteOldCar("0901", 0);
    eng::LogCapture capture;
    UpdateGame::UpdateCareerCurrentCarBug();
    ExpectCopied("0901", "Tom0901");
    for (const auto& [key, value] : Save())
        EXPECT_TRUE(key.rfind("Tom010", 0) != 0 && key.rfind("Tom020", 0) != 0) << key;
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(MigrationTest, ASceneControlRunsItByName) {
    Prefs::SetStringArray("PlayerNames", {"Tom"});
    Prefs::SetStringArray("TomMyCarsID", {"090"});
    Prefs::SetStringArray("TomMyCarsNo", {"1"});
    Prefs::SetString("0901CurrentRimID", "025");
    auto* updater = world.CreateObject("Updater")->AddComponent<UpdateGame>();
    // Goes through reflection, so it covers the method's registration under this string, which the
    // direct calls in the other tests do not.
    ASSERT_TRUE(eng::CallByName(*updater, "UpdateCareerCurrentCarBug", eng::Value{}));
    EXPECT_EQ(Prefs::GetString("Tom0901CurrentRimID"), "025");
}
