/*
 * Shared base for the challenge tests: it prepares a save, opens the scene and drives a challenge
 * either by direct calls or through the player's pointer. A test opens a scene first, since the
 * marker, cash and screen helpers work on what that leaves in mc, the rig and the store. Accept
 * then places the bet, and RunToGo lets the countdown pass before the car is driven.
 */
#pragma once
// The real free-roam scene on a memory save, with the challenge screens at hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FreeroamFixture.h"
#include "PlayerPointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"
#include "game/freeroam/EventProperties.h"

class Challenges : public FreeroamFixture {
   protected:
    // Null until a scene is opened; opening another one points it at the new scene's controller.
    MenuController* mc = nullptr;

    void SetUp() override {
        FreeroamFixture::SetUp();
        // The save and these settings are in the store before a test opens a scene.
        SavedGame();
        store->SetInt("CurrentGraphicsLevel", 0);
        store->SetFloat("090CurrentCarPointMultiplier", 1.0f);
    }
    void TearDown() override {
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(log.Errors().empty()) << "unexpected engine error: " << log.Errors().front();
        FreeroamFixture::TearDown();
    }

    void Open() {
        mc = &FreeroamFixture::Open();
        world->RunFrames(1);
    }
    eng::Object& Marker(const std::string& name) {
        eng::Object* o = TheManager::rig.currentEventParent->FindChild(name);
        // Stops the test with the marker's name instead of dereferencing null.
        if (!o) throw std::runtime_error("no marker " + name);
        return *o;
    }
    EventProperties& Record(const std::string& marker) {
        // Looked up anew on each call, because a won challenge gets a replacement marker.
        return *Marker(marker).GetComponentInChildren<EventProperties>(true);
    }
    // The car drove into the marker, the player opened the bet screen and accepted.
    void Accept(const std::string& marker) {
        // Set first, as the calls below act on the current record. Cash must already cover the
        // stake, or StartEvent takes nothing and no run begins.
        mc->eventProperties = &Record(marker);
        mc->challengeFlow->ActivateEventTriggerParent();
        mc->challengeFlow->ActivateAcceptBetParent();
        mc->challengeFlow->StartEvent();
    }
    // Fade, set-up and countdown: control is given 3.5 s after the set-up.
    void RunToGo() { world->RunSeconds(6.0f); }
    int Cash() { return store->GetInt("Cash"); }
    bool Shown(const eng::Ref<eng::Object>& o) { return o && o->ActiveInHierarchy(); }
    bool Shown(eng::Object* o) { return o && o->ActiveInHierarchy(); }
    std::string Text(const MenuController::LabelRef& l) { return l->text; }
    void PassCheckpoint() { mc->checkpointCourses->MoveCheckpointCollider(); }
    eng::Vec3 CarPosition() { return TheManager::rig.carObject->Position(); }

    eng::UISystem& Ui() { return eng::UISystem::Ensure(*world); }
    void PlayerClick(eng::Object* o) { PlayerClickIn(*world, o); }
    void Click(const eng::Ref<eng::Object>& o) { PlayerClick(o.Get()); }
    void Click(const eng::Ref<eng::Button>& b) { PlayerClick(b ? &b->GetObject() : nullptr); }
    void Click(const std::string& path) { PlayerClick(&Obj(path)); }
    // Whether the player's pointer reaches the object now.
    bool Reachable(eng::Object* o) {
        std::string problem;
        // A null object counts as unreachable, and the text Aim may put in problem is dropped.
        return o && Ui().Aim(o, std::nullopt, nullptr, &problem);
    }
    bool Reachable(const eng::Ref<eng::Button>& b) { return b && Reachable(&b->GetObject()); }
};
