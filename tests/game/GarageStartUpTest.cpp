// The garage start-up on the real scene: first-time set-up, repeat starts, prompts, screen shape,
// and broken car content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GarageFixture.h"
#include "engine/audio/Audio.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarKeeper.h"
#include "game/core/TheManager.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/PartProperties.h"
#include "game/garage/Showroom.h"

namespace {

struct Expected {
    const char* key;
    eng::StoreValueType type;
};

std::vector<std::string> Keys(const eng::SettingsStore& store) {
    std::vector<std::string> keys;
    for (auto& e : store.Entries()) keys.push_back(e.key);
    return keys;
}

}  // namespace

TEST_F(GarageFixture, FreshSaveWritesTheFirstTimeDefaultsInOrder) {
    MainGarageManager& mg = StartGarage();

    // The start count comes first (it is written before the set-up), then the defaults as listed.
    const std::vector<std::string> expected = {"MainGarageOpenedNew",
                                               "CurrentGraphicsLevel",
                                               "DistanceUnit",
                                               "AudioVolume",
                                               "CarViewDistanceMultiplier",
                                               "CurrentCarID",
                                               "090",
                                               "090CurrentRimID",
                                               "090CurrentTireSizeID",
                                               "090CurrentTireType",
                                               "090CurrentVinylType",
                                               "090CurrentVinylName",
                                               "090CurrentBodyColor",
                                               "090CurrentHoodColor",
                                               "090CurrentRoofColor",
                                               "090CurrentSpoilerColor",
                                               "090CurrentCaliperColor",
                                               "090CurrentRimColor",
                                               "090CurrentWindowColor",
                                               "090CurrentVinylColor",
                                               "090CurrentBodySoftness",
                                               "090CurrentHoodSoftness",
                                               "090CurrentRoofSoftness",
                                               "090CurrentSpoilerSoftness",
                                               "090CurrentCaliperSoftness",
                                               "090CurrentBodyMetallic",
                                               "090CurrentHoodMetallic",
                                               "090CurrentRoofMetallic",
                                               "090CurrentSpoilerMetallic",
                                               "090CurrentCaliperMetallic",
                                               "090CurrentRimSoftness",
                                               "090CurrentRimMetallic",
                                               "090CurrentCamberValue",
                                               "090CurrentSuspensionHeightValue",
                                               "090CurrentCarPointMultiplier",
                                               "090CurrentSpoilerID",
                                               "090CurrentRoofScoopID",
                                               "090CurrentTireSideID",
                                               "090CurrentWindowStickerID",
                                               "090CurrentWindowStickerType",
                                               "090CurrentWindowStickerColor",
                                               "090CurrentBuildType",
                                               "090CurrentWeight",
                                               "090StockCarViewDistance",
                                               "GameStatus"};
    EXPECT_EQ(Keys(*store), expected);

    // Values that come from the car's stock record and the fixed defaults.
    const auto& record = StockRecordOf("090");
    EXPECT_EQ(store->GetInt("CurrentGraphicsLevel"), 1);
    EXPECT_EQ(store->GetString("DistanceUnit"), "KM");
    EXPECT_FLOAT_EQ(store->GetFloat("AudioVolume"), 1.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("CarViewDistanceMultiplier"), 1.0f);
    EXPECT_EQ(store->GetString("CurrentCarID"), "090");
    EXPECT_EQ(store->GetInt("090"), 1);
    EXPECT_EQ(store->GetString("090CurrentRimID"), record.stockRimID);
    EXPECT_EQ(store->GetString("090CurrentTireSizeID"), record.stockTireSizeID);
    EXPECT_EQ(store->GetString("090CurrentTireType"), "Standard");
    EXPECT_EQ(store->GetString("090CurrentWindowStickerType"), "First");
    EXPECT_FLOAT_EQ(store->GetFloat("090CurrentBodySoftness"), 0.97f);
    EXPECT_FLOAT_EQ(store->GetFloat("090CurrentRimSoftness"), record.stockRimSoftness);
    EXPECT_FLOAT_EQ(store->GetFloat("090CurrentSuspensionHeightValue"), record.stockSuspensionHeight);
    EXPECT_FLOAT_EQ(store->GetFloat("090CurrentWeight"), record.weight);
    EXPECT_EQ(Prefs::GetColor("090CurrentBodyColor"), record.stockColor);
    EXPECT_EQ(Prefs::GetColor("090CurrentVinylColor"), eng::Color::White());
    EXPECT_EQ(store->GetInt("GameStatus"), 1);
    EXPECT_FALSE(store->HasKey("Cash"));
    EXPECT_FALSE(store->HasKey("Diamond"));

    // The screen a new player sees.
    EXPECT_EQ(mg.cashLabel->text, "0");
    EXPECT_EQ(mg.diamondLabel->text, "0");
    EXPECT_EQ(eng::EnumName(mg.currentMenu), "Garage");
    EXPECT_EQ(mg.currentCarID, "090");
    EXPECT_EQ(mg.scp->carID, "090");
    EXPECT_FLOAT_EQ(mg.mileMultiplier, 1.0f);
    EXPECT_EQ(mg.settings->mediumGraphicsButton->defaultColor, mg.activeButtonColor);
    EXPECT_EQ(mg.settings->lowGraphicsButton->defaultColor, mg.deactiveButtonColor);
    EXPECT_EQ(mg.settings->kmButton->defaultColor, mg.activeButtonColor);
    EXPECT_EQ(mg.mainTitleLabel->text, "GARAGE");
    EXPECT_TRUE(mg.fadeStart->ActiveSelf());
    EXPECT_FALSE(mg.fadeLoading->ActiveSelf());
    EXPECT_FALSE(mg.bankAdvisorParent->ActiveSelf());

    // Every car is loaded, only the current one shows, and it keeps standing on the turntable.
    const auto templates = eng::LoadAllResources<eng::Template>("CarPrefabs");
    ASSERT_EQ(mg.cars.size(), templates.size());
    int shown = 0;
    for (auto& car : mg.cars) shown += car->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(mg.cars[mg.currentCarNumber]->ActiveSelf());
    world->RunFrames(30);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // The car rests on the turntable instead of falling through the room.
    world->RunSeconds(2.0f);
    const eng::Vec3 place = mg.carPosition->Position();
    const eng::Vec3 car = mg.cars[mg.currentCarNumber]->Position();
    EXPECT_NEAR(car.y, place.y, 0.3f);
    EXPECT_NEAR(car.x, place.x, 0.05f);
    EXPECT_NEAR(car.z, place.z, 0.05f);

    // The garage music: the intro once, then the loop for good.
    EXPECT_TRUE(mg.backgroundMusicSource->IsPlaying());
    if (mg.intro) {
        EXPECT_EQ(mg.backgroundMusicSource->clip, mg.intro);
        EXPECT_FALSE(mg.backgroundMusicSource->loop);
        world->RunSeconds(mg.intro->Length());
    }
    EXPECT_EQ(mg.backgroundMusicSource->clip, mg.loop);
    EXPECT_TRUE(mg.backgroundMusicSource->loop);
}

TEST_F(GarageFixture, RepeatStartsCountAndComeBackThroughTheLoadingFader) {
    StartGarage();
    EXPECT_EQ(store->GetInt("MainGarageOpenedNew"), 1);
    const auto firstKeys = Keys(*store);

    // Back from a drive in the same run: the set-up is not repeated.
    MainGarageManager& mg = StartGarage();
    EXPECT_EQ(store->GetInt("MainGarageOpenedNew"), 2);
    EXPECT_EQ(Keys(*store), firstKeys);
    EXPECT_EQ(TheManager::player.mainGarageOpenedCount, 2);
    EXPECT_FALSE(mg.fadeStart->ActiveSelf());
    EXPECT_TRUE(mg.fadeLoading->ActiveSelf());
    // The bank was never opened: the hint shows, fading in from nothing.
    EXPECT_TRUE(mg.bankAdvisorParent->ActiveSelf());

    // Once the bank was opened the hint stays away.
    store->SetInt("BankOpened", 1);
    MainGarageManager& third = StartGarage();
    EXPECT_FALSE(third.bankAdvisorParent->ActiveSelf());
    EXPECT_EQ(store->GetInt("MainGarageOpenedNew"), 3);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageFixture, EnjoyPromptOnlyWhenTheStoredCountReadThree) {
    for (int before : {2, 3, 4}) {
        ResetRun();
        store->SetInt("MainGarageOpenedNew", before);
        MainGarageManager& mg = StartGarage();
        EXPECT_EQ(mg.settings->askForEnyingParent->ActiveSelf(), before == 3) << "count " << before;
        EXPECT_EQ(mg.blurEffect->Enabled(), before == 3) << "count " << before;
        if (before == 3) {
            EXPECT_FLOAT_EQ(mg.blurEffect->blurSize, 0);
        }
        EXPECT_EQ(store->GetInt("MainGarageOpenedNew"), before + 1);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageFixture, NarrowScreensPullTheViewBack) {
    struct Case {
        int width, height;
        bool moved;
    };
    // Where the scene puts the pivot, read on a wide screen that leaves it alone.
    eng::UISystem::Ensure(*world).SetScreenSize(1920, 1080);
    const eng::Vec3 authored = StartGarage().screenRatioPivot->LocalPosition();
    for (Case c : {Case{1024, 768, true}, Case{1080, 720, true}, Case{1280, 720, false}, Case{2400, 1080, false}}) {
        ResetRun();
        eng::UISystem::Ensure(*world).SetScreenSize(c.width, c.height);
        MainGarageManager& mg = StartGarage();
        const eng::Vec3 now = mg.screenRatioPivot->LocalPosition();
        EXPECT_NEAR(now.z, authored.z - (c.moved ? 0.5f : 0.0f), 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(now.x, authored.x, 1e-5f);
    }
}

// Content that is broken or missing costs only the step that needs it. (A current car without a
// template is no fault of the content: an owned car takes its place, see the showroom tests.)
TEST_F(GarageFixture, BrokenCarContentStopsOneStepWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(GarageFixture&)> breakIt;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"missing rim",
         [](GarageFixture& f) {
             f.SavedGame("090");
             f.store->SetString("090CurrentRimID", "998");
         },
         "Wheels/Rims/998"},
        {"missing tyre",
         [](GarageFixture& f) {
             f.SavedGame("090");
             f.store->SetString("090CurrentTireSizeID", "997");
         },
         "Wheels/Tires/Standard/997_Tire"},
        {"template without a stock record",
         [](GarageFixture& f) {
             f.SavedGame("090");
             f.AddCarTemplate("095_Car", R"({ "name": "095_Car", "children": [ { "name": "Body" } ] })");
         },
         "095_Car"},
    };
    for (const Case& c : cases) {
        ResetRun();
        UseDataCopy();
        c.breakIt(*this);
        log.Clear();
        MainGarageManager& mg = StartGarage();
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << c.what << ": " << errors[0];
        // The rest of the start-up ran and the garage keeps going.
        EXPECT_EQ(mg.cashLabel->text, "1,250") << c.what;
        EXPECT_EQ(mg.mainTitleLabel->text, "GARAGE") << c.what;
        world->RunFrames(20);
        EXPECT_EQ(log.Errors().size(), 1u) << c.what << ": " << log.Errors().back();
        log.Clear();
    }
}

TEST_F(GarageFixture, WheelsComeFromTheSavedRimAndTyreSize) {
    SavedGame("090");
    store->SetString("090CurrentRimID", "030");
    store->SetString("090CurrentTireSizeID", "020");  // a low profile: rims scaled by 1.17
    MainGarageManager& mg = StartGarage();

    auto check = [&](const StockCarProperties& record, const char* rimID, const char* tireID, float s) {
        ASSERT_EQ(record.rimsFirst.size(), 4u);
        ASSERT_EQ(record.tiresFirst.size(), 4u);
        for (int w = 0; w < 4; ++w) {
            eng::Object& rim = *record.rimsFirst[w];
            eng::Object& tire = *record.tiresFirst[w];
            EXPECT_EQ(rim.GetComponent<PartProperties>()->partNo, rimID);
            EXPECT_EQ(tire.GetComponent<PartProperties>()->partNo, tireID);
            EXPECT_NEAR(rim.LocalScale().x, 1, 1e-5f);
            EXPECT_NEAR(rim.LocalScale().y, s, 1e-5f);
            EXPECT_NEAR(rim.LocalScale().z, s, 1e-5f);
            EXPECT_NEAR(tire.LocalScale().y, 1, 1e-5f);
            // The right-hand wheels face outwards the other way.
            EXPECT_NEAR(rim.LocalEulerAngles().y, w % 2 == 1 ? 180 : 0, 1e-3f) << "wheel " << w;
            EXPECT_NEAR(tire.LocalEulerAngles().y, w % 2 == 1 ? 180 : 0, 1e-3f) << "wheel " << w;
        }
    };
    // The owned car wears its saved wheels; a car not owned its stock ones.
    check(*mg.scp, "030", "020", 1.17f);
    for (auto& car : mg.cars) {
        const auto& record = *car->GetComponent<StockCarProperties>();
        if (record.carID == "090") continue;
        check(record, record.stockRimID.c_str(), record.stockTireSizeID.c_str(),
              CarAssembly::CurrentRimSize(record.stockTireSizeID));
    }

    // The one-car build makes a second instance with the same wheels.
    mg.InstantiateCurrentCar();
    ASSERT_TRUE(mg.firstCarObject);
    check(*mg.firstCarObject->GetComponent<StockCarProperties>(), "030", "020", 1.17f);
    EXPECT_EQ(mg.scp->OwnerObject(), mg.firstCarObject.Get());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageFixture, ShownCarGetsItsLedsBarsAndArrows) {
    SavedGame("090");
    store->SetInt("090CarLedEnabled", 1);
    const eng::Color led{0.1f, 0.9f, 0.3f, 1};
    Prefs::SetColor("090CurrentCarLedColor", led);
    MainGarageManager& mg = StartGarage();

    // LEDs fitted: the under-glow shows and the shadow shrinks under it.
    ASSERT_TRUE(mg.carLedProjector);
    EXPECT_TRUE(mg.carLedProjector->ActiveSelf());
    const float ledSize = mg.carLedProjector->GetComponent<eng::Projector>()->orthographicSize;
    const float shadowSize = mg.carKeeper->shadowProjector->GetComponent<eng::Projector>()->orthographicSize;
    EXPECT_NEAR(shadowSize, ledSize * 0.7f, 1e-4f);
    EXPECT_EQ(TheManager::materials.carLedMat->color(), led);
    // Taken off again: the glow goes and the shadow is back to its own size.
    store->SetInt("090CarLedEnabled", 0);
    mg.showroom->UpdateCarLeds();
    EXPECT_FALSE(mg.carLedProjector->ActiveSelf());
    EXPECT_NEAR(mg.carKeeper->shadowProjector->GetComponent<eng::Projector>()->orthographicSize, ledSize / 1.15f,
                1e-4f);

    // The bars follow the car's normalised performance, never past 1.16.
    EXPECT_NEAR(mg.showroom->accelerationBar->LocalScale().x,
                std::clamp(TheManager::performance.normalizedTorque, 0.0f, 1.16f), 1e-5f);
    EXPECT_NEAR(mg.showroom->handlingBar->LocalScale().x,
                std::clamp(TheManager::performance.normalizedHandling, 0.0f, 1.16f), 1e-5f);
    EXPECT_NEAR(mg.showroom->offroadBar->LocalScale().x,
                std::clamp(TheManager::performance.normalizedOffroad, 0.0f, 1.16f), 1e-5f);
    // Every line at its top overfills the bars' frames at most to 1.16; a level past the top
    // (an edited save) reads as the top.
    for (const char* line : {"Engine", "Turbo", "Nitro", "Tire", "Transmission", "Suspension"})
        store->SetInt(std::string("090Current") + line + "Level", 60);
    mg.showroom->UpdatePerformanceBars();
    EXPECT_EQ(TheManager::car.currentNitroLevel, 20);
    EXPECT_NEAR(mg.showroom->accelerationBar->LocalScale().x,
                std::clamp(TheManager::performance.normalizedTorque, 0.0f, 1.16f), 1e-5f);
    EXPECT_LE(mg.showroom->accelerationBar->LocalScale().x, 1.16f);
    EXPECT_LE(mg.showroom->handlingBar->LocalScale().x, 1.16f);

    // The arrows stop at the ends of the car list.
    const int last = int(mg.cars.size()) - 1;
    EXPECT_EQ(mg.showroom->leftArrowCars->isEnabled, mg.currentCarNumber > 0);
    EXPECT_EQ(mg.showroom->rightArrowCars->isEnabled, mg.currentCarNumber < last);
    mg.currentCarNumber = 0;
    mg.showroom->SetActiveArrows();
    EXPECT_FALSE(mg.showroom->leftArrowCars->isEnabled);
    EXPECT_TRUE(mg.showroom->rightArrowCars->isEnabled);

    // While a panel covers the garage its buttons are off; the arrows keep their rule.
    mg.showroom->SetActiveAllButtons(false);
    EXPECT_FALSE(mg.showroom->settingsButton->isEnabled);
    EXPECT_FALSE(mg.showroom->openMarketButton->isEnabled);
    EXPECT_TRUE(mg.showroom->rightArrowCars->isEnabled);
    mg.showroom->SetActiveAllButtons(true);
    EXPECT_TRUE(mg.showroom->settingsButton->isEnabled);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}
