// The garage's map list on the real scene and content: building the strip, centring, unlocking
// with cash, choosing a map and going back to the showroom.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GarageFixture.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/MapList.h"
#include "game/garage/Showroom.h"
#include "game/maps/MapKeeper.h"
#include "game/maps/MapParentSizeSetter.h"

namespace {

// Adds to the garage fixture the moves these tests share: reaching an open map list from a played
// save, and walking the strip to a chosen tile. Tests work through the MainGarageManager that
// OpenMaps returns and address a map by its index in the strip. mapParents, mapKeepers and
// mapKMLabels run in parallel, so index 1 is the same map in each of them.
class MapsTest : public GarageFixture {
   public:
    // The garage on a played save with `cash`, its map list open and settled.
    MainGarageManager& OpenMaps(int cash = 0) {
        // The save and its cash are in the store before StartGarage, so the garage starts up with
        // this balance. Keys a test writes before calling OpenMaps are in place by then too.
        SavedGame("090");
        store->SetInt("Cash", cash);
        MainGarageManager& mg = StartGarage();
        world->RunFrames(2);
        mg.showroom->OpenCars();
        world->RunSeconds(0.5f);
        // MapsButton lies under CarsMenu, which is why the showroom is opened first and given half
        // a second before this click.
        Click(world->Find("/UIRoot/MainMenu/MainButtons/MainButtonsPivot/SelectCar/CarsMenu/MapsButton"));
        world->RunSeconds(1.0f);
        return mg;
    }

    // Walks the strip with its arrow until the tile is centred.
    void Centre(MainGarageManager& mg, int index) {
        // Each pass clicks the arrow that leads toward the tile and lets the strip glide for 0.8
        // s, so going from tile 0 to tile 2 takes two passes. The guard stops after ten, so a
        // strip that never gets there ends in the failed assertion below and not in an endless
        // loop.
        for (int guard = 0; mg.maps->currentMapArrayNo != index && guard < 10; ++guard) {
            if (mg.maps->currentMapArrayNo < index)
                Click(mg.maps->rightMapArrow->OwnerObject());
            else
                Click(mg.maps->leftMapArrow->OwnerObject());
            world->RunSeconds(0.8f);
        }
        // A failed ASSERT leaves only this helper. The failure is recorded, but the calling test
        // carries on from its next line.
        ASSERT_EQ(mg.maps->currentMapArrayNo, index);
    }

    // World x of a tile. The middle of the strip is at x = 0, so the tests take a value within 1
    // of zero to mean centred.
    static float TileX(const MainGarageManager& mg, int i) { return mg.maps->mapParents[i]->Position().x; }
};

}  // namespace

// Opens the list and compares each tile with a row of expected data, then leaves and opens it
// again to see that the build happens only once.
TEST_F(MapsTest, TheStripIsBuiltOnceFromTheMapFolderWithOnlyTheFirstMapOpen) {
    MainGarageManager& mg = OpenMaps();

    EXPECT_EQ(eng::EnumName(mg.currentMenu), "Maps");
    EXPECT_TRUE(mg.mapsMenuParent->ActiveInHierarchy());
    EXPECT_FALSE(mg.carsMenuParent->ActiveSelf());
    EXPECT_FALSE(mg.carPosition->ActiveSelf());
    EXPECT_FALSE(mg.mainCamera->Enabled());
    EXPECT_FALSE(mg.maps->mapMenuPivot);  // gone once the list exists

    struct Expect {
        const char* id;
        const char* title;
        int price;
        const char* cost;
        const char* scene;
        bool unlocked;
    };
    // Rows stand in strip order, which here is the order of the ids. The cost text is the price
    // with thousands separators, and only the map priced 0 starts unlocked.
    const Expect maps[] = {{"010", "DOWNTOWN", 0, "0", "Freeroam", true},
                           {"020", "RED CANYON", 25000, "25,000", "Canyon", false},
                           {"030", "SUNSET COAST", 60000, "60,000", "Coast", false}};
    // The sizes are asserted, not just expected, because the loop below indexes all three lists up
    // to 2.
    ASSERT_EQ(mg.maps->mapParents.size(), 3u);
    ASSERT_EQ(mg.maps->mapKeepers.size(), 3u);
    ASSERT_EQ(mg.maps->mapKMLabels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(maps[i].id);
        MapKeeper& k = *mg.maps->mapKeepers[i];
        EXPECT_EQ(k.mapID, maps[i].id);
        EXPECT_EQ(k.mapTitle, maps[i].title);
        EXPECT_EQ(k.mapPrice, maps[i].price);
        EXPECT_EQ(k.mapSceneName, maps[i].scene);
        EXPECT_EQ(k.titleLabel->text, maps[i].title);
        EXPECT_EQ(k.costLabel->text, maps[i].cost);
        EXPECT_EQ(k.unlocked, maps[i].unlocked);
        EXPECT_EQ(k.unlockedParent->ActiveSelf(), maps[i].unlocked);
        EXPECT_EQ(k.lockedParent->ActiveSelf(), !maps[i].unlocked);
        // Each tile shows its own picture.
        ASSERT_TRUE(k.mapTexture->texture);
        EXPECT_EQ(k.mapTexture->texture->path, std::string("MapTextures/") + maps[i].id);
        EXPECT_GT(k.mapTexture->texture->width, 0);
        // The list must hold the very label of the tile, not a copy: the change of distance unit
        // is checked through mapKMLabels, and the player sees the tile.
        EXPECT_EQ(mg.maps->mapKMLabels[i].Get(), k.totalDriftKMLabel.Get());
        // Left to right, 1.35 strip units apart, at the pivot's height.
        EXPECT_NEAR(TileX(mg, i) - TileX(mg, 0), i * 1.35f * MapParentSizeSetter::stripUnit, 0.5f);
    }
    // The first map needs no key at all.
    EXPECT_FALSE(store->HasKey("Map010"));
    EXPECT_EQ(mg.maps->mapKeepers[0]->bestScoreLabel->text, "0");

    // Back to the showroom and in again: the same tiles, not a second strip.
    Click(world->Find("/UIRoot/MainMenu/MapsMenu/BackButton"));
    EXPECT_EQ(eng::EnumName(mg.currentMenu), "Garage");
    world->RunSeconds(0.5f);
    EXPECT_TRUE(mg.carsMenuParent->ActiveSelf());
    EXPECT_FALSE(mg.mapsMenuParent->ActiveSelf());
    EXPECT_TRUE(mg.carPosition->ActiveSelf());
    EXPECT_TRUE(mg.mainCamera->Enabled());
    // Remembers the first tile's object so that it can be compared by address once the list is
    // opened again. A rebuilt strip would have a different object here.
    eng::Object* firstTile = mg.maps->mapParents[0].Get();
    mg.maps->OpenMaps();
    world->RunSeconds(0.5f);
    ASSERT_EQ(mg.maps->mapParents.size(), 3u);
    EXPECT_EQ(mg.maps->mapParents[0].Get(), firstTile);
    // Counts the children of the grid itself, since a second strip could sit there without showing
    // up in the manager's lists.
    EXPECT_EQ(world->Find("/UIRoot/MainMenu/MapsMenu/MapScroll/Grid")->ChildCount(), 3);
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The language is set before OpenMaps starts the garage, so the titles are checked as the build
// leaves them. Only the label is translated; mapTitle stays as the map's file gives it.
TEST_F(MapsTest, TheTilesNameTheirMapsInTheDisplayLanguage) {
    TheManager::flow.launchLanguage = "zh";
    MainGarageManager& mg = OpenMaps();
    const char* chinese[] = {"市中心", "红色峡谷", "日落海岸"};
    ASSERT_EQ(mg.maps->mapKeepers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mg.maps->mapKeepers[i]->titleLabel->text, chinese[i]);
        EXPECT_NE(mg.maps->mapKeepers[i]->mapTitle, chinese[i]) << "the record keeps its own name";
    }
}

TEST_F(MapsTest, TilesShrinkWithTheirDistanceFromTheMiddle) {
    struct Case {
        float distance, scale;
    };
    // Distances are in strip units from the middle. Up to 0.25 a tile keeps its full size, at 0.5
    // it is 1/1.2, about 0.83, and from 1.35 on it is 1/1.8, about 0.56. The negative cases show
    // that the side does not matter. Since tiles stand 1.35 apart, a direct neighbour of the
    // centred tile already has the smallest scale.
    const Case cases[] = {{0, 1}, {0.25f, 1}, {-0.25f, 1}, {0.5f, 1 / 1.2f}, {1.35f, 1 / 1.8f}, {-4, 1 / 1.8f}};
    for (auto c : cases) EXPECT_FLOAT_EQ(MapParentSizeSetter::ScaleAt(c.distance), c.scale) << c.distance;

    MainGarageManager& mg = OpenMaps();
    // Nothing was saved as the last map: the first tile sits in the middle and counts as centred.
    EXPECT_EQ(mg.maps->currentMapArrayNo, 0);
    EXPECT_NEAR(TileX(mg, 0), 0, 1);
    EXPECT_FLOAT_EQ(mg.maps->mapParents[0]->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(mg.maps->mapParents[1]->LocalScale().x, 1 / 1.8f);
}

// The key holds the map's id, not its index: "030" is the third tile, so index 2 is expected. As
// that is the last tile, the right arrow has nowhere to go and is off.
TEST_F(MapsTest, TheLastChosenMapIsCentredWhenTheListIsBuilt) {
    store->SetString("LastMap", "030");
    MainGarageManager& mg = OpenMaps();
    world->RunSeconds(0.5f);  // the strip glides over
    EXPECT_EQ(mg.maps->currentMapArrayNo, 2);
    EXPECT_NEAR(TileX(mg, 2), 0, 1);
    EXPECT_FLOAT_EQ(mg.maps->mapScroll->momentumAmount, 6);
    EXPECT_FALSE(mg.maps->rightMapArrow->isEnabled);
    EXPECT_TRUE(mg.maps->leftMapArrow->isEnabled);
}

TEST_F(MapsTest, TheArrowsAndTheChooseButtonFollowTheCentredTile) {
    // Written before the list is built, so tile 2 comes up as owned although its price was never
    // paid in this test.
    store->SetInt("Map030", 1);
    MainGarageManager& mg = OpenMaps();
    struct Case {
        int tile;
        bool chooseEnabled, left, right;
    };
    // 010 is free, 020 locked, 030 bought earlier.
    const Case cases[] = {
        {1, false, true, true}, {2, true, true, false}, {1, false, true, true}, {0, true, false, true}};
    // The cases form one walk, 0 to 1, 2, 1 and back to 0, each starting where the one before
    // ended. Tile 1 is therefore reached from both sides, and the choose button has to switch off
    // again after the owned tile 2.
    for (auto c : cases) {
        SCOPED_TRACE(c.tile);
        Centre(mg, c.tile);
        EXPECT_NEAR(TileX(mg, c.tile), 0, 1);
        EXPECT_EQ(mg.maps->nextMapButton->isEnabled, c.chooseEnabled);
        EXPECT_EQ(mg.maps->leftMapArrow->isEnabled, c.left);
        EXPECT_EQ(mg.maps->rightMapArrow->isEnabled, c.right);
    }
    // An arrow at its end does nothing.
    mg.maps->ClickedMapArrowLeft();
    world->RunSeconds(0.8f);
    EXPECT_EQ(mg.maps->currentMapArrayNo, 0);
}

// The boundary case of buying: 25,000 in cash against a price of 25,000 must be enough and leave
// 0.
TEST_F(MapsTest, CashEqualToThePriceUnlocksTheMapAndLeavesZero) {
    MainGarageManager& mg = OpenMaps(25000);
    // Only the centred tile reacts to a click, so the strip has to be walked to tile 1 before it
    // can be bought.
    Centre(mg, 1);
    Click(mg.maps->mapParents[1].Get());
    ASSERT_TRUE(mg.showroom->buyConfirmationParent->ActiveSelf());
    EXPECT_EQ(mg.currentPrice, 25000);
    EXPECT_EQ(mg.showroom->buyPriceLabel->text, "25,000");
    EXPECT_EQ(mg.showroom->buyBankLabel->text, "25,000");
    EXPECT_EQ(store->GetInt("Cash"), 25000);  // nothing is charged before yes

    // One yes has to do all of it: take the cash, write the Map020 key, close the question,
    // refresh the cash label, switch the tile to its unlocked look, enable the choose button and
    // raise the unlocked popup.
    mg.showroom->ConfirmYes();
    EXPECT_EQ(store->GetInt("Cash"), 0);
    EXPECT_EQ(store->GetInt("Map020"), 1);
    EXPECT_FALSE(mg.showroom->buyConfirmationParent->ActiveSelf());
    EXPECT_EQ(mg.cashLabel->text, "0");
    MapKeeper& k = *mg.maps->mapKeepers[1];
    EXPECT_TRUE(k.unlocked);
    EXPECT_TRUE(k.unlockedParent->ActiveSelf());
    EXPECT_FALSE(k.lockedParent->ActiveSelf());
    EXPECT_TRUE(mg.maps->nextMapButton->isEnabled);
    EXPECT_TRUE(mg.maps->mapUnlockedParent->ActiveSelf());

    // Bought once: another click asks nothing.
    Click(world->Find("/UIRoot/MainMenu/MapsMenu/MapUnlocked/Pivot/Frame/OkButton"));
    Click(mg.maps->mapParents[1].Get());
    EXPECT_FALSE(mg.showroom->buyConfirmationParent->ActiveSelf());
    EXPECT_EQ(store->GetInt("Cash"), 0);

    // A new garage scene builds the list with the map open.
    MainGarageManager& again = StartGarage();
    again.maps->OpenMaps();
    world->RunSeconds(0.5f);
    EXPECT_TRUE(again.maps->mapKeepers[1]->unlocked);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Cars and maps share one confirmation dialog. A diamond question is asked first and refused, then
// a map is asked for, and nothing of the first question may remain in the second.
TEST_F(MapsTest, AMapAskedAfterADiamondCarShowsAndChargesItsOwnCashPrice) {
    SavedGame("090");
    store->SetInt("Cash", 25000);
    // Enough diamonds for the locked car's question to come up, and a balance that would show it
    // if the map were charged in the wrong currency.
    store->SetInt("Diamond", 600);
    MainGarageManager& mg = StartGarage();
    world->RunFrames(2);
    mg.showroom->OpenCars();
    world->RunSeconds(0.5f);
    const std::string cars = "/UIRoot/MainMenu/MainButtons/MainButtonsPivot/SelectCar/CarsMenu/";
    // Steps left through the cars until one is priced in diamonds. Twelve clicks are the limit,
    // and the assertion below reports when none was found.
    for (int guard = 0; guard < 12 && !mg.scp->diamondPrice; ++guard) {
        Click(world->Find(cars + "LeftArrowCars"));
        world->RunSeconds(0.4f);
    }
    ASSERT_TRUE(mg.scp->diamondPrice) << "no diamond car to the left of the first";
    Click(world->Find(cars + "CarLocked/BuyButton"));
    ASSERT_TRUE(mg.showroom->diamondPriceConfirmationParent->ActiveSelf());
    Click(world->Find("/UIRoot/BuyConfirmation/BuyConfirmationPivot/Frame/NoButton"));
    ASSERT_FALSE(mg.showroom->buyConfirmationParent->ActiveSelf());

    Click(world->Find(cars + "MapsButton"));
    world->RunSeconds(1.0f);
    Centre(mg, 1);
    Click(mg.maps->mapParents[1].Get());
    ASSERT_TRUE(mg.showroom->buyConfirmationParent->ActiveSelf());
    // Looks at the whole parent chain, not just the object's own flag, so the cash part must
    // really be visible inside the open dialog.
    EXPECT_TRUE(mg.showroom->cashPriceConfirmationParent->ActiveInHierarchy());
    EXPECT_FALSE(mg.showroom->diamondPriceConfirmationParent->ActiveInHierarchy());
    EXPECT_EQ(mg.showroom->buyPriceLabel->text, "25,000");
    EXPECT_EQ(mg.showroom->buyBankLabel->text, "25,000");
    Click(world->Find("/UIRoot/BuyConfirmation/BuyConfirmationPivot/Frame/YesButton"));
    EXPECT_EQ(store->GetInt("Cash"), 0);
    EXPECT_EQ(store->GetInt("Diamond"), 600);
    EXPECT_EQ(store->GetInt("Map020"), 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// One unit short of the 25,000 price, the nearest balance that must be refused. The market opens
// in place of the question.
TEST_F(MapsTest, TooLittleCashOpensTheMarketAndChargesNothing) {
    MainGarageManager& mg = OpenMaps(24999);
    Centre(mg, 1);
    Click(mg.maps->mapParents[1].Get());
    EXPECT_FALSE(mg.showroom->buyConfirmationParent->ActiveSelf());
    EXPECT_TRUE(TheManager::rig.marketParent->ActiveSelf());
    EXPECT_EQ(store->GetInt("Cash"), 24999);
    // Asks for the key and not its value: a refused purchase must not write Map020 at all, not
    // even as 0.
    EXPECT_FALSE(store->HasKey("Map020"));
    EXPECT_FALSE(mg.maps->mapKeepers[1]->unlocked);
}

TEST_F(MapsTest, OnlyTheCentredTileAnswersAndTheFirstTileIsNeverSold) {
    // A store of maps whose first tile is a paid one: it still cannot be bought.
    UseDataCopy();
    // The name 005 sorts before 010, which makes this map the first tile. Its price of 100 is far
    // below the 100,000 in cash, so a refusal cannot come from lack of money. The unnamed stream
    // closes at the end of the statement, so the file is complete when the list reads it.
    std::ofstream(dataCopy / "Resources" / "MapObjects" / "005.json")
        << R"({"name": "005", "components": [{"type": "MapKeeper", "mapTitle": "TEST TRACK", "mapPrice": 100,
              "mapSceneName": "Freeroam"}]})";
    MainGarageManager& mg = OpenMaps(100000);
    ASSERT_EQ(mg.maps->mapKeepers.size(), 4u);
    ASSERT_EQ(mg.maps->mapKeepers[0]->mapID, "005");
    EXPECT_FALSE(mg.maps->mapKeepers[0]->unlocked);
    EXPECT_FALSE(mg.maps->nextMapButton->isEnabled);

    Click(mg.maps->mapParents[0].Get());
    EXPECT_FALSE(mg.showroom->buyConfirmationParent->ActiveSelf());
    // A side tile is not the one asked for.
    mg.maps->mapParents[2]->SendMessage("OnClick");
    EXPECT_FALSE(mg.showroom->buyConfirmationParent->ActiveSelf());
    EXPECT_EQ(store->GetInt("Cash"), 100000);
    EXPECT_FALSE(store->HasKey("Map005"));
    EXPECT_FALSE(store->HasKey("Map020"));
}

TEST_F(MapsTest, ChoosingAMapSavesItAndOpensItsSceneThroughTheLoader) {
    struct Case {
        int tile;
        const char* id;
        const char* scene;
    };
    // Every map's scene goes through the loader; a scene that is not there yet sends the loader
    // back to the garage.
    const Case cases[] = {{0, "010", "Freeroam"}, {1, "020", "Canyon"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.id);
        // Each case starts from a fresh run, which is why the Map020 key is written again and the
        // list opened anew every time.
        ResetRun();
        store->SetInt("Map020", 1);
        MainGarageManager& mg = OpenMaps();
        std::vector<std::string> loaded;
        // Added after the garage is up, so the list records only the scenes loaded from the choice
        // onward.
        world->AddSceneLoadedHandler([&](const std::string& scene) { loaded.push_back(scene); });
        Centre(mg, c.tile);
        Click(mg.maps->nextMapButton->OwnerObject());
        EXPECT_EQ(store->GetString("LastMap"), c.id);
        EXPECT_EQ(TheManager::player.currentMapID, c.id);
        EXPECT_TRUE(mg.fadeClose->ActiveSelf());
        world->RunSeconds(0.25f);
        EXPECT_TRUE(loaded.empty());  // the fade plays first
        // The load has to come between 0.25 s and 0.35 s after the click: not yet at the first
        // check, done at the second.
        world->RunSeconds(0.1f);
        ASSERT_FALSE(loaded.empty());
        EXPECT_EQ(loaded.front(), "SceneLoader");
        EXPECT_EQ(TheManager::flow.sceneNameToLoad, c.scene);
        if (std::string(c.scene) == "Freeroam") {
            world->RunFrames(3);
            EXPECT_EQ(world->ActiveSceneName(), "Freeroam");
        }
    }
}

// Tries a locked map in two ways: through the disabled choose button, which refuses the click and
// logs it once, and by calling SelectMap directly.
TEST_F(MapsTest, ALockedMapCannotBeDrivenEvenWhenAskedDirectly) {
    MainGarageManager& mg = OpenMaps();
    Centre(mg, 2);
    EXPECT_FALSE(eng::UISystem::Ensure(*world).Click(mg.maps->nextMapButton->OwnerObject()));
    EXPECT_EQ(log.Take("the button is disabled"), 1);
    mg.maps->SelectMap();
    // Half a second is longer than the 0.35 s in which an allowed choice reaches the loader, so
    // still being in MainGarage means that no load was started.
    world->RunSeconds(0.5f);
    EXPECT_FALSE(store->HasKey("LastMap"));
    EXPECT_EQ(world->ActiveSceneName(), "MainGarage");
}

// The records are in the store before the garage starts, so the tile shows them from its first
// build. The distance is stored in kilometres whatever the unit: 100 km is about 62.1 miles, shown
// as 62.
TEST_F(MapsTest, RecordsAndUnitLabelsFollowTheDistanceUnit) {
    store->SetInt("Map030", 1);
    store->SetInt("Map030BestScore", 123456);
    store->SetFloat("Map030TotalDrift", 100);
    SavedGame("090");
    store->SetString("DistanceUnit", "Mile");
    MainGarageManager& mg = StartGarage();
    mg.maps->OpenMaps();
    world->RunSeconds(0.5f);
    MapKeeper& k = *mg.maps->mapKeepers[2];
    EXPECT_EQ(k.bestScoreLabel->text, "123,456");
    EXPECT_EQ(k.totalDriftLabel->text, "62");  // 100 km in miles
    EXPECT_EQ(k.totalDriftKMLabel->text, "MI");
    // Back to kilometres: the tiles' unit labels follow; the shown distance waits for the next build.
    mg.settings->UseKM();
    for (auto& label : mg.maps->mapKMLabels) EXPECT_EQ(label->text, "KM");
}

TEST_F(MapsTest, TheInfoButtonGrowsItsPopupIn) {
    OpenMaps();
    eng::Object* info = world->Find("/UIRoot/MainMenu/MapsMenu/InfoButton");
    Click(info);
    eng::Object* parent = world->Find("/UIRoot/MainMenu/MapsMenu/InfoPopup");
    ASSERT_NE(parent, nullptr);
    // The growing is done by the parent's first child. The parent itself is only switched on and
    // off, which is what the last check looks at.
    eng::Object* popup = parent->Child(0);
    EXPECT_NEAR(popup->LocalScale().x, 0.1f, 0.05f);
    world->RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 1);
    Click(world->Find("/UIRoot/MainMenu/MapsMenu/InfoPopup/Popup/Frame/OkButton"));
    EXPECT_FALSE(parent->ActiveSelf());
}

TEST_F(MapsTest, AFileThatIsNotAMapIsLeftOutWithAClearMessage) {
    UseDataCopy();
    // Valid JSON, but without a MapKeeper component. The name sorts between 010 and 020, so if it
    // were let in it would take index 1, where 020 is expected below.
    std::ofstream(dataCopy / "Resources" / "MapObjects" / "015.json") << R"({"name": "015", "components": []})";
    MainGarageManager& mg = OpenMaps();
    ASSERT_EQ(mg.maps->mapKeepers.size(), 3u);
    EXPECT_EQ(mg.maps->mapKeepers[1]->mapID, "020");
    EXPECT_EQ(log.Count("MapObjects/015 has no MapKeeper"), 1);
    // That line, and no other error.
    ASSERT_EQ(log.Errors().size(), 1u) << log.Errors().front();
    // Drops the one error that was expected, so that it is not counted in what follows.
    log.Clear();
    // The strip still works from end to end.
    Centre(mg, 2);
    EXPECT_FALSE(mg.maps->rightMapArrow->isEnabled);
}

TEST_F(MapsTest, ADragOfTheStripSettlesOnTheNextTile) {
    MainGarageManager& mg = OpenMaps();
    auto& ui = eng::UISystem::Ensure(*world);
    // Grab the strip right of the middle tile and pull it left by a tile's width, slowly.
    eng::Vec2 from{900, 560};
    // The pointer lands on the strip itself, not on a menu above or beside it.
    ASSERT_NE(ui.HitTest(from), nullptr);
    EXPECT_EQ(ui.HitTest(from)->OwnerObject(), mg.maps->mapScroll->OwnerObject());
    ui.PointerDown(from);
    // Twenty moves of 16 pixels make 320 in all, with one frame of 1/60 s after each, so the strip
    // is dragged over about a third of a second and not in one jump.
    for (int step = 1; step <= 20; ++step) {
        ui.PointerMove({from.x - step * 16.0f, from.y});
        world->Step(1 / 60.f);
    }
    // Released at the x of the last move, 900 - 320 = 580, so letting go adds no movement of its
    // own. The strip then has 1.5 s to settle.
    ui.PointerUp({from.x - 320, from.y});
    world->RunSeconds(1.5f);
    EXPECT_EQ(mg.maps->currentMapArrayNo, 1);
    EXPECT_NEAR(TileX(mg, 1), 0, 1);
    EXPECT_FALSE(mg.maps->nextMapButton->isEnabled);
}
