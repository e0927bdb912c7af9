#pragma once
// A headless world on a memory save that starts the real garage scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "PlayerPointer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/garage/MainGarageManager.h"

class GarageFixture : public ::testing::Test {
   public:
    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<eng::World> world;
    eng::LogCapture log;
    std::filesystem::path dataCopy;

    void SetUp() override { ResetRun(); }
    // An engine error line no test took fails the test: a test that expects lines reads them and
    // clears the capture.
    void TearDown() override {
        const auto errors = log.Errors();
        EXPECT_TRUE(errors.empty()) << errors.size() << " unexpected engine error line(s), the first: "
                                    << (errors.empty() ? "" : errors.front());
        world.reset();
        if (!dataCopy.empty()) std::filesystem::remove_all(dataCopy);
    }

    // A new process run: class-wide state back to its start, an empty save, a new world.
    void ResetRun() {
        world.reset();
        ResetGameStateForTests();
        store = eng::SettingsStore::OpenMemory();
        world = std::make_unique<eng::World>();
        world->SetStore(store.get());
        if (!dataCopy.empty()) {
            std::filesystem::remove_all(dataCopy);
            dataCopy.clear();
        }
    }

    // Loads the garage scene now, as the loader would, and runs its first frame (the components'
    // Start), then returns its controller.
    MainGarageManager& StartGarage() {
        EXPECT_TRUE(world->LoadSceneNow("MainGarage"));
        world->RunFrames(1);
        auto* mg = world->FindComponent<MainGarageManager>();
        if (!mg) throw std::runtime_error("the garage scene has no MainGarageManager");
        return *mg;
    }

    // A save that went through the first-time set-up, with `current` as the current car.
    void SavedGame(const std::string& current) {
        store->SetInt("GameStatus", 1);
        store->SetString("DistanceUnit", "KM");
        store->SetInt("CurrentGraphicsLevel", 1);
        store->SetString("CurrentCarID", current);
        store->SetInt("Cash", 1250);
        if (current == "090") {
            store->SetInt("090", 1);
            store->SetString("090CurrentRimID", "010");
            store->SetString("090CurrentTireSizeID", "050");
            store->SetString("090CurrentTireType", "Standard");
        }
    }

    // A private copy of data/ that a test may break.
    void UseDataCopy() {
        dataCopy = std::filesystem::temp_directory_path() /
                   ("garage-data-" + std::to_string(::getpid()) + "-" + std::to_string(++copies));
        std::filesystem::copy(world->dataDirectory, dataCopy, std::filesystem::copy_options::recursive);
        world->dataDirectory = dataCopy.string();
    }

    void AddCarTemplate(const std::string& name, const std::string& json) {
        std::ofstream(dataCopy / "Resources" / "CarPrefabs" / (name + ".json")) << json;
    }

    const StockCarProperties& StockRecordOf(const std::string& id) {
        auto t = world->GetResources().Load<eng::Template>("CarPrefabs/" + id + "_Car");
        return *t->Root()->GetComponent<StockCarProperties>();
    }

    eng::UISystem& Ui() { return eng::UISystem::Ensure(*world); }

    void PlayerClick(eng::Object* o) { PlayerClickIn(*world, o); }
    void Click(eng::Object* o) { PlayerClick(o); }
    void Click(const eng::Ref<eng::Object>& o) { PlayerClick(o.Get()); }
    void Click(const eng::Ref<eng::Button>& b) { PlayerClick(b ? b->OwnerObject() : nullptr); }

   private:
    int copies = 0;
};
