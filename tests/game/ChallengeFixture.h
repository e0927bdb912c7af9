#pragma once
// The real free-roam scene on a memory save, with the challenge screens at hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/MenuController.h"

class Challenges : public ::testing::Test {
   protected:
    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<eng::World> world;
    eng::LogCapture log;
    MenuController* mc = nullptr;

    void SetUp() override {
        TheManager::ResetForTests();
        LanguageManager::ResetForTests();
        eng::Input::Reset();
        store = eng::SettingsStore::OpenMemory();
        world = std::make_unique<eng::World>();
        world->SetStore(store.get());
        eng::UISystem::Ensure(*world);
        store->SetInt("GameStatus", 1);
        store->SetString("DistanceUnit", "KM");
        store->SetInt("CurrentGraphicsLevel", 0);
        store->SetString("CurrentCarID", "090");
        store->SetInt("090", 1);
        store->SetString("090CurrentRimID", "010");
        store->SetString("090CurrentTireSizeID", "050");
        store->SetString("090CurrentTireType", "Standard");
        store->SetFloat("090CurrentCarPointMultiplier", 1.0f);
        store->SetFloat("CarViewDistanceMultiplier", 1.0f);
        store->SetFloat("AudioVolume", 1.0f);
    }
    void TearDown() override {
        EXPECT_TRUE(log.Errors().empty()) << "unexpected engine error: " << log.Errors().front();
        eng::Time::SetTimeScale(1);
        eng::Input::Reset();
        TheManager::ResetForTests();
        world.reset();
    }

    void Open() {
        ASSERT_TRUE(world->LoadSceneNow("Freeroam"));
        world->RunFrames(2);
        mc = world->FindComponent<MenuController>(true);
        ASSERT_NE(mc, nullptr);
    }
    eng::Object& Marker(const std::string& name) {
        eng::Object* o = TheManager::currentEventParent->FindChild(name);
        if (!o) throw std::runtime_error("no marker " + name);
        return *o;
    }
    EventProperties& Record(const std::string& marker) {
        return *Marker(marker).GetComponentInChildren<EventProperties>(true);
    }
    // The car drove into the marker, the player opened the bet screen and accepted.
    void Accept(const std::string& marker) {
        mc->eventProperties = &Record(marker);
        mc->ActivateEventTriggerParent();
        mc->ActivateAcceptBetParent();
        mc->StartEvent();
    }
    // Fade, set-up and countdown: control is given 3.5 s after the set-up.
    void RunToGo() { world->RunSeconds(6.0f); }
    void Seconds(float s) { world->RunSeconds(s); }
    int Cash() { return store->GetInt("Cash"); }
    bool Shown(const eng::Ref<eng::Object>& o) { return o && o->ActiveInHierarchy(); }
    std::string Text(const MenuController::LabelRef& l) { return l->text; }
    void PassCheckpoint() { mc->MoveCheckpointCollider(); }
    eng::Vec3 CarPosition() { return TheManager::carObject->Position(); }
};
