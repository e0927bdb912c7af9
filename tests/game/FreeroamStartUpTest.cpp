// The free-roam start-up and main loop on the real "Freeroam" scene.
#include <algorithm>
#include <set>

#include "FreeroamFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/freeroam/TimerObject.h"

namespace {

// A set ignores order, and it also folds two children of the same name into one.
std::set<std::string> ChildNames(const eng::Object& parent) {
    std::set<std::string> names;
    for (auto& c : parent.Children()) names.insert(c->name);
    return names;
}

}  // namespace

TEST_F(FreeroamFixture, ChallengeMarkersFollowEachSlotsSavedLevelAndSkipMissingTemplates) {
    // Every slot of a fresh save is at level 0 and has a template: all 26 are placed. A slot whose
    // level has no template stays empty, and so does a slot whose level-0 template is gone.
    struct Case {
        const char* levelKey;  // raised to level 3, which has no templates
        const char* removedTemplate;
        std::set<std::string> missing;
    };
    // Raising a level empties just its own slot: TimeTrialLevel0 at 3 removes the marker
    // TimeTrial0 and no other. The last case deletes the level-0 file of speed camera slot 9, so
    // SpeedCamera9 is the one missing.
    const std::vector<Case> cases = {
        {nullptr, nullptr, {}},
        {"TimeTrialLevel0", nullptr, {"TimeTrial0"}},
        {"DriftExtremeLevel3", nullptr, {"DriftExtreme3"}},
        {nullptr, "Events/EventStarters/0/SpeedCamera/9.json", {"SpeedCamera9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelKey ? c.levelKey : c.removedTemplate ? c.removedTemplate : "fresh save");
        TearDown();
        SetUp();
        SavedGame();
        if (c.levelKey) store->SetInt(c.levelKey, 3);
        if (c.removedTemplate) {
            // The copy has to come before the removal, so that the real data stays untouched, and
            // before Open, so that the scene is built from the directory with the gap.
            UseDataCopy();
            std::filesystem::remove(dataCopy / "Resources" / c.removedTemplate);
        }
        Open();
        std::set<std::string> expected;
        // The expected names are made from the game's own slot table as kind plus index, for
        // example TimeTrial0, and the missing ones are then struck out.
        for (const auto& slot : GamePlayManager::EventKinds())
            for (int i = 0; i < slot.count; ++i) expected.insert(slot.kind + std::to_string(i));
        for (const auto& m : c.missing) expected.erase(m);
        EXPECT_EQ(ChildNames(Obj("/EventsParent")), expected);
        // An empty slot is a normal state and must not be logged as an error.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    }
}

// The limits belong to the larger count: a tank of exactly 150 shows two gauges and one of exactly
// 250 shows three.
TEST_F(FreeroamFixture, NitroGaugesShownByTankSize) {
    EXPECT_EQ(MenuController::NitroGaugeCount(100), 1);
    EXPECT_EQ(MenuController::NitroGaugeCount(149.99f), 1);
    EXPECT_EQ(MenuController::NitroGaugeCount(150), 2);
    EXPECT_EQ(MenuController::NitroGaugeCount(249.99f), 2);
    EXPECT_EQ(MenuController::NitroGaugeCount(250), 3);

    // Through the scene: the nitro level sets the tank (100, 200, 300), the tank the gauges.
    struct Case {
        int nitroLevel;
        bool nitroShown;
        bool two, three;
    };
    for (const Case& c : std::vector<Case>{
             {0, false, false, false}, {3, true, false, false}, {8, true, true, false}, {15, true, true, true}}) {
        SCOPED_TRACE("nitro level " + std::to_string(c.nitroLevel));
        TearDown();
        SetUp();
        SavedGame();
        // Has to be written after SavedGame and before Open, since the tank and its gauges are set
        // up as the scene starts.
        store->SetInt("090CurrentNitroLevel", c.nitroLevel);
        MenuController& mc = Open();
        EXPECT_EQ(mc.nosParent->ActiveSelf(), c.nitroShown);
        // A gauge shows whole or not at all: its frame goes with its fill.
        auto whole = [&](const std::string& name) {
            eng::Object& gauge = *mc.nosParent->FindChild("NosTank" + name);
            const bool frame = gauge.ActiveSelf() && gauge.FindChild("Back")->ActiveSelf();
            EXPECT_EQ(frame, gauge.ActiveSelf() && gauge.FindChild("Fill")->ActiveSelf()) << name << ": a bare frame";
            return frame;
        };
        EXPECT_TRUE(whole("One"));
        EXPECT_EQ(whole("Two"), c.two);
        EXPECT_EQ(whole("Three"), c.three);
        // The gauges fill from the tank: full at the start.
        Frames(2);
        // The tank in hundreds, one for each gauge. With 200 in the tank n is 2: gauge One is
        // clamped to 1 and gauge Three gets 2 - 2 = 0. With 300 gauge Three gets 1 and is full
        // too.
        const float n = mc.vehicleController->NoS / 100.0f;
        EXPECT_FLOAT_EQ(mc.nosTankRateOne->fillAmount, std::clamp(n, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(mc.nosTankRateThree->fillAmount, std::clamp(n - 2, 0.0f, 1.0f));
    }
}

TEST_F(FreeroamFixture, MessageFadesByLengthAndSlowerAtEventLevelZero) {
    SavedGame();
    MenuController& mc = Open();
    struct Case {
        std::string text;
        int eventLevel;
        float seconds;
    };
    // Above level 0 the expected seconds agree with the number of characters divided by five,
    // remainder dropped: 9 gives 1, 10 gives 2 and 2 gives 0. Counting bytes would take the
    // Chinese message for 30 characters and its fade would last far too long.
    for (const Case& c : std::vector<Case>{{"NINE CHAR", 1, 1},
                                           {"NINE CHAR", 0, 4},
                                           {"TEN CHARS!", 3, 2},
                                           {"HI", 5, 0},
                                           // Ten characters of three bytes each time as ten.
                                           {"十个汉字组成的消息啊", 3, 2}}) {
        SCOPED_TRACE(c.text + " at level " + std::to_string(c.eventLevel));
        mc.eventLevel = c.eventLevel;
        // Closes the banner of the case before, so that an active banner and a playing fade can
        // only come from the call that follows.
        mc.DisableMessage();
        mc.OpenMessage(c.text);
        EXPECT_EQ(mc.messageLabel->text, c.text);
        EXPECT_TRUE(mc.messageParent->ActiveSelf());
        auto* fade = mc.messageLabel->GetObject().GetComponent<eng::TweenAlpha>();
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->duration, c.seconds);
        EXPECT_TRUE(fade->playing);
    }
    // The fade's end hides the banner.
    mc.eventLevel = 1;
    mc.OpenMessage("NINE CHAR");
    // Nine characters at level 1 fade for one second, so 1.3 seconds is past the end.
    Seconds(1.3f);
    EXPECT_FALSE(mc.messageParent->ActiveSelf());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(FreeroamFixture, TimerShowsTimeLeftAndFailsOnceAtZero) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The format is minutes, seconds and hundredths, rounded to the nearest hundredth with the
    // carry passed on: 59.999 becomes 01:00:00 and not 00:60:00. Minutes do not roll over into
    // hours, so 3600 seconds read 60:00:00.
    for (const Case& c : std::vector<Case>{{65.5f, "01:05:50"},
                                           {0, "00:00:00"},
                                           {9.054f, "00:09:05"},
                                           {125.456f, "02:05:46"},
                                           {59.999f, "01:00:00"},
                                           {3600, "60:00:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimerObject::Format(c.seconds), c.text);
    }

    SavedGame();
    MenuController& mc = Open();
    eng::Object* holder = world->CreateObject("Timer");
    auto* label = holder->AddComponent<eng::Label>();
    mc.currentTimerLabel = label;
    auto* timer = holder->AddComponent<TimerObject>();
    timer->mc = &mc;
    // Less than the single step of 0.02 below, so the timer passes zero inside one step. The label
    // must then read zero, not a negative time, and the holder must switch itself off.
    timer->time = 0.004f;
    // A marker text, so that the zeros read afterwards must have been written by the timer.
    label->SetText("running");
    world->Step(0.02f);
    EXPECT_EQ(label->text, "00:00:00");
    EXPECT_FALSE(holder->ActiveSelf());
    // Inactive, it says nothing more.
    label->SetText("after");
    Frames(5);
    EXPECT_EQ(label->text, "after");

    // A running timer counts down on scaled time and shows what is left.
    holder->SetActive(true);
    // Half a second more than the value to be read, which the next line uses up. The label is
    // compared only as far as the seconds, because the hundredths depend on how the frames add up.
    timer->time = 65.5f + 0.5f;
    Seconds(0.5f);
    EXPECT_NEAR(timer->time, 65.5f, 0.02f);
    EXPECT_EQ(label->text.substr(0, 5), "01:05");
    eng::Time::SetTimeScale(0);
    // Frames still run at time scale 0 but pass no scaled time, so the value must stay exactly
    // equal.
    const float held = timer->time;
    Frames(10);
    EXPECT_EQ(timer->time, held);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// A save writes the value at the start plus the distance of this drive. The drift total is 1.5 +
// 0.1 = 1.6 after both saves; adding to what is already stored would give 1.7 the second time, and
// the distance would grow with every pause.
TEST_F(FreeroamFixture, SavingTwiceWritesTheSameTotalsFromTheStartValues) {
    SavedGame();
    store->SetFloat("DriveKM", 12.0f);
    store->SetFloat("090TotalDrive", 3.0f);
    store->SetFloat("090TotalDrift", 1.5f);
    store->SetFloat("090TotalJump", 0.25f);
    MenuController& mc = Open();
    // Drive straight on for a while: the sampler adds once a second.
    eng::VehicleController& vc = *mc.vehicleController;
    const eng::Vec3 start = TheManager::rig.carObject->Position();
    // Six seconds of full throttle. The input is written again before each frame so that the pedal
    // stays down throughout.
    for (int i = 0; i < 6 * 60; ++i) {
        vc.gasInput = 1;
        Frames(1);
    }
    // The sampler's last reading can be almost a second old, so the remainder is added before the
    // comparison.
    mc.UpdateDriveKM();
    const float driven = eng::Distance(start, TheManager::rig.carObject->Position()) / 1000.0f;
    // At least 20 metres, so that the comparison below is not one of two values near zero.
    ASSERT_GT(driven, 0.02f);
    // Straight, so the sum of the sampled segments is the distance from the start.
    EXPECT_NEAR(mc.driveKM, driven, 0.002f);
    // Drift and jump distances are set by hand, which gives the saved totals known values.
    mc.driftKM = 0.1f;
    mc.jumpKM = 0.05f;
    for (int pause = 0; pause < 2; ++pause) {
        SCOPED_TRACE(pause);
        mc.SaveCurrentValues();
        EXPECT_FLOAT_EQ(store->GetFloat("DriveKM"), 12.0f + mc.driveKM);
        EXPECT_FLOAT_EQ(store->GetFloat("090TotalDrive"), 3.0f + mc.driveKM);
        EXPECT_FLOAT_EQ(store->GetFloat("090TotalDrift"), 1.6f);
        EXPECT_FLOAT_EQ(store->GetFloat("090TotalJump"), 0.3f);
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(FreeroamFixture, SteeringModeChoosesItsSetAndMovesTheNitroPivot) {
    struct Case {
        int type;
        eng::Vec3 pivot;
        bool arrows, wheel, tilt;
    };
    // Type 0 shows the arrows, 1 the wheel and 2 the tilt controls, with the other two sets
    // hidden. The nitro pivot moves only up or down: 40 up for the wheel, 100 down for tilt.
    for (const Case& c : std::vector<Case>{{0, {0, 0, 0}, true, false, false},
                                           {1, {0, 40, 0}, false, true, false},
                                           {2, {0, -100, 0}, false, false, true}}) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        SavedGame();
        store->SetInt("CurrentControllerType", c.type);
        MenuController& mc = Open();
        const eng::Vec3 p = mc.nosPivot->LocalPosition();
        EXPECT_FLOAT_EQ(p.x, c.pivot.x);
        EXPECT_FLOAT_EQ(p.y, c.pivot.y);
        EXPECT_EQ(mc.arrowsControllerParent->ActiveSelf(), c.arrows);
        EXPECT_EQ(mc.steeringControllerParent->ActiveSelf(), c.wheel);
        EXPECT_EQ(mc.tiltControllerParent->ActiveSelf(), c.tilt);
        // The order has to match the type numbers, because the loop takes the index equal to the
        // type as the chosen button.
        const eng::Button* chosen[] = {mc.arrowsActivateButton.Get(), mc.steeringactivateButton.Get(),
                                       mc.tiltActivateButton.Get()};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(chosen[i]->defaultColor, i == c.type ? mc.controllerActivatedColor : mc.controllerDefaultColor);
    }
}

TEST_F(FreeroamFixture, GraphicsLevelSetsFarClipShadowsAndTheCarsProjector) {
    struct Case {
        int level;
        float farClip;
        eng::ShadowKind shadows;
    };
    // Shadows are off only at level 0. Levels 1 and 2 both use soft ones and differ here in the
    // far clip alone, 350 against 400.
    for (const Case& c : std::vector<Case>{
             {0, 250, eng::ShadowKind::None}, {1, 350, eng::ShadowKind::Soft}, {2, 400, eng::ShadowKind::Soft}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        SavedGame();
        store->SetInt("CurrentGraphicsLevel", c.level);
        MenuController& mc = Open();
        EXPECT_FLOAT_EQ(TheManager::rig.mainGamePlayCam->farClip, c.farClip);
        // The far clip is held twice, on the camera and as the controller's default, and the two
        // must agree.
        EXPECT_FLOAT_EQ(mc.defaultCameraFar, c.farClip);
        EXPECT_EQ(Gpm().directionalLight->shadows, c.shadows);
    }
}

TEST_F(FreeroamFixture, StartUpFreezesTheFirstFrameThenPlaysWithTheCarStill) {
    SavedGame();
    // Has to follow SavedGame, which writes KM. The factor for miles must then reach both the
    // controller and the vehicle.
    store->SetString("DistanceUnit", "Mile");
    MenuController& mc = Open();
    // Open has run exactly one frame by now, so this is the frozen picture; it must be gone 0.2
    // seconds later.
    EXPECT_TRUE(mc.renderTexturePanel->ActiveSelf());
    EXPECT_EQ(mc.pausedCount, 2);
    EXPECT_TRUE(mc.scoring->scorePopupDisabled);
    EXPECT_FLOAT_EQ(mc.mileMultiplier, 0.621371f);
    EXPECT_FLOAT_EQ(mc.vehicleController->mileMultiplier, 0.621371f);
    EXPECT_EQ(TheManager::rig.menuController.Get(), &mc);
    EXPECT_EQ(mc.gpm.Get(), &Gpm());
    Seconds(0.2f);
    EXPECT_FALSE(mc.renderTexturePanel->ActiveSelf());
    Seconds(1.0f);
    EXPECT_EQ(mc.gearLabel->text, "1");
    EXPECT_EQ(mc.speedLabel->text, "0");
    EXPECT_EQ(TheManager::player.currentScene, "Gameplay");
    // The car stands where the scene starts it.
    const eng::Vec3 at = TheManager::rig.carObject->Position();
    const eng::Vec3 start = Obj("/CarStartPositionMain").Position();
    // Only x and z are compared, so the car's height is left open.
    EXPECT_NEAR(at.x, start.x, 0.05f);
    EXPECT_NEAR(at.z, start.z, 0.05f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(FreeroamFixture, DayAndNightSetsSwitchOncePerChangeOfTheSky) {
    SavedGame();
    // Set before Open, so that the scene starts in its day set.
    TheManager::player.theGameHour = 12;
    Open();
    GamePlayManager& g = Gpm();
    eng::Material& building = *g.mainBuildingMaterial;
    // The loops over the night objects would pass on an empty list without checking anything.
    ASSERT_FALSE(g.nightObjects.empty());
    EXPECT_EQ(building.GetTexture("_MainTex"), g.mainBuildingAtlasDay);
    EXPECT_EQ(building.shader, eng::ShaderKind::Standard);
    for (auto& o : g.nightObjects) EXPECT_FALSE(o->ActiveSelf());
    EXPECT_FLOAT_EQ(g.directinalLightLensFlare->brightness, 0.5f);

    g.sky->SetHour(22);
    // The new hour takes effect in the next frame, which compares the sky with the set now in use.
    Frames(1);
    EXPECT_TRUE(g.nightTime);
    EXPECT_EQ(building.GetTexture("_MainTex"), g.mainBuildingAtlasNight);
    // If both textures were missing, the comparison above would still hold; this rules that out.
    EXPECT_NE(g.mainBuildingAtlasNight, nullptr);
    EXPECT_EQ(building.shader, eng::ShaderKind::Emissive);
    EXPECT_FLOAT_EQ(g.directinalLightLensFlare->brightness, 0.2f);
    for (auto& o : g.nightObjects) EXPECT_TRUE(o->ActiveSelf());
    // Applied once: a light switched off by hand stays off while it stays night.
    g.nightObjects.front()->SetActive(false);
    // Switching all the lights again in each night frame would bring this one back on.
    Frames(3);
    EXPECT_FALSE(g.nightObjects.front()->ActiveSelf());
    // A night object gone from the scene is skipped.
    world->Destroy(g.nightObjects.back().Get());
    Frames(1);
    // The return to day walks the list of night objects again, now with one of them destroyed.
    g.sky->SetHour(9);
    Frames(1);
    EXPECT_FALSE(g.nightTime);
    EXPECT_EQ(building.GetTexture("_MainTex"), g.mainBuildingAtlasDay);
    EXPECT_EQ(TheManager::player.theGameHour, g.sky->hour);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The hour goes both ways. A value written to the shared player state moves the sky, and
// afterwards that state follows the sky's running clock.
TEST_F(FreeroamFixture, AnHourSetDuringTheDriveHoldsAndCarriesIntoTheNextLoad) {
    SavedGame();
    TheManager::player.theGameHour = 12;
    Open();
    Frames(2);
    TheManager::player.theGameHour = 22;
    Frames(2);
    EXPECT_NEAR(Gpm().sky->hour, 22, 0.01f);  // the sky's clock runs on
    EXPECT_TRUE(Gpm().nightTime);
    EXPECT_FLOAT_EQ(TheManager::player.theGameHour, Gpm().sky->hour);
    // The same world again, from inside itself.
    Open();
    // The second Open came without a reset, so the shared hour was kept and the scene starts at
    // 22, not at the 12 of the first load.
    EXPECT_NEAR(Gpm().sky->hour, 22, 0.01f);
    EXPECT_TRUE(Gpm().nightTime);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(FreeroamFixture, AFreshSaveOpensTheGarageInstead) {
    // Loaded without SavedGame, so there is no current car, and without Open, which would run a
    // frame before the controller can be looked at.
    ASSERT_TRUE(world->LoadSceneNow("Freeroam"));
    auto* mc = world->FindComponent<MenuController>(true);
    ASSERT_NE(mc, nullptr);
    // The controller is already off before the first frame, so none of its main loop runs on a car
    // that is not there.
    EXPECT_FALSE(mc->GetObject().ActiveSelf());
    Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), "MainGarage");
    // The absence of a car is written to the log, but not as an error, because a fresh save is a
    // normal start.
    EXPECT_TRUE(log.Contains("no current car"));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}
