#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"

using namespace eng;

namespace {

// Stands in for the UI: records presses, releases and clicks by object path.
class FakeControls : public UITarget {
   public:
    std::vector<std::string> calls;
    std::vector<std::string> refusing;
    void PointerDown(int, Vec2) override {}
    void PointerMove(int, Vec2) override {}
    void PointerUp(int, Vec2) override {}
    bool Press(Object& o) override { return Take("press ", o); }
    bool Release(Object& o) override { return Take("release ", o); }
    bool Click(Object& o) override { return Take("click ", o); }

   private:
    bool Take(const char* what, Object& o) {
        for (auto& r : refusing)
            if (r == o.name) return false;
        calls.push_back(what + o.Path());
        return true;
    }
};

class KeyBindingsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        Input::Reset();
        Object* ui = world.CreateObject("UI");
        drive = world.CreateObject("Drive", ui);
        world.CreateObject("GasButton", drive);
        world.CreateObject("BrakeButton", drive);
        world.CreateObject("HandBrakeButton", drive);
        garage = world.CreateObject("Garage", ui);
        world.CreateObject("BackButton", garage);
        pause = world.CreateObject("Pause", ui);
        world.CreateObject("BackButton", pause);
        world.CreateObject("PauseButton", drive);
    }
    void TearDown() override { Input::Reset(); }
    void Load(const char* json) {
        LogCapture capture;
        ASSERT_TRUE(bindings.LoadText(json, "Bindings.json"));
        ASSERT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    }
    // Key changes, then one frame of the desktop loop.
    void Frame(std::initializer_list<std::pair<const char*, bool>> keys) {
        for (auto& [k, d] : keys) Input::SetKey(k, d);
        bindings.Update(world, ui);
        Input::EndFrame();
    }
    std::vector<std::string> Calls() {
        auto c = ui.calls;
        ui.calls.clear();
        return c;
    }
    using V = std::vector<std::string>;
    World world;
    Object *drive, *garage, *pause;
    FakeControls ui;
    KeyBindings bindings;
};

TEST_F(KeyBindingsTest, HoldPressesWhileDownAndSharesAControl) {
    Load(R"({"bindings": [{"key": "up", "control": "GasButton"}, {"key": "w", "control": "GasButton"},
                          {"key": "space", "control": "/UI/Drive/HandBrakeButton"}]})");
    Frame({{"up", true}});
    EXPECT_EQ(Calls(), V{"press /UI/Drive/GasButton"});
    Frame({});
    EXPECT_EQ(Calls(), V{});
    // A second key on the held pedal does not press it again, and it stays down until both are up.
    Frame({{"w", true}});
    Frame({{"up", false}});
    EXPECT_EQ(Calls(), V{});
    Frame({{"w", false}});
    EXPECT_EQ(Calls(), V{"release /UI/Drive/GasButton"});
    // A tap inside one frame still presses and releases; paths work as names do.
    Frame({{"space", true}, {"space", false}});
    EXPECT_EQ(Calls(), (V{"press /UI/Drive/HandBrakeButton", "release /UI/Drive/HandBrakeButton"}));
}

TEST_F(KeyBindingsTest, FirstActiveControlThatTakesTheKeyWins) {
    Load(R"({"bindings": [{"key": "escape", "control": "BackButton", "action": "click"},
                          {"key": "escape", "control": "PauseButton", "action": "click"},
                          {"key": "down", "control": "BrakeButton"}]})");
    // Driving: no back button is showing, so escape pauses.
    garage->SetActive(false);
    pause->SetActive(false);
    Frame({{"escape", true}});
    Frame({{"escape", false}});
    EXPECT_EQ(Calls(), V{"click /UI/Drive/PauseButton"});
    // The pause menu's back button comes first; the pause button is not clicked as well.
    pause->SetActive(true);
    Frame({{"escape", true}});
    EXPECT_EQ(Calls(), V{"click /UI/Pause/BackButton"});
    Frame({{"escape", false}});
    // A namesake that refuses (a disabled button) passes the key to the next one.
    garage->SetActive(true);
    ui.refusing = {"BackButton"};
    Frame({{"escape", true}});
    EXPECT_EQ(Calls(), V{"click /UI/Drive/PauseButton"});
    Frame({{"escape", false}});
    ui.refusing.clear();
    // Hidden controls are not pressed, and a pressed one hidden meanwhile is still let go.
    drive->SetActive(false);
    Frame({{"down", true}});
    EXPECT_EQ(Calls(), V{});
    Frame({{"down", false}});
    drive->SetActive(true);
    Frame({{"down", true}});
    drive->SetActive(false);
    Frame({{"down", false}});
    EXPECT_EQ(Calls(), (V{"press /UI/Drive/BrakeButton", "release /UI/Drive/BrakeButton"}));
}

TEST_F(KeyBindingsTest, DestroyedControlsAreForgotten) {
    Load(R"({"bindings": [{"key": "up", "control": "GasButton"}]})");
    Frame({{"up", true}});
    world.Destroy(drive);
    world.Step(0);
    Frame({{"up", false}});
    EXPECT_EQ(Calls(), V{"press /UI/Drive/GasButton"});
    Frame({{"up", true}});
    Frame({{"up", false}});
    EXPECT_EQ(Calls(), V{});
}

TEST_F(KeyBindingsTest, BrokenTablesAreReportedAndTheGameGoesOn) {
    {
        LogCapture capture;
        EXPECT_FALSE(bindings.LoadText("{\"bindings\": [\n  {\"key\": \"up\", }\n]}", "Input/Bindings.json"));
        EXPECT_TRUE(bindings.Bindings().empty());
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_NE(capture.Errors()[0].find("Input/Bindings.json: line 2"), std::string::npos) << capture.Errors()[0];
    }
    {
        LogCapture capture;
        EXPECT_FALSE(bindings.LoadText("[1, 2]", "B.json"));
        EXPECT_TRUE(capture.Contains("\"bindings\" list"));
    }
    {
        // Bad entries are skipped by number; the good ones still work.
        LogCapture capture;
        EXPECT_FALSE(bindings.LoadText(R"({"bindings": [
            {"key": "up", "control": "GasButton"},
            {"key": "down"},
            {"key": "space", "control": "HandBrakeButton", "action": "toggle"},
            {"key": 5, "control": "GasButton"},
            {"key": "w", "control": "GasButton", "hold": true},
            "escape",
            {"key": "uo", "control": "GasButton"}]})",
                                       "B.json"));
        auto errors = capture.Errors();
        ASSERT_EQ(errors.size(), 5u);
        EXPECT_NE(errors[0].find("binding 1"), std::string::npos);
        EXPECT_NE(errors[0].find("needs a \"key\" and a \"control\""), std::string::npos);
        EXPECT_NE(errors[1].find("\"hold\" or \"click\""), std::string::npos);
        EXPECT_NE(errors[2].find("must be text"), std::string::npos);
        EXPECT_NE(errors[3].find("unknown field \"hold\""), std::string::npos);
        EXPECT_NE(errors[4].find("binding 5"), std::string::npos);
        EXPECT_TRUE(capture.Contains("no key or button is called \"uo\""));  // a warning: kept
        ASSERT_EQ(bindings.Bindings().size(), 2u);
        Frame({{"up", true}});
        EXPECT_EQ(Calls(), V{"press /UI/Drive/GasButton"});
    }
    {
        LogCapture capture;
        EXPECT_FALSE(bindings.Load("/nonexistent/Bindings.json"));
        EXPECT_TRUE(capture.Contains("/nonexistent/Bindings.json: cannot be read"));
        EXPECT_TRUE(bindings.Bindings().empty());
    }
}

TEST_F(KeyBindingsTest, TheShippedTableLoadsCleanly) {
    LogCapture capture;
    ASSERT_TRUE(bindings.Load(world.dataDirectory + "/Input/Bindings.json"));
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    // The free-roam keys the game is played with.
    for (const char* key : {"up", "down", "left", "right", "w", "a", "s", "d", "space", "left shift", "escape"}) {
        bool bound = false;
        for (auto& b : bindings.Bindings()) bound |= b.key == key;
        EXPECT_TRUE(bound) << key;
    }
    // Escape in the garage goes back, while driving it pauses.
    garage->SetActive(false);
    pause->SetActive(false);
    Frame({{"escape", true}});
    EXPECT_EQ(Calls(), V{"click /UI/Drive/PauseButton"});
}

}  // namespace
