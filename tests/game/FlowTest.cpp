/*
 * Checks the state that menu scenes hand on to one another: the language and the labels that
 * follow it, the time scale, the shared reward cool-down and the stored count of permission
 * denials. A test builds its objects from inline JSON, lets the world adopt them, then drives the
 * components by direct calls or messages and reads the labels, TheManager::flow and Prefs. Much of
 * that state is global and outlives a world, so the fixture resets it before and after a test and
 * gives the world a memory store for saved values.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneReader.h"
#include "engine/host/PermissionService.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/MenuPause.h"
#include "game/flow/SceneFlow.h"
#include "game/host/RewardedAdTimer.h"
#include "game/host/StoragePermission.h"

using namespace eng;

namespace {

class FlowTest : public ::testing::Test {
   protected:
    // The reset comes first, so that leftovers of an earlier test are gone before the world gets
    // its store.
    void SetUp() override {
        ResetGameStateForTests();
        world.SetStore(store.get());
    }
    // Time is global as well: a test that stopped while paused would hand a scale of 0 to the next
    // one.
    void TearDown() override {
        ResetGameStateForTests();
        Time::SetTimeScale(1);
    }
    // By the time this returns the components have been enabled, so tests can read label texts
    // straight away. A failed ASSERT_EQ leaves only this helper: nothing is adopted, and the
    // calling test carries on.
    void Load(const std::string& json) {
        std::string error;
        auto trees = ReadObjectsFromText(world, json, "test.json", &error);
        ASSERT_EQ(error, "");
        world.AdoptAll(std::move(trees));
    }
    // Declared before the world so that it is destroyed after it; the world is given only a raw
    // pointer.
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenMemory();
    World world;
};

TEST_F(FlowTest, FirstLanguageManagerWinsAndTextsFollowIt) {
    // Enabled before any manager: the language value at that moment (Chinese).
    Load(R"([{"name": "Early", "components": [{"type": "Label"},
             {"type": "LanguageUILabelComponent", "ChineseText": "车库", "EnglishText": "GARAGE"}]}])");
    EXPECT_EQ(world.Find("Early")->GetComponent<Label>()->text, "车库");

    Load(R"([{"name": "Lang", "components": [{"type": "LanguageManager", "initLanguage": 1}]}])");
    EXPECT_EQ(TheManager::flow.language, Language::English);
    // A 0 here means Chinese, so a second manager that still applied its own value would show up
    // in the language check below.
    Load(R"([{"name": "Lang2", "components": [{"type": "LanguageManager", "initLanguage": 0}]}])");
    // The step gives the second manager's destruction time to take effect before Find looks for
    // it.
    world.Step(1 / 60.f);
    EXPECT_EQ(world.Find("Lang2"), nullptr);  // the second one destroyed itself
    EXPECT_NE(world.Find("Lang"), nullptr);
    EXPECT_EQ(TheManager::flow.language, Language::English);

    // In this raw string the JSON holds an escaped backslash, so the component receives a
    // backslash and the letter n, not a line break. That pair and the asterisk both have to come
    // out as line breaks, which makes three lines.
    Load(R"([{"name": "Two", "components": [{"type": "Label"},
             {"type": "LanguageTextComponent", "ChineseText": "a*b", "EnglishText": "FREE\\nROAM*NOW"}]}])");
    EXPECT_EQ(world.Find("Two")->GetComponent<Label>()->text, "FREE\nROAM\nNOW");
    // This does not flip the language: English was set already, and after the call the label that
    // was enabled in Chinese reads GARAGE.
    LanguageManager::ChangLanguge();
    EXPECT_EQ(world.Find("Early")->GetComponent<Label>()->text, "GARAGE");
}

TEST_F(FlowTest, LaunchLanguageOutranksTheScene) {
    // Has to be set before Load, because the manager settles the language while it is being
    // loaded.
    LanguageManager::SetLaunchLanguage("zh");
    Load(R"([{"name": "Lang", "components": [{"type": "LanguageManager", "initLanguage": 1}]}])");
    EXPECT_TRUE(LanguageManager::IsChinese());
}

TEST_F(FlowTest, TheLanguageIsTheCommandLinesElseTheSavedChoiceElseTheScenes) {
    struct Case {
        const char* launch;
        const char* saved;  // "" : never chosen
        int scene;          // initLanguage: 0 Chinese, 1 English
        Language expected;
    };
    // The sixth row sets all the sources against each other: launch zh beats both saved en and the
    // scene's 1, giving Chinese. In the last row the saved value is no known language, so it is
    // passed over and the scene's 1 gives English.
    const Case cases[] = {{"", "", 1, Language::English},       {"", "", 0, Language::Chinese},
                          {"", "zh", 1, Language::Chinese},     {"", "en", 0, Language::English},
                          {"en", "zh", 0, Language::English},   {"zh", "en", 1, Language::Chinese},
                          {"", "garbage", 1, Language::English}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "launch \"" << c.launch << "\", saved \"" << c.saved << "\", scene "
                                        << c.scene);
        // State, store and world are all new for a row, so neither a saved choice nor a surviving
        // first manager from the row before can decide this one.
        ResetGameStateForTests();
        auto fresh = SettingsStore::OpenMemory();
        World w;
        w.SetStore(fresh.get());
        // Prefs names no store, so the store has to be bound first. The saved choice and the
        // launch language must both be in place before the manager is adopted.
        if (*c.saved) Prefs::SetString("Language", c.saved);
        LanguageManager::SetLaunchLanguage(c.launch);
        std::string error;
        // Read straight into w, since Load would fill the fixture's own world.
        auto trees =
            ReadObjectsFromText(w,
                                R"([{"name": "Lang", "components": [{"type": "LanguageManager", "initLanguage": )" +
                                    std::to_string(c.scene) + "}]}]",
                                "test.json", &error);
        ASSERT_EQ(error, "");
        w.AdoptAll(std::move(trees));
        EXPECT_EQ(TheManager::flow.language, c.expected);
    }
}

// The label is read right after the call with no step between, so ChooseLanguage itself has to
// rewrite the texts. It saves the same codes, zh and en, that the precedence test above feeds in.
TEST_F(FlowTest, ChoosingALanguageSavesItAndShowsEveryTextInItAtOnce) {
    Load(R"([{"name": "Lang", "components": [{"type": "LanguageManager", "initLanguage": 1}]},
             {"name": "Title", "components": [{"type": "Label"},
              {"type": "LanguageUILabelComponent", "ChineseText": "车库", "EnglishText": "GARAGE"}]}])");
    Label* title = world.Find("Title")->GetComponent<Label>();
    // Makes sure that the switch to Chinese below is a real change.
    ASSERT_EQ(title->text, "GARAGE");
    LanguageManager::ChooseLanguage(Language::Chinese);
    EXPECT_EQ(title->text, "车库");
    EXPECT_EQ(Prefs::GetString("Language"), "zh");
    LanguageManager::ChooseLanguage(Language::English);
    EXPECT_EQ(title->text, "GARAGE");
    EXPECT_EQ(Prefs::GetString("Language"), "en");
}

// The click does two things: it notes the wanted scene in the shared flow state and lifts the
// pause. With the scale left at 0 the new scene would arrive frozen.
TEST_F(FlowTest, OpeningASceneWhilePausedArrivesAtTimeScaleOne) {
    Load(R"([{"name": "Opener", "components": [{"type": "SceneOpenerButton", "sceneName": "MainGarage"}]}])");
    Time::SetTimeScale(0);
    world.Find("Opener")->SendMessage("OnClick");
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(TheManager::flow.sceneNameToLoad, "MainGarage");
}

// The toggle keeps its own state, paused and isOn, apart from the time scale. If a way out of the
// menu restored only the scale, the toggle would still be on and the next tap would switch it off
// instead of pausing.
TEST_F(FlowTest, LeavingThePauseMenuTurnsItsToggleOffSoTheNextTapPausesAgain) {
    for (const char* leave : {"Resume", "SceneLoad"}) {
        SCOPED_TRACE(leave);
        // The rounds use different names, MenuResume and MenuSceneLoad, because no step follows
        // Destroy and Find could otherwise meet the first round's menu.
        const std::string name = std::string("Menu") + leave;
        Load(R"([{"name": ")" + name + R"(", "components": [{"type": "MainMenu"}],
                  "children": [{"name": "Toggle", "components": [{"type": "MenuPause"}]}]}])");
        Object* menu = world.Find(name);
        MenuPause* pause = world.Find(name + "/Toggle")->GetComponent<MenuPause>();
        pause->Toggle();
        ASSERT_TRUE(pause->paused);
        EXPECT_EQ(Time::TimeScale(), 0);
        // The message goes to the menu's object while the toggle sits on a child, so the menu has
        // to reach down to it.
        menu->SendMessage(leave);
        EXPECT_FALSE(pause->paused);
        EXPECT_FALSE(pause->isOn);
        EXPECT_EQ(Time::TimeScale(), 1);
        pause->Toggle();  // the next tap
        EXPECT_TRUE(pause->paused);
        // Switched back so that the round does not end paused.
        pause->Toggle();
        world.Destroy(menu);
    }
}

TEST_F(FlowTest, RewardCoolDownIsSharedAcrossTimersAndScenes) {
    // Sprite and button are paths back to the object itself, so one object carries the picture,
    // the button and the timer.
    const char* timer =
        R"([{"name": "Reward", "components": [{"type": "Widget"}, {"type": "Sprite"}, {"type": "Button"},
                           {"type": "RewardedAdTimer", "sprite": "@/Reward", "button": "@/Reward"}]}])";
    Load(timer);
    world.Step(1 / 60.f);
    auto* button = world.Find("Reward")->GetComponent<Button>();
    // The first timer of the game starts full and usable.
    EXPECT_EQ(TheManager::flow.rewardedTimerValue, 1);
    EXPECT_TRUE(RewardedAdTimer::Ready());
    EXPECT_TRUE(button->isEnabled);
    // A payout restarts it: 40 s later it is half full and the button is off.
    RewardedAdTimer::Restart();
    world.RunSeconds(40);
    EXPECT_NEAR(TheManager::flow.rewardedTimerValue, 0.5f, 0.01f);
    EXPECT_FALSE(button->isEnabled);
    EXPECT_NEAR(world.Find("Reward")->GetComponent<Sprite>()->fillAmount, 0.5f, 0.01f);
    // A timer in a later scene does not reset it.
    world.Destroy(world.Find("Reward"));
    // Lets the destruction finish before a second object of the same name is loaded.
    world.Step(1 / 60.f);
    Load(timer);
    world.Step(1 / 60.f);
    EXPECT_NEAR(TheManager::flow.rewardedTimerValue, 0.5f, 0.01f);
    // Two timers have been loaded but only one restart made, so the count of 2 follows the timers.
    EXPECT_EQ(TheManager::flow.rewardedTimerOpened, 2);
    // Exactly 0.9 pays nothing; just above does.
    TheManager::flow.rewardedTimerValue = 0.9f;
    EXPECT_FALSE(RewardedAdTimer::Ready());
    TheManager::flow.rewardedTimerValue = 0.9001f;
    EXPECT_TRUE(RewardedAdTimer::Ready());
}

TEST_F(FlowTest, EveryStoragePermissionDenialCounts) {
    TestPermissionService service;
    // Declared after the service, so the scope ends before the service it points to is destroyed.
    ScopedPermissionService scope(&service);
    // Denied, Thanks and Fader start inactive, so finding them active later shows that the
    // component opened them. Ask starts active and has to be closed by a denial.
    Load(R"([{"name": "Perm", "components": [{"type": "CheckPermission", "permissionRequiredPanel": "@/Perm/Required",
              "askPanel": "@/Perm/Ask", "deniedPanel": "@/Perm/Denied", "thankYouPanel": "@/Perm/Thanks",
              "restartFader": "@/Perm/Fader", "mainButtons": "@/Perm/Buttons", "topBar": "@/Perm/Top"}],
             "children": [{"name": "Required"}, {"name": "Ask"}, {"name": "Denied", "active": false},
                          {"name": "Thanks", "active": false}, {"name": "Fader", "active": false}, {"name": "Buttons"}, {"name": "Top"}]}])");
    auto* check = world.Find("Perm")->GetComponent<CheckPermission>();
    check->AskPermissionButton();
    service.AnswerAll(false);
    EXPECT_EQ(Prefs::GetInt("DeniedPermission"), 1);
    EXPECT_TRUE(world.Find("Perm")->FindChild("Denied")->ActiveSelf());
    EXPECT_FALSE(world.Find("Perm")->FindChild("Ask")->ActiveSelf());
    // Granted, but asked again it says no: a denial too.
    check->AskPermissionButton();
    // The reply says yes, but grantedNow does not hold the permission yet. The component has to
    // ask for the actual state instead of believing the reply, so the count goes from 1 to 2.
    service.AnswerAll(true);
    EXPECT_EQ(Prefs::GetInt("DeniedPermission"), 2);
    // Granted for real: the thank-you panel, then the restart fader.
    service.grantedNow.insert(CheckPermission::Permission);
    check->AskPermissionButton();
    service.AnswerAll(true);
    EXPECT_TRUE(world.Find("Perm")->FindChild("Thanks")->ActiveSelf());
    // The fader may come later than the thank-you panel, but it has to be up within 0.3 seconds.
    world.RunSeconds(0.3f);
    EXPECT_TRUE(world.Find("Perm")->FindChild("Fader")->ActiveSelf());
    EXPECT_EQ(Prefs::GetInt("DeniedPermission"), 2);
}

}  // namespace
