// The upgrade screen on the real garage scene.
#include <fstream>
#include <regex>
#include <sstream>

#include "GarageFixture.h"
#include "engine/audio/Audio.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"

namespace {

// Works the garage's upgrade screen by clicking its buttons and checks that labels, fill circles,
// saved levels, live car values and cash agree. A table pairs each upgrade line's save key and
// unit price with the members of Upgrades that show it, so the same checks can run over all the
// lines. A test writes the save first, then starts the garage and opens the screen. The price
// expected throughout is the unit times the next level times the car's required level.
struct Line {
    const char* name;  // the row in the screen
    const char* key;
    // Cash for one step before the other factors: engine level 4 to 5 on a level-3 car is 400 * 5
    // * 3 = 6,000.
    int unit;
    // These are pointers to members, not to objects, so the table can exist before any garage
    // does. A test applies them to the running screen with (*mg.upgrades).*line.level.
    eng::Ref<eng::Label> Upgrades::*level;
    eng::Ref<eng::Label> Upgrades::*price;
    eng::Ref<eng::Object> Upgrades::*badge;
    eng::Ref<eng::Object> Upgrades::*button;
    eng::Ref<eng::Sprite> Upgrades::*fill;
    // Returns a reference to the level held in TheManager::car, looked up at the call, so a test
    // sees the value as it is after a purchase.
    int& (*live)();
};

using M = Upgrades;
// The purchase test takes the engine as kLines[0], so that row has to stay first.
const Line kLines[] = {
    {"Engine", "CurrentEngineLevel", 400, &M::engineLevelLabel, &M::enginePriceLabel, &M::engineMaxObject,
     &M::engineButton, &M::engineFillCircle, []() -> int& { return TheManager::car.currentEngineLevel; }},
    {"Turbo", "CurrentTurboLevel", 300, &M::turboLevelLabel, &M::turboPriceLabel, &M::turboMaxObject, &M::turboButton,
     &M::turboFillCircle, []() -> int& { return TheManager::car.currentTurboLevel; }},
    {"Tires", "CurrentTireLevel", 250, &M::tiresLevelLabel, &M::tiresPriceLabel, &M::tiresMaxObject, &M::tiresButton,
     &M::tiresFillCircle, []() -> int& { return TheManager::car.currentTireLevel; }},
    {"Transmission", "CurrentTransmissionLevel", 300, &M::transmissionLevelLabel, &M::transmissionPriceLabel,
     &M::transmissionMaxObject, &M::transmissionButton, &M::transmissionFillCircle,
     []() -> int& { return TheManager::car.currentTransmissionLevel; }},
    {"Nitro", "CurrentNitroLevel", 500, &M::nitroLevelLabel, &M::nitroPriceLabel, &M::nitroMaxObject, &M::nitroButton,
     &M::nitroFillCircle, []() -> int& { return TheManager::car.currentNitroLevel; }},
    {"Suspension", "CurrentSuspensionLevel", 200, &M::suspensionLevelLabel, &M::suspensionPriceLabel,
     &M::suspensionMaxObject, &M::suspensionButton, &M::suspensionFillCircle,
     []() -> int& { return TheManager::car.currentSuspensionLevel; }},
};

class UpgradeTest : public GarageFixture {
   protected:
    void TearDown() override {
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        GarageFixture::TearDown();
    }
    static bool Shown(const eng::Ref<eng::Object>& o) { return o->ActiveInHierarchy(); }
    // Clicks the line's button and checks nothing about the outcome, so it serves for refused
    // purchases as well. The caller compares cash and level afterwards.
    void Buy(MainGarageManager& mg, const Line& line) {
        SCOPED_TRACE(line.name);
        PlayerClick(((*mg.upgrades).*line.button).Get());
    }
    // The player owns `id` as a purchase leaves it: the wheel keys the garage fits it with.
    void Own(const std::string& id) {
        const StockCarProperties& stock = StockRecordOf(id);
        store->SetInt(id, 1);
        store->SetString(id + "CurrentRimID", stock.stockRimID);
        store->SetString(id + "CurrentTireSizeID", stock.stockTireSizeID);
        store->SetString(id + "CurrentTireType", "Standard");
    }
    // A save whose current car is `id`, owned, with the given levels.
    void OwnedCurrentCar(const std::string& id, std::initializer_list<std::pair<const char*, int>> levels) {
        // The base save is made for car 090 and the keys for `id` are written after it, so
        // CurrentCarID ends as `id`. Level keys are the id and the name joined, as in
        // 030CurrentEngineLevel. Lines not listed get no key here, and the tests count them as
        // level 0.
        SavedGame("090");
        store->SetString("CurrentCarID", id);
        Own(id);
        for (auto& [key, level] : levels) store->SetInt(id + key, level);
    }
};

}  // namespace

TEST_F(UpgradeTest, OpeningShowsEachLinesLevelFillPriceAndBadge) {
    // The three levels cover an ordinary step, the top, and the last step before the top. The
    // badge must show at 20 and still be hidden at 19.
    OwnedCurrentCar("030", {{"CurrentEngineLevel", 4}, {"CurrentNitroLevel", 20}, {"CurrentTireLevel", 19}});
    MainGarageManager& mg = StartGarage();
    mg.upgrades->OpenUpgrade();
    const int carLevel = StockRecordOf("030").requiredLevel;
    // The 6,000 at the end of this test rests on this factor, so a change in the car's data stops
    // the test here first.
    ASSERT_EQ(carLevel, 3);
    EXPECT_EQ(eng::EnumName(mg.currentMenu), "Upgrade");
    EXPECT_EQ(store->GetString("CurrentCarID"), "030");
    EXPECT_TRUE(Shown(mg.upgradeParent));
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.name);
        const int level = store->GetInt(std::string("030") + line.key);
        EXPECT_EQ(line.live(), level);
        EXPECT_EQ(((*mg.upgrades).*line.level)->text, std::to_string(level));
        // Twenty levels fill the circle: level 4 gives 0.2 and level 19 gives 0.95.
        EXPECT_FLOAT_EQ(((*mg.upgrades).*line.fill)->fillAmount, level / 20.0f);
        EXPECT_EQ(Shown((*mg.upgrades).*line.badge), level == 20);
        EXPECT_EQ(Shown((*mg.upgrades).*line.button), level != 20);
        // The price label is checked at the top level too, although its button is hidden. Nitro at
        // 20 is expected to read 500 * 21 * 3 = 31,500.
        EXPECT_EQ(((*mg.upgrades).*line.price)->text, eng::FormatN0(line.unit * (level + 1) * carLevel));
    }
    // The worked example: engine level 4 to 5 on a level-3 car.
    EXPECT_EQ(mg.upgrades->enginePriceLabel->text, "6,000");
}

TEST_F(UpgradeTest, ALevelCostsExactlyItsPriceAndTooLittleOpensTheMarketInstead) {
    OwnedCurrentCar("030", {{"CurrentEngineLevel", 4}});
    // Exactly the price of engine level 5, 400 * 5 * 3, so cash equal to the price must be enough.
    store->SetInt("Cash", 6000);
    MainGarageManager& mg = StartGarage();
    mg.upgrades->OpenUpgrade();
    // Read before the purchase, because the later check is only that the bar has grown from here.
    const float barBefore = mg.showroom->accelerationBar->LocalScale().x;
    const Line& engine = kLines[0];
    Buy(mg, engine);
    EXPECT_EQ(mg.currentCustomizationPrice, 6000);
    EXPECT_EQ(store->GetInt("Cash"), 0);
    EXPECT_EQ(store->GetInt("030CurrentEngineLevel"), 5);
    EXPECT_EQ(TheManager::car.currentEngineLevel, 5);
    EXPECT_EQ(mg.upgrades->engineLevelLabel->text, "5");
    EXPECT_FLOAT_EQ(mg.upgrades->engineFillCircle->fillAmount, 0.25f);
    // The label moves on to the next step: 400 * 6 * 3.
    EXPECT_EQ(mg.upgrades->enginePriceLabel->text, "7,200");
    EXPECT_EQ(mg.cashLabel->text, "0");
    EXPECT_GT(mg.showroom->accelerationBar->LocalScale().x, barBefore) << "the bars follow the new level";
    // The purchase effect at the line's button, with its two sounds.
    EXPECT_TRUE(Shown(mg.upgrades->upgradeEffectParent));
    EXPECT_NEAR(mg.upgrades->upgradeEffectParent->Position().x, mg.upgrades->engineButton->Position().x, 1e-3f);
    EXPECT_NEAR(mg.upgrades->upgradeEffectParent->Position().y, mg.upgrades->engineButton->Position().y, 1e-3f);
    ASSERT_EQ(mg.effectAudioSource->OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(mg.effectAudioSource->OneShots()[0].volume, 0.5f);
    bool installClip = false;
    // Any one of the install clips will do, so the loop looks for a match anywhere in the list.
    for (auto& clip : mg.installPartClips) installClip |= clip == mg.effectAudioSource->OneShots()[0].clip;
    EXPECT_TRUE(installClip);
    ASSERT_EQ(mg.clickAudioSource->OneShots().size(), 1u);
    EXPECT_EQ(mg.clickAudioSource->OneShots()[0].clip, mg.upgrades->upgradeClip);
    EXPECT_FLOAT_EQ(mg.clickAudioSource->OneShots()[0].volume, 0.7f);
    // The effect puts itself away when its arrow has risen.
    world->RunFrames(90);
    EXPECT_FALSE(Shown(mg.upgrades->upgradeEffectParent));

    // Nothing left: the market opens and nothing is bought.
    Buy(mg, engine);
    // Stops the test if the market was never set, before the next line reaches through the
    // reference.
    ASSERT_TRUE(TheManager::rig.marketParent);
    EXPECT_TRUE(Shown(TheManager::rig.marketParent));
    EXPECT_EQ(store->GetInt("Cash"), 0);
    EXPECT_EQ(store->GetInt("030CurrentEngineLevel"), 5);
    EXPECT_EQ(TheManager::car.currentEngineLevel, 5);
    EXPECT_EQ(mg.upgrades->engineLevelLabel->text, "5");
}

TEST_F(UpgradeTest, EveryLineBuysUpToItsTwentiethLevelThenShowsTheBadge) {
    OwnedCurrentCar("090", {});
    // Ample for the whole run: the unit prices add up to 1,950, and 1,950 * 210 is 409,500.
    store->SetInt("Cash", 5000000);
    MainGarageManager& mg = StartGarage();
    mg.upgrades->OpenUpgrade();
    // A tally kept apart from the store, so a wrong charge shows at the very click that made it.
    int cash = 5000000;
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.name);
        for (int level = 0; level < 20; ++level) {
            // Checked before each click, so a badge that came early, or a button that went early,
            // is caught at its level.
            ASSERT_TRUE(Shown((*mg.upgrades).*line.button)) << "level " << level;
            ASSERT_FALSE(Shown((*mg.upgrades).*line.badge));
            Buy(mg, line);
            // The last factor is the required level of car 090, which is 1.
            cash -= line.unit * (level + 1) * 1;
            ASSERT_EQ(store->GetInt("Cash"), cash);
        }
        EXPECT_EQ(store->GetInt(std::string("090") + line.key), 20);
        EXPECT_TRUE(Shown((*mg.upgrades).*line.badge));
        EXPECT_FALSE(Shown((*mg.upgrades).*line.button));
        EXPECT_FLOAT_EQ(((*mg.upgrades).*line.fill)->fillAmount, 1);
    }
    // All twenty levels of a line cost the unit times 210 on a level-1 car.
    EXPECT_EQ(5000000 - cash, (400 + 300 + 250 + 300 + 500 + 200) * 210);
}

TEST_F(UpgradeTest, ACarOfRequiredLevelZeroUpgradesForFree) {
    // The car's file is edited below, so the test works on a copy of the data. The copy and the
    // edit both come before the garage starts.
    UseDataCopy();
    const auto file = dataCopy / "Resources" / "CarPrefabs" / "090_Car.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    const std::string changed =
        std::regex_replace(text.str(), std::regex("\"requiredLevel\": *1"), "\"requiredLevel\": 0");
    // Fails if the pattern matched nothing. Otherwise the car would keep its level and the test
    // would be about something else.
    ASSERT_NE(changed, text.str());
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the garage loads the car.
    std::ofstream(file) << changed;
    OwnedCurrentCar("090", {});
    store->SetInt("Cash", 0);
    MainGarageManager& mg = StartGarage();
    mg.upgrades->OpenUpgrade();
    // With a required level of 0 the product is 0 whatever the unit: 400 * 1 * 0. All prices are
    // read before the first purchase changes a level.
    for (const Line& line : kLines) EXPECT_EQ(((*mg.upgrades).*line.price)->text, "0") << line.name;
    for (const Line& line : kLines) Buy(mg, line);
    for (const Line& line : kLines) EXPECT_EQ(store->GetInt(std::string("090") + line.key), 1) << line.name;
    EXPECT_EQ(store->GetInt("Cash"), 0);
    EXPECT_FALSE(TheManager::rig.marketParent) << "a free level never sends the player to the market";
}
