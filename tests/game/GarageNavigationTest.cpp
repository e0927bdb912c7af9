// Garage navigation on the real scene: the back step, titles, the message box and the drive road.
#include <gtest/gtest.h>

#include <functional>

#include "GarageFixture.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/Customization.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"
#include "game/garage/Wheels.h"

namespace {

// Drives the garage menus on the real scene. Each test starts from a garage that has run its first
// frames, moves between screens by clicks through the UI or by direct calls on the controller and
// its helpers, and lets world time run so that delayed steps finish. It then reads the menu enums,
// the active objects, the labels and the camera. The enums, the time scale and the language
// outlast a single step, so loops set the state they need at the top of each round.
class GarageNavigation : public GarageFixture {
   public:
    // Borrowed from the world that the base set-up makes. A ResetRun inside a test would destroy
    // that world and leave this pointer dangling until the garage is started again.
    MainGarageManager* mg = nullptr;
    void SetUp() override {
        // Must come first: it makes the empty save and the world that StartGarage loads the scene
        // into.
        GarageFixture::SetUp();
        mg = &StartGarage();
        // Past the music's start, which also closes a market left open.
        world->RunSeconds(0.2f);
    }
    // A click as the player makes it, through the UI.
    void Click(const eng::Ref<eng::Object>& button) {
        // This Click hides the base class's overloads, so raw object pointers convert to a Ref
        // here and a button is passed as its OwnerObject().
        PlayerClick(button.Get());
        world->RunFrames(1);
    }
    // The back button, pressed and given time to settle.
    void Back() {
        // Calls the controller instead of clicking the arrow, so it also works on screens where
        // the arrow is hidden.
        mg->BackButton();
        world->RunSeconds(1.2f);
    }
};

}  // namespace

// Only the enum is set to each sub-screen, without opening it, so this checks the back step's own
// rules and not the screens' opening.
TEST_F(GarageNavigation, CustomizationListsStepBackOneLevelAtATime) {
    // Each sub-screen and where one back press leaves it.
    struct Case {
        const char* from;
        const char* to;
    };
    // Paint, Vinyls and Metal lie one level deeper than the rest: Paint goes to PaintMain, then
    // Main, then the garage, while Leds goes straight to Main.
    for (Case c : {Case{"PaintMain", "Main"}, Case{"VinylsMain", "Main"}, Case{"MetalMain", "Main"},
                   Case{"Paint", "PaintMain"}, Case{"Vinyls", "VinylsMain"}, Case{"Metal", "MetalMain"},
                   Case{"Leds", "Main"}, Case{"WindowTint", "Main"}, Case{"TuningStance", "Main"}}) {
        mg->customization->OpenVisual();
        world->RunFrames(2);
        // An assert, because a name the enum doesn't know would leave the round testing some other
        // screen.
        ASSERT_TRUE(eng::EnumFromName(c.from, mg->currentCustomizationMenu));
        Back();
        EXPECT_EQ(eng::EnumName(mg->currentMenu), "Visual") << c.from;
        EXPECT_EQ(eng::EnumName(mg->currentCustomizationMenu), c.to) << c.from;
        EXPECT_TRUE(mg->visualParent->ActiveSelf()) << c.from;
        // From "Main" the next press leaves the customisation screen.
        ASSERT_TRUE(eng::EnumFromName("Main", mg->currentCustomizationMenu));
        // After the first press a row such as Paint stands at PaintMain. Forcing Main above lets
        // one more press finish every row.
        Back();
        EXPECT_EQ(eng::EnumName(mg->currentMenu), "Garage") << c.from;
        EXPECT_FALSE(mg->visualParent->ActiveSelf()) << c.from;
        EXPECT_TRUE(mg->selectCarParent->ActiveSelf()) << c.from;
        EXPECT_FALSE(mg->backButtonObject->ActiveSelf()) << c.from;
    }
    EXPECT_EQ(mg->mainTitleLabel->text, "GARAGE");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageNavigation, BackFromPaintListReachesTheGarageInTwoPresses) {
    mg->customization->OpenVisual();
    world->RunSeconds(0.5f);
    ASSERT_TRUE(eng::EnumFromName("PaintMain", mg->currentCustomizationMenu));
    // No time passes between the two presses: the menu enums must change inside the call, and the
    // first press must not block the second while the camera still moves.
    mg->BackButton();
    EXPECT_EQ(eng::EnumName(mg->currentCustomizationMenu), "Main");
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Visual");
    mg->BackButton();
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Garage");
    // The camera goes home: the centre to the showroom spot, the camera to its start distance.
    world->RunSeconds(1.5f);
    const eng::Vec3 centre = mg->cameraCenter->Position();
    EXPECT_NEAR(centre.x, -0.818f, 1e-3f);
    EXPECT_NEAR(centre.y, 1.25f, 1e-3f);
    EXPECT_NEAR(centre.z, 0.5f, 1e-3f);
    EXPECT_NEAR(mg->myCamera->LocalPosition().z, mg->cameraStartZ, 1e-3f);
    // The camera move turns it to y -140; the rotation to y -145 that follows takes over y.
    EXPECT_NEAR(mg->cameraCenter->EulerAngles().y, 360 - 145.0f, 0.05f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageNavigation, BackOverTheSettingsClosesOnlyTheSettingsAndShowsTheMenuItCovered) {
    // Opened from each menu, closed by the top-bar arrow or the panel's own cross: exactly the
    // menu that was shown comes back.
    struct Case {
        // Only labels the failure trace; open does the navigating.
        const char* from;
        // "arrow" picks the top-bar button, anything else the panel's cross.
        const char* close;
        // Runs after OpenFirstMenu, so the first menu's rows need an empty body only.
        std::function<void()> open;
        eng::Ref<eng::Object> MainGarageManager::*shown;
    } cases[] = {
        {"first menu", "arrow", [] {}, &MainGarageManager::firstMenuParent},
        {"first menu", "cross", [] {}, &MainGarageManager::firstMenuParent},
        {"showroom", "arrow", [&] { mg->showroom->OpenCars(); }, &MainGarageManager::carsMenuParent},
        {"showroom", "cross", [&] { mg->showroom->OpenCars(); }, &MainGarageManager::carsMenuParent},
        {"drive modes", "arrow", [&] { mg->DriveButton(); }, &MainGarageManager::driveParent},
        {"first menu after the drive modes", "arrow",
         [&] {
             // Visits the drive modes and leaves them again, so a menu remembered from earlier,
             // instead of the one now showing, would be caught.
             mg->DriveButton();
             world->RunSeconds(0.5f);
             mg->OpenFirstMenu();
         },
         &MainGarageManager::firstMenuParent},
    };
    // The rounds share one garage with no reset, so anything a close leaves behind carries into
    // the next round.
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ", closed by the " + c.close);
        mg->OpenFirstMenu();
        c.open();
        world->RunSeconds(1.2f);
        // Read before the panel opens and compared after it closes, so the row needs no fixed
        // expectation of its own.
        const bool dashboard = mg->performanceDashboardParent->ActiveSelf();
        Click(mg->showroom->settingsButton->OwnerObject());
        EXPECT_EQ(eng::EnumName(mg->currentAltMenu), "SettingsMenu");
        EXPECT_TRUE(mg->settingsParent->ActiveSelf());
        EXPECT_FALSE(mg->performanceDashboardParent->ActiveInHierarchy()) << "the stats show beside the panel";
        EXPECT_TRUE(mg->blurEffect->Enabled());
        world->RunFrames(3);  // the frame freezes under the panel
        EXPECT_FALSE(mg->mainCamera->Enabled());

        Click(std::string(c.close) == "arrow" ? mg->backButtonObject.Get()
                                              : world->Find("/UIRoot/Settings/Frame/CloseButton"));
        EXPECT_EQ(eng::EnumName(mg->currentAltMenu), "");
        EXPECT_FALSE(mg->settingsParent->ActiveSelf());
        EXPECT_EQ(mg->performanceDashboardParent->ActiveSelf(), dashboard);
        // Exactly one of the three may show. For a showroom row carsMenuParent must be active and
        // the other two not; testing the hierarchy also catches a menu left under a hidden parent.
        for (auto menu :
             {&MainGarageManager::firstMenuParent, &MainGarageManager::carsMenuParent, &MainGarageManager::driveParent})
            EXPECT_EQ((mg->*menu)->ActiveInHierarchy(), menu == c.shown) << (mg->*menu)->Path();
        EXPECT_TRUE(mg->topLeftButtonsParent->ActiveSelf());
        EXPECT_FALSE(mg->backButtonObject->ActiveSelf());
        EXPECT_TRUE(mg->mainCamera->Enabled());
        EXPECT_FALSE(mg->blurEffect->Enabled());
        EXPECT_FALSE(mg->renderedTextureObject->ActiveSelf());
        // An enabled camera that kept its target would go on drawing into the texture and not to
        // the screen.
        EXPECT_EQ(mg->mainCamera->targetTexture, nullptr);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageNavigation, BackFromUpgradeReturnsToTheGarage) {
    mg->upgrades->OpenUpgrade();
    world->RunSeconds(0.5f);
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Upgrade");
    EXPECT_FALSE(mg->cameraRotateButton->ActiveSelf());
    Back();
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Garage");
    EXPECT_FALSE(mg->upgradeParent->ActiveSelf());
    EXPECT_TRUE(mg->cameraRotateButton->ActiveSelf());
    EXPECT_TRUE(mg->performanceBarsParent->ActiveSelf());
    EXPECT_EQ(mg->mainTitleLabel->text, "GARAGE");
    // The parts screen shows the arrow: it leaves as DONE does.
    mg->wheels->OpenParts();
    world->RunSeconds(0.5f);
    EXPECT_TRUE(mg->backButtonObject->ActiveSelf());
    // Goes through the UI, unlike Back(), so the arrow itself has to work here.
    Click(mg->backButtonObject);
    world->RunSeconds(1.2f);
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Garage");
    EXPECT_FALSE(mg->partsParent->ActiveSelf());
    EXPECT_TRUE(mg->selectCarParent->ActiveSelf());
    EXPECT_FALSE(mg->backButtonObject->ActiveSelf());
    // Screens with ways back of their own are left as they are.
    for (const char* menu : {"Maps", "Drive", "LookCar"}) {
        // Sets the enum alone; the press must leave it unchanged.
        ASSERT_TRUE(eng::EnumFromName(menu, mg->currentMenu));
        Back();
        EXPECT_EQ(eng::EnumName(mg->currentMenu), menu);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageNavigation, TitleChangesAfterAQuarterSecondInTheRunLanguage) {
    struct Case {
        bool chinese;
        const char* asked;
        const char* shown;
    };
    // LOOK is expected unchanged in Chinese: a title without a translation shows as asked.
    for (Case c : {Case{false, "UPGRADE", "UPGRADE"}, Case{true, "UPGRADE", "升级"}, Case{true, "GARAGE", "车库"},
                   Case{true, "CUSTOMIZE", "定制"}, Case{true, "PARTS", "配件"}, Case{true, "LOOK", "LOOK"}}) {
        TheManager::flow.language = c.chinese ? Language::Chinese : Language::English;
        // A marker text, so a title left from the previous round can't pass for the new one.
        mg->mainTitleLabel->SetText("BEFORE");
        mg->ChangeTitle(c.asked);
        world->RunFrames(6);  // 0.1 s
        EXPECT_EQ(mg->mainTitleLabel->text, "BEFORE") << c.asked;
        // Real time: the title changes while the game is paused too.
        eng::Time::SetTimeScale(0);
        // With the 0.1 s above this makes 0.35 s since the request, past the quarter second.
        world->RunSeconds(0.25f);
        // The scale is static, so it goes back before the next round and before later tests.
        eng::Time::SetTimeScale(1);
        EXPECT_EQ(mg->mainTitleLabel->text, c.shown) << c.asked << (c.chinese ? " (zh)" : " (en)");
    }
}

TEST_F(GarageNavigation, MessageGrowsInAndFadesOut) {
    mg->CloseCareerCreatedParent();
    EXPECT_FALSE(mg->newCareerCreatedParent->ActiveSelf());
    EXPECT_TRUE(mg->messageParent->ActiveSelf());
    // rfind from position 0 equals 0 only when the text starts with this string, the two leading
    // spaces included.
    EXPECT_EQ(mg->messageLabel->text.rfind("  This is your test car", 0), 0u);
    // Read before any frame runs: the growth starts from 0.01, not from the full size.
    EXPECT_NEAR(mg->messagePivot->LocalScale().x, 0.01f, 1e-4f);
    world->RunSeconds(0.5f);
    EXPECT_NEAR(mg->messagePivot->LocalScale().x, 1.0f, 1e-3f);
    // OK fades it out; the end of the fade takes it away.
    mg->CloseMessage();
    world->RunSeconds(0.5f);
    EXPECT_FALSE(mg->messageParent->ActiveSelf());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageNavigation, DriveModesChooseTrafficAndLeaveThroughTheLoader) {
    Click(world->Find("/UIRoot/MainMenu/MainButtons/MainButtonsPivot/SelectCar/FirstMenu/DriveButton"));
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Drive");
    EXPECT_TRUE(mg->driveParent->ActiveSelf());
    EXPECT_FALSE(mg->firstMenuParent->ActiveSelf());
    EXPECT_EQ(store->GetString("CurrentCarID"), "090");
    world->RunSeconds(0.6f);

    // Whichever way the loader's load goes, it is the scene asked for.
    std::vector<std::string> asked;
    // Both handlers are set before the click so that no load is missed. They write to a local by
    // reference, so no scene may load once the test body has ended.
    world->AddSceneLoadedHandler([&](const std::string& name) { asked.push_back(name); });
    world->onSceneLoadFailed = [&](const std::string& name, const std::string&) { asked.push_back(name); };
    Click(world->Find(
        "/UIRoot/MainMenu/MainButtons/MainButtonsPivot/Drive/DriveModes/DriveModesPivot/TrafficModeButton"));
    EXPECT_TRUE(TheManager::player.trafficMode);
    EXPECT_TRUE(mg->fadeClose->ActiveSelf());
    world->RunSeconds(0.25f);
    // Brackets the delay: nothing is asked for after 0.25 s, and the request has come 0.1 s later.
    EXPECT_TRUE(asked.empty());
    world->RunSeconds(0.1f);
    EXPECT_EQ(TheManager::flow.sceneNameToLoad, "Freeroam");
    ASSERT_FALSE(asked.empty());
    // Two names are involved: the loader is the scene opened, and sceneNameToLoad tells it where
    // to go. Only the first entry is checked, as the loader may add its own.
    EXPECT_EQ(asked.front(), "SceneLoader");
}

TEST_F(GarageNavigation, LookModeHidesTheMenusAndComesBack) {
    // Taken before the move, so the return is measured against the scene's own placing.
    const eng::Vec3 home = mg->cameraAnimPivot->LocalPosition();
    mg->LookButton();
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "LookCar");
    EXPECT_TRUE(mg->lookMenuParent->ActiveSelf());
    world->RunSeconds(1.1f);
    EXPECT_NEAR(mg->cameraAnimPivot->LocalPosition().z, -4.5f, 1e-3f);
    // The buttons slide 300 down out of view and must come back to 0.
    EXPECT_NEAR(mg->mainButtonsPivot->LocalPosition().y, -300, 1e-2f);
    mg->LeaveLookButton();
    world->RunSeconds(1.1f);
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Garage");
    EXPECT_NEAR(mg->cameraAnimPivot->LocalPosition().z, home.z, 1e-3f);
    EXPECT_NEAR(mg->mainButtonsPivot->LocalPosition().y, 0, 1e-2f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GarageNavigation, MarketOpensOverTheFrozenGarageAndClosesBack) {
    Click(mg->showroom->openMarketButton->OwnerObject());
    ASSERT_TRUE(TheManager::rig.marketParent);
    EXPECT_TRUE(TheManager::rig.marketParent->ActiveSelf());
    // This stored flag is what keeps the bank hint away on later garage starts.
    EXPECT_EQ(store->GetInt("BankOpened"), 1);
    EXPECT_FALSE(mg->bankAdvisorParent->ActiveSelf());
    EXPECT_FALSE(mg->mainMenuParent->ActiveSelf());
    EXPECT_TRUE(mg->blurEffect->Enabled());
    world->RunSeconds(0.4f);
    EXPECT_FALSE(mg->mainCamera->Enabled());
    EXPECT_TRUE(mg->renderedTextureObject->ActiveSelf());

    // Cash bought meanwhile shows once the market closes.
    store->SetInt("Cash", 700);
    // The checks below run with no frame in between, so closing must restore the menu, camera and
    // label within this call.
    mg->showroom->CloseMarket();
    EXPECT_FALSE(TheManager::rig.marketParent->ActiveSelf());
    EXPECT_TRUE(mg->mainMenuParent->ActiveSelf());
    EXPECT_TRUE(mg->mainCamera->Enabled());
    EXPECT_FALSE(mg->blurEffect->Enabled());
    // The save began without cash, so 700 can only come from reading the store again on closing.
    EXPECT_EQ(mg->cashLabel->text, "700");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}
