#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {
class ClickCounter : public Component {
   public:
    int clicks = 0;
    void Bump() { ++clicks; }
};
}  // namespace

CARSHOP_COMPONENT(ClickCounter) { t.Method("Bump", &ClickCounter::Bump); }

namespace {
// A pedal of the kind the drive uses: no Button, just a handler of the press.
class HoldPedal : public Component {
   public:
    bool down = false;
    void OnPress(bool pressed) { down = pressed; }
};
}  // namespace

CARSHOP_COMPONENT(HoldPedal) { t.Method("OnPress", &HoldPedal::OnPress); }

namespace {

// Keys and the mouse reaching real widgets through the bridge, as the desktop player wires them.
class UIBridgeTest : public ::testing::Test {
   protected:
    void SetUp() override {
        Input::Reset();
        ui = &UISystem::Ensure(world);
        Object* rootObject = world.CreateObject("UI");
        rootObject->AddComponent<UIRoot>();
        drive = world.CreateObject("Drive", rootObject);
        gas = MakeButton("GasButton", drive, {-400, -200});
        pauseButton = MakeButton("PauseButton", drive, {500, 300});
        menu = world.CreateObject("PauseMenu", rootObject);
        menuPanel = menu->AddComponent<Panel>();
        auto* cover = menu->AddComponent<Widget>();  // the menu's backdrop takes every touch
        cover->size = {4000, 4000};
        back = MakeButton("BackButton", menu, {0, 0});
        menu->SetActive(false);
        counter = world.CreateObject("Counter")->AddComponent<ClickCounter>();
        for (Button* b : {pauseButton, back})
            b->onClick.push_back(Binding{Ref<Object>(counter->OwnerObject()), "ClickCounter.Bump"});
        input.SetUI(&bridge);
        input.SetWindowSize({1280, 720}, {1280, 720});
        LogCapture c;
        ASSERT_TRUE(input.bindings.LoadText(R"({"bindings": [
            {"key": "up", "control": "GasButton"},
            {"key": "escape", "control": "BackButton", "action": "click"},
            {"key": "escape", "control": "PauseButton", "action": "click"}]})",
                                            "test"));
    }
    void TearDown() override {
        EXPECT_EQ(capture.Errors(), std::vector<std::string>{});
        Input::Reset();
    }
    Button* MakeButton(const char* name, Object* parent, Vec2 at) {
        Object* o = world.CreateObject(name, parent);
        auto* w = o->AddComponent<Widget>();
        w->position = at;
        w->size = {120, 80};
        return o->AddComponent<Button>();
    }
    void Key(const char* k, bool down) {
        Input::SetKey(k, down);
        input.Update(world, 1 / 60.0f);
        world.Step(1 / 60.0f);
        Input::EndFrame();
        input.EndFrame();
    }
    void Send(const SDL_Event& e) { input.HandleEvent(&e); }

    LogCapture capture;
    World world;
    UISystem* ui;
    UIBridge<> bridge{UISystem::Ensure(world)};
    SdlInput input;
    Object *drive, *menu;
    Panel* menuPanel;
    Button *gas, *pauseButton, *back;
    ClickCounter* counter;
};

TEST_F(UIBridgeTest, KeysWorkTheControlsAFingerCouldReach) {
    Key("up", true);
    EXPECT_TRUE(gas->IsPressed());
    Key("up", false);
    EXPECT_FALSE(gas->IsPressed());

    Key("escape", true);
    Key("escape", false);
    EXPECT_EQ(counter->clicks, 1);  // driving: the only back button is in the closed menu, so it pauses

    // The open menu covers the pedal: the key does not reach it, and escape backs out.
    menu->SetActive(true);
    Key("up", true);
    EXPECT_FALSE(gas->IsPressed());
    Key("up", false);
    Key("escape", true);
    Key("escape", false);
    EXPECT_EQ(counter->clicks, 2);

    // Faded out, the menu neither covers nor answers; a disabled pedal is not pressed.
    menuPanel->alpha = 0;
    gas->SetIsEnabled(false);
    Key("up", true);
    EXPECT_FALSE(gas->IsPressed());
    Key("up", false);
    gas->SetIsEnabled(true);
    Key("up", true);
    EXPECT_TRUE(gas->IsPressed());
    Key("up", false);
    Key("escape", true);
    Key("escape", false);
    EXPECT_EQ(counter->clicks, 3);
}

TEST_F(UIBridgeTest, TheMouseIsTheTouchPointer) {
    // The pedal sits at UI (-400, -200): screen (240, 560) on the default 1280x720 screen.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 240;
    e.button.y = 560;
    Send(e);
    EXPECT_TRUE(gas->IsPressed());
    e.type = SDL_MOUSEBUTTONUP;
    Send(e);
    EXPECT_FALSE(gas->IsPressed());
    // A finger does the same.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 9;
    f.tfinger.x = 240 / 1280.0f;
    f.tfinger.y = 560 / 720.0f;
    Send(f);
    EXPECT_TRUE(gas->IsPressed());
    f.type = SDL_FINGERUP;
    Send(f);
    EXPECT_FALSE(gas->IsPressed());
}

}  // namespace

// A key let go while its control is hidden (the pause menu over the drive) lets the control go,
// so the next press of the key works it again.
TEST_F(UIBridgeTest, AKeyLetGoWhileItsControlIsHiddenPressesAgainLater) {
    Object* pedalObject = world.CreateObject("HandBrakeButton", drive);
    auto* w = pedalObject->AddComponent<Widget>();
    w->position = {400, -200};
    w->size = {120, 80};
    auto* pedal = pedalObject->AddComponent<HoldPedal>();
    LogCapture c;
    ASSERT_TRUE(input.bindings.LoadText(R"({"bindings": [{"key": "space", "control": "HandBrakeButton"}]})", "test"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Key("space", true);
        ASSERT_TRUE(pedal->down);
        drive->SetActive(false);
        Key("space", false);
        drive->SetActive(true);
        world.Step(1 / 60.0f);
    }
    Key("space", true);
    EXPECT_TRUE(pedal->down);
    Key("space", false);
    EXPECT_FALSE(pedal->down);
}
