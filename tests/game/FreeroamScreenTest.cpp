// What the free-roam screen shows on the real scene: panels that must not cover one another and
// texts that must stay on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChallengeFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"

namespace {

// Throws when there is no widget, so a wrong object ends the test with its name instead of passing
// as no overlap.
eng::UIRect RectOf(eng::Object& o) {
    auto* w = o.GetComponent<eng::Widget>();
    if (!w) throw std::runtime_error("no widget on " + o.name);
    return w->ScreenRect();
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one from x 0
// to 10 and one starting at x 10 are clear of each other.
bool Overlap(const eng::UIRect& a, const eng::UIRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Adds nothing to Challenges; the separate name gives these tests a suite of their own.
class FreeroamScreen : public Challenges {};

TEST_F(FreeroamScreen, TheScorePopupStandsClearOfEveryChallengesDashboard) {
    struct Case {
        const char* marker;
        // A function instead of an object, because each case opens a new scene and its dashboard
        // exists only after that.
        eng::Ref<eng::Object> (*dashboard)(MenuController&);
    };
    for (const Case& c :
         {Case{"TimeTrial0", [](MenuController& m) { return m.checkpointCourses->timeTrialDashboardParent; }},
          Case{"Parkour0", [](MenuController& m) { return m.checkpointCourses->parkourDashboardParent; }},
          Case{"StreetShow0", [](MenuController& m) { return m.pointsCourses->streetShowDashboardParent; }},
          Case{"DriftExtreme0", [](MenuController& m) { return m.pointsCourses->driftExtremeDashboardParent; }}}) {
        SCOPED_TRACE(c.marker);
        // The test framework calls SetUp once per test, so the loop renews the world by hand to
        // keep one challenge from affecting the next.
        TearDown();
        SetUp();
        Open();
        eng::Object& popup = *mc->scorePopupParent;
        // A copy taken before the challenge begins, since the popup may stand elsewhere while a
        // dashboard is up.
        const eng::Vec2 home = popup.GetComponent<eng::Widget>()->position;
        store->SetInt("Cash", 100000);
        Accept(c.marker);
        RunToGo();
        eng::Object& dashboard = *c.dashboard(*mc);
        ASSERT_TRUE(dashboard.ActiveInHierarchy());
        // The score is shown by setting the amount and calling the scoring directly, so no stunt
        // has to be driven.
        mc->scoreToShow = 10;
        mc->scoring->StartedScore();
        Frames(20);  // the pop-in scale settles
        ASSERT_TRUE(popup.ActiveInHierarchy());
        EXPECT_FALSE(Overlap(RectOf(*popup.FindChild("Back")), RectOf(dashboard))) << "the popup covers the dashboard";
        // Back on the open road it stands where the scene put it.
        mc->challengeFlow->LeaveButton();
        // One and a half seconds for the challenge to close and its dashboard to go.
        Frames(90);
        ASSERT_FALSE(dashboard.ActiveInHierarchy());
        mc->scoreToShow = 10;
        mc->scoring->StartedScore();
        EXPECT_EQ(popup.GetComponent<eng::Widget>()->position.y, home.y);
    }
}

TEST_F(FreeroamScreen, AChallengesButtonsAndTheCashBonusStandClearOfItsDashboardAndOfEachOther) {
    struct Case {
        const char* marker;
        eng::Ref<eng::Object> (*dashboard)(MenuController&);
    };
    const Case cases[] = {
        {"TimeTrial0", [](MenuController& m) { return m.checkpointCourses->timeTrialDashboardParent; }},
        {"Parkour0", [](MenuController& m) { return m.checkpointCourses->parkourDashboardParent; }},
        {"StreetShow0", [](MenuController& m) { return m.pointsCourses->streetShowDashboardParent; }},
        {"DriftExtreme0", [](MenuController& m) { return m.pointsCourses->driftExtremeDashboardParent; }}};
    // The wide screen the game is laid out on and a narrow 4:3 one.
    for (eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{960, 720}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.marker << " at " << size.x << "x" << size.y);
            TearDown();
            SetUp();
            // Set before Open so that the scene is laid out at this size from the start.
            Ui().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
            Open();
            store->SetInt("Cash", 100000);
            Accept(c.marker);
            RunToGo();
            eng::Object& dashboard = *c.dashboard(*mc);
            ASSERT_TRUE(dashboard.ActiveInHierarchy());
            eng::Object& leave = *mc->challengeFlow->leaveEventButton;
            ASSERT_TRUE(leave.ActiveInHierarchy());
            EXPECT_FALSE(Overlap(RectOf(Obj("/UIRoot/GamePlay/Speedometer")), RectOf(dashboard)))
                << "the speedometer under the dashboard";
            // Walks whatever children the corner holds, so a button added there later is checked
            // as well.
            for (const auto& button : Obj("/UIRoot/GamePlay/Controls/CornerButtons").Children())
                EXPECT_FALSE(Overlap(RectOf(*button), RectOf(dashboard))) << button->name << " under the dashboard";
            // A cash zone crossed during the run.
            mc->scoring->cashBonusActive = true;
            // The flag stands in for driving into a cash zone; these frames let the pill appear.
            Frames(2);
            eng::Object& pill = *mc->scoring->bonusCashPivot->FindChild("Back");
            ASSERT_TRUE(pill.ActiveInHierarchy());
            EXPECT_FALSE(Overlap(RectOf(pill), RectOf(dashboard))) << "the cash bonus covers the dashboard";
            EXPECT_FALSE(Overlap(RectOf(pill), RectOf(leave))) << "the cash bonus covers LEAVE";
            EXPECT_FALSE(Overlap(RectOf(leave), RectOf(dashboard))) << "LEAVE covers the dashboard";
            // Leaving the zone, the pill rises as it fades: clear of the dashboard all the way.
            mc->scoring->CashBonusAreaExit();
            // The overlap is tested frame by frame because the pill could cross the dashboard
            // midway while its first and last positions are clear. The loop ends when the pill is
            // hidden, or after 70 frames.
            for (int f = 0; f < 70 && pill.ActiveInHierarchy(); ++f) {
                Frames(1);
                // Fatal on purpose: one bad frame ends the test instead of being reported again
                // for the rest of the rise.
                ASSERT_FALSE(Overlap(RectOf(pill), RectOf(dashboard))) << "the rising cash bonus covers the dashboard";
            }
            // The button may be absent in some challenges. The else branch keeps that from hiding
            // a fault in DriftExtreme0, where it has to be on offer. The marker is turned into a
            // std::string there so that texts are compared, not pointers.
            if (Shown(mc->scoring->doubleDriftButton)) {
                eng::Object& twice = *mc->scoring->doubleDriftButton;
                EXPECT_FALSE(Overlap(RectOf(twice), RectOf(leave))) << "2X DRIFT covers LEAVE";
                EXPECT_FALSE(Overlap(RectOf(twice), RectOf(dashboard))) << "2X DRIFT covers the dashboard";
                EXPECT_TRUE(Reachable(&twice));
                EXPECT_TRUE(Reachable(&leave));
            } else {
                EXPECT_NE(std::string(c.marker), "DriftExtreme0") << "drift extreme offers 2X DRIFT";
            }
        }
    }
}

TEST_F(FreeroamScreen, TheNitroGaugesCoverNoPanelOfTheDrive) {
    // Written before Open, because the gauges are shown or hidden at start-up.
    store->SetInt("090CurrentNitroLevel", 15);  // all three gauges
    store->SetInt("Cash", 100000);
    Open();
    std::vector<eng::Object*> gauges;
    for (const char* name : {"One", "Two", "Three"})
        gauges.push_back(mc->nosParent->FindChild(std::string("NosTank") + name + "/Back"));
    // The null test covers a child that was not found. A hidden gauge would make the checks below
    // meaningless, so all three must be up first.
    for (eng::Object* g : gauges) ASSERT_TRUE(g && g->ActiveInHierarchy());
    auto clear = [&](eng::Object& panel, const std::string& what) {
        for (eng::Object* g : gauges) EXPECT_FALSE(Overlap(RectOf(*g), RectOf(panel))) << "a nitro gauge over " << what;
    };
    // The start banner, the speedometer and the manual gear buttons.
    clear(Obj("/UIRoot/FreeModeStart"), "the FREE ROAM banner");
    // The speedometer panel is reached as the parent of the object that holds the speed label.
    clear(*mc->speedLabel->GetObject().Parent(), "the speedometer");
    mc->drivePause->ManualShiftingButton();
    Frames(1);
    for (const char* b : {"GearUpButton", "GearDownButton"}) clear(*mc->drivePause->manualGearParent->FindChild(b), b);
    // The challenge offer, and each challenge's dashboard in its run.
    mc->eventProperties = &Record("TimeTrial0");
    mc->challengeFlow->ActivateEventTriggerParent();
    Frames(20);
    clear(*mc->challengeFlow->firstParent, "the challenge offer");
    mc->challengeFlow->ActivateAcceptBetParent();
    mc->challengeFlow->StartEvent();
    RunToGo();
    clear(*mc->checkpointCourses->timeTrialDashboardParent, "the time trial's dashboard");
}

// A car backed into a marker counts down in first gear, not in reverse, and the gear reads so.
TEST_F(FreeroamScreen, TheCountdownReadsFirstGearAfterReversingIn) {
    // One marker of each kind: the time trial's dashboard belongs to checkpointCourses, the
    // drift's to pointsCourses.
    for (const char* marker : {"TimeTrial0", "DriftExtreme0"}) {
        SCOPED_TRACE(marker);
        TearDown();
        SetUp();
        Open();
        store->SetInt("Cash", 100000);
        eng::VehicleController& vc = *mc->vehicleController;
        // Reverse is given a second to engage, and the asserts after it make sure the car really
        // is in R. Otherwise reading first gear later would prove nothing.
        vc.ChangeGear(-1);
        Seconds(1);
        ASSERT_EQ(vc.direction, -1);
        ASSERT_EQ(mc->gearLabel->text, "R");
        Accept(marker);
        // Still before RunToGo, so the label has to be right during the countdown and not only
        // once the run starts.
        Seconds(3);  // into the countdown
        EXPECT_EQ(mc->gearLabel->text, "1");
        RunToGo();
        EXPECT_EQ(vc.direction, 1);
    }
}

// A drift that is still counting when the result screen closes must be dropped, after a win as
// well as after a failure. Otherwise its points would be taken as a record as soon as free driving
// resumes.
TEST_F(FreeroamScreen, WhatTheCarDoesBehindAResultScreenScoresNoRecord) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "failed");
        TearDown();
        SetUp();
        Open();
        store->SetInt("Cash", 100000);
        Accept("DriftExtreme0");
        RunToGo();
        if (won)
            mc->challengeFlow->FinishedEvent();
        else
            mc->challengeFlow->FailedEvent();
        Seconds(4);
        ASSERT_TRUE(Shown(mc->challengeFlow->finishedParent));
        // The handbrake slide to a stop behind the screen, as long as a record drift.
        mc->scoring->driftActivated = true;
        // The running drift is planted by hand. No best drift was stored in this test, so 800
        // points would make a record, and a 0 read back at the end shows that nothing was saved.
        mc->scoring->scoreType = ScoreKind::Drift;
        mc->scoreToShow = 800;
        // The way off the screen depends on the result: the continue button after a win, the leave
        // button after a failure.
        const auto& way = won ? mc->challengeFlow->eventFinishedContinueButton : mc->challengeFlow->leaveEventbutton;
        // Waits up to 900 frames, 15 seconds at the default step, and stops as soon as the button
        // can be reached.
        for (int i = 0; i < 15 * 60 && !Reachable(way); ++i) Frames(1);  // the win's payout counts up first
        Click(way);
        Seconds(3);
        EXPECT_FALSE(Shown(mc->challengeFlow->finishedParent));
        EXPECT_FALSE(Shown(mc->scoring->bestScoreParent)) << "a BEST DRIFT banner after the result screen";
        EXPECT_EQ(store->GetFloat("090BestDrift"), 0);
    }
}

TEST_F(FreeroamScreen, TheLockedMapNoticesStayInsideTheScreen) {
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        TearDown();
        SetUp();
        // Must stand between the two calls around it: SetUp resets the game state, and the
        // language is settled while the scene opens.
        TheManager::flow.launchLanguage = chinese ? "zh" : "en";
        Open();
        mc->pickups->LockedMapInfo("BUY A CAR");
        Frames(30);
        eng::Label& info = *mc->pickups->lockedMapInfo;
        // With position 0, rfind can match only at the very start, so this is a test of how the
        // text begins.
        EXPECT_EQ(info.text.rfind(chinese ? "你需要" : "  You need", 0), 0u) << info.text;
        ASSERT_TRUE(info.GetObject().ActiveInHierarchy());
        // The size is in bytes, and a Chinese character takes three, so 100 bytes can be little
        // more than 33 characters.
        ASSERT_GT(info.text.size(), 100u);
        // A text this long goes off both edges unless it breaks into lines inside its card.
        EXPECT_EQ(info.overflow, eng::TextOverflow::Wrap);
        const eng::UIRect r = info.ScreenRect();
        const eng::Vec2 screen = eng::UISystem::Ensure(*world).ScreenSize();
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, screen.x);
        // Room for the three lines the English needs.
        EXPECT_GE(r.height / (screen.y / 720.0f), 3 * info.fontSize * 1.15f);
        EXPECT_TRUE(Overlap(r, RectOf(*mc->pickups->lockedMapParent)));
    }
}

}  // namespace
