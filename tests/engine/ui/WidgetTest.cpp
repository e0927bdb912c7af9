#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "UITestSupport.h"
#include "engine/core/Reflection.h"
#include "engine/data/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

using namespace eng;

CARSHOP_COMPONENT(Receiver) {
    t.Field("total", &Receiver::total)
        .Field("calls", &Receiver::calls)
        .Method("Add", &Receiver::Add)
        .Method("Take", &Receiver::Take)
        .Method("Bump", &Receiver::Bump);
}

namespace {

Binding Bind(Object* target, const std::string& call, Value arg = {}) {
    Binding b;
    b.target = target;
    b.call = call;
    b.hasArg = !arg.IsNone();
    b.arg = arg;
    return b;
}

using WidgetTest = UIFixture;

TEST_F(WidgetTest, AnchorsPivotAndScreenScaling) {
    // Pinned to the top-left corner, 10 px in: stays in the corner whatever the window.
    Widget* w = Make("Corner", nullptr, {10, -10}, {100, 50});
    w->anchorMin = w->anchorMax = {0, 1};
    w->pivot = {0, 1};
    EXPECT_EQ(w->ScreenRect(), (UIRect{10, 10, 100, 50}));
    ui->SetScreenSize(2560, 1440);  // twice the reference: everything doubles
    EXPECT_NEAR(root->Scale(), 2, 1e-5);
    UIRect r = w->ScreenRect();
    EXPECT_NEAR(r.x, 20, 1e-3);
    EXPECT_NEAR(r.y, 20, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    // A wider window matched on height keeps 720 virtual rows and widens the root.
    root->matchWidthOrHeight = 1;
    ui->SetScreenSize(1920, 720);
    EXPECT_NEAR(root->VirtualSize().x, 1920, 1e-3);
    EXPECT_NEAR(w->ScreenRect().x, 10, 1e-3);

    // Stretched between anchors with a negative size: a 20 px margin all round.
    ui->SetScreenSize(1280, 720);
    Widget* fill = Make("Fill", nullptr, {}, {-40, -40});
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    EXPECT_EQ(fill->ScreenRect(), (UIRect{20, 20, 1240, 680}));
    // Round trip of the screen mapping.
    Vec2 p{123, 456};
    Vec2 back = root->WorldToScreen(root->ScreenToWorld(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
}

TEST_F(WidgetTest, TransformAndPositionStayInStep) {
    Widget* parent = Make("Parent", nullptr, {100, 0}, {400, 400});
    Widget* child = Make("Child", &parent->GetObject(), {0, 50}, {20, 20});
    // World positions are UI coordinates.
    EXPECT_NEAR(child->ScreenCenter().x, 740, 1e-3);
    EXPECT_NEAR(child->ScreenCenter().y, 310, 1e-3);
    world.Step(1 / 60.f);
    EXPECT_NEAR(child->GetObject().Position().x, 100, 1e-3);
    EXPECT_NEAR(child->GetObject().Position().y, 50, 1e-3);
    // Moving the transform moves the widget and is taken into `position`...
    child->GetObject().SetLocalPosition({30, 50, 0});
    world.Step(1 / 60.f);
    EXPECT_EQ(child->position, (Vec2{30, 50}));
    EXPECT_NEAR(child->ScreenCenter().x, 770, 1e-3);
    // ...and a new `position` moves the transform.
    child->position = {-10, 0};
    world.Step(1 / 60.f);
    EXPECT_NEAR(child->GetObject().LocalPosition().x, -10, 1e-4);
    // Scale and z rotation shape the quad about the pivot, and hits follow them exactly.
    child->GetObject().SetLocalScale({2, 2, 1});
    child->GetObject().SetLocalEulerAngles({0, 0, 45});
    Vec2 c = child->ScreenCenter();
    EXPECT_TRUE(child->ContainsScreenPoint({c.x + 25, c.y}));        // a corner of the turned 40 px square
    EXPECT_FALSE(child->ContainsScreenPoint({c.x + 19, c.y + 19}));  // a corner of the unturned one
}

TEST_F(WidgetTest, PanelAlphasMultiplyDownTheTree) {
    Widget* outer = Make("Outer", nullptr, {}, {300, 300});
    outer->GetObject().AddComponent<Panel>()->alpha = 0.5f;
    Widget* inner = Make("Inner", &outer->GetObject(), {}, {200, 200});
    inner->GetObject().AddComponent<Panel>()->alpha = 0.5f;
    Sprite* s = Make<Sprite>("Leaf", &inner->GetObject(), {}, {100, 100});
    s->color = {1, 1, 1, 0.8f};
    EXPECT_NEAR(EffectiveAlpha(s->GetObject()), 0.2f, 1e-6);
    EXPECT_NEAR(EffectiveAlpha(inner->GetObject()), 0.25f, 1e-6);  // a plain widget's own white counts 1
    auto items = ui->DrawList();
    ASSERT_EQ(items.size(), 1u);  // only graphics are drawn
    EXPECT_NEAR(items[0].color.a, 0.2f, 1e-6);
    // A panel at 0 hides the branch from drawing.
    outer->GetObject().GetComponent<Panel>()->alpha = 0;
    EXPECT_TRUE(ui->DrawList().empty());
}

TEST_F(WidgetTest, ClicksReachTheTopmostVisibleButton) {
    Receiver* r = MakeReceiver();
    auto button = [&](const std::string& name, Object* parent, int arg) {
        Sprite* s = Make<Sprite>(name, parent, {0, 0}, {200, 100});
        s->GetObject().AddComponent<Button>()->onClick = {Bind(&r->GetObject(), "Receiver.Add", arg)};
        return s;
    };
    // A hidden menu (panel alpha 0, still active) lies over everything else.
    Widget* below = button("Below", nullptr, 1);
    Widget* menu = Make("Menu", nullptr, {}, {1280, 720});
    menu->raycastTarget = false;
    Panel* panel = menu->GetObject().AddComponent<Panel>();
    panel->alpha = 0;
    button("InMenu", &menu->GetObject(), 100);

    Tap(Screen(0, 0));
    EXPECT_EQ(r->total, 1);  // through the hidden menu to the button below
    panel->alpha = 1;
    Tap(Screen(0, 0));
    EXPECT_EQ(r->total, 101);  // the shown menu is on top
    EXPECT_TRUE(ui->IsPointerOverUI());

    // Depth lifts an earlier sibling over a later one.
    below->depth = 1;
    menu->depth = 0;
    Tap(Screen(0, 0));
    EXPECT_EQ(r->total, 102);
    // A later root draws over an earlier one whatever the depths.
    Object* top = world.CreateObject("Overlay");
    top->AddComponent<UIRoot>()->sortOrder = 5;
    button("OverlayButton", top, 1000);
    Tap(Screen(0, 0));
    EXPECT_EQ(r->total, 1102);
    // Press and release on different buttons is no click.
    ui->PointerDown(Screen(0, 0));
    ui->PointerUp(Screen(500, 300));
    EXPECT_EQ(r->total, 1102);
    EXPECT_FALSE(ui->IsPointerOverUI());
}

TEST_F(WidgetTest, DisabledButtonIgnoresClicks) {
    Receiver* r = MakeReceiver();
    Sprite* s = Make<Sprite>("Button", nullptr, {}, {200, 100});
    Button* b = s->GetObject().AddComponent<Button>();
    b->onClick = {Bind(&r->GetObject(), "Receiver.Bump")};
    b->onPress = {Bind(&r->GetObject(), "Receiver.Add", 10)};
    b->SetIsEnabled(false);
    EXPECT_EQ(s->color, b->disabledColor);
    Tap(Screen(0, 0));
    EXPECT_EQ(r->calls, 0);
    EXPECT_FALSE(ui->Click(&s->GetObject()));
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("disabled"), std::string::npos);
    capture.Clear();

    b->SetIsEnabled(true);
    EXPECT_EQ(s->color, b->defaultColor);
    // Pointer press shows the pressed colour and calls onPress; the release clicks.
    ui->PointerDown(Screen(0, 0));
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(s->color, b->pressedColor);
    EXPECT_EQ(r->total, 10);
    ui->PointerUp(Screen(0, 0));
    EXPECT_EQ(r->calls, 2);
    EXPECT_TRUE(ui->Click(&s->GetObject()));
    EXPECT_EQ(r->calls, 4);
    // Held by a script (a pedal), let go when its object is hidden.
    EXPECT_TRUE(ui->Press(&s->GetObject()));
    EXPECT_TRUE(b->IsPressed());
    s->GetObject().SetActive(false);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_FALSE(ui->Click(&s->GetObject()));  // inactive
    EXPECT_EQ(capture.Errors().size(), 1u);
    capture.Clear();
    s->GetObject().SetActive(true);
    EXPECT_TRUE(ui->Press(&s->GetObject()));  // a new hold once shown again
    EXPECT_TRUE(ui->Release(&s->GetObject()));
}

TEST_F(WidgetTest, SliderFollowsTheDragAndReportsItsValue) {
    Receiver* r = MakeReceiver();
    // A 200 px track from x -100 to 100 (screen 540..740).
    Sprite* track = Make<Sprite>("Track", nullptr, {}, {200, 20});
    Sprite* fill = Make<Sprite>("Fill", &track->GetObject(), {}, {200, 20});
    Slider* s = track->GetObject().AddComponent<Slider>();
    s->fill = fill;
    s->onValueChanged = {Bind(&r->GetObject(), "Receiver.Take")};  // no argument: gets the value

    ui->PointerDown(Screen(-50, 0));
    EXPECT_NEAR(s->value, 0.25f, 1e-5);
    EXPECT_NEAR(r->lastValue, 0.25f, 1e-5);
    ui->PointerMove(Screen(50, 0));
    EXPECT_NEAR(s->value, 0.75f, 1e-5);
    EXPECT_NEAR(r->lastValue, 0.75f, 1e-5);
    EXPECT_NEAR(fill->fillAmount, 0.75f, 1e-5);
    ui->PointerMove(Screen(400, 0));  // past the end: clamped
    ui->PointerUp(Screen(400, 0));
    EXPECT_EQ(s->value, 1);
    int calls = r->calls;

    // Whole numbers; SetValue always tells, SetValueWithoutNotify never.
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    ui->PointerDown(Screen(-100 + 200 * 0.33f, 0));
    EXPECT_EQ(s->value, 3);
    ui->PointerUp(Screen(-100 + 200 * 0.33f, 0));
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(r->calls, calls + 1);
    s->SetValue(7);
    EXPECT_EQ(r->calls, calls + 2);
    EXPECT_EQ(r->lastValue, 7);
}

TEST_F(WidgetTest, SceneFromJsonBindsButtonsAndSliders) {
    std::string error;
    auto trees = ReadObjectsFromText(world, R"([
      {"name": "Menu", "components": [{"type": "UIRoot", "sortOrder": 1}],
       "children": [
         {"name": "Receiver", "components": [{"type": "Receiver"}]},
         {"name": "Fade", "components": [{"type": "Widget", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
                                          "raycastTarget": false}, {"type": "Panel", "alpha": 0.5}],
          "children": [
            {"name": "Buy", "components": [
               {"type": "Sprite", "position": [300, -200], "size": [160, 60], "color": "#ff8000"},
               {"type": "Button", "targetGraphic": "@/Menu/Fade/Buy",
                "onClick": [{"target": "@/Menu/Receiver", "call": "Receiver.Add", "arg": 5}]}],
             "children": [{"name": "Caption",
                           "components": [{"type": "Label", "text": "买 BUY", "size": [160, 60]}]}]},
            {"name": "Volume", "components": [
               {"type": "Sprite", "position": [0, 100], "size": [100, 20]},
               {"type": "Slider", "value": 0.5,
                "onValueChanged": [{"target": "@/Menu/Receiver", "call": "Receiver.Take"}]}]}
          ]}
       ]}
    ])",
                                     "menu.json", &error);
    ASSERT_EQ(error, "");
    world.AdoptAll(std::move(trees));
    world.Step(1 / 60.f);
    Receiver* r = world.FindComponent<Receiver>();
    Object* buy = world.Find("/Menu/Fade/Buy");
    ASSERT_TRUE(r && buy);
    EXPECT_EQ(buy->GetComponent<Button>()->Target(), buy->GetComponent<Sprite>());
    EXPECT_NEAR(EffectiveAlpha(*buy->FindChild("Caption")), 0.5f, 1e-6);
    // The caption lies over the button but leaves the click to it.
    Vec2 c = buy->GetComponent<Sprite>()->ScreenCenter();
    EXPECT_NEAR(c.x, 940, 1e-3);
    EXPECT_NEAR(c.y, 560, 1e-3);
    Tap(c);
    EXPECT_EQ(r->total, 5);
    EXPECT_TRUE(ui->Click(buy));
    EXPECT_EQ(r->total, 10);
    // Drag on the slider from its left end towards its right end.
    ui->PointerDown(Screen(-50, 100));
    ui->PointerMove(Screen(25, 100));
    ui->PointerUp(Screen(25, 100));
    EXPECT_NEAR(r->lastValue, 0.75f, 1e-5);

    // A copy keeps its bindings and its place.
    Object* copy = world.Instantiate(*buy, buy->Parent());
    world.Step(1 / 60.f);
    EXPECT_EQ(copy->GetComponent<Button>()->Target(), copy->GetComponent<Sprite>());
    EXPECT_NEAR(copy->GetComponent<Sprite>()->ScreenCenter().x, 940, 1e-3);
    EXPECT_TRUE(ui->Click(copy));
    EXPECT_EQ(r->total, 15);
}

TEST_F(WidgetTest, ScriptedClicksNeedAClickableActiveObject) {
    Widget* plain = Make("Plain", nullptr, {}, {10, 10});
    struct Case {
        Object* object;
        const char* fragment;
    } cases[] = {{nullptr, "no such object"}, {&plain->GetObject(), "not a button"}};
    for (auto& c : cases) {
        capture.Clear();
        EXPECT_FALSE(ui->Click(c.object));
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_NE(capture.Errors()[0].find(c.fragment), std::string::npos) << capture.Errors()[0];
    }
    capture.Clear();
    EXPECT_FALSE(ui->Release(&plain->GetObject()));  // never pressed
    EXPECT_EQ(capture.Errors().size(), 1u);
    capture.Clear();
}

// A scripted click goes where the player's pointer would: whatever stands over the target, or
// hides it, takes the pointer instead and the click fails naming it.
TEST_F(WidgetTest, ScriptedClicksAreHitTestedLikeThePointer) {
    Receiver* r = MakeReceiver();
    Widget* veil = Make("Veil", nullptr, {}, {1280, 720});
    veil->raycastTarget = false;
    veil->GetObject().AddComponent<Panel>()->alpha = 1;
    Sprite* target = Make<Sprite>("Target", &veil->GetObject(), {0, 0}, {200, 100});
    target->GetObject().AddComponent<Button>()->onClick = {Bind(&r->GetObject(), "Receiver.Bump")};
    // Later siblings draw over the veil and what it holds.
    Sprite* cover = Make<Sprite>("Cover", nullptr, {0, 0}, {1280, 720});
    Sprite* other = Make<Sprite>("OtherButton", nullptr, {0, 0}, {300, 300});
    other->GetObject().AddComponent<Button>();
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* fragment;  // empty: the click goes through
    } cases[] = {
        {"in the open", [] {}, ""},
        {"covered by a dim", [&] { cover->GetObject().SetActive(true); }, "lands on /UI/Cover"},
        {"covered by a button", [&] { other->GetObject().SetActive(true); }, "reaches /UI/OtherButton instead"},
        {"under a transparent panel", [&] { veil->GetObject().GetComponent<Panel>()->alpha = 0; }, "reaches nothing"},
        {"zero size",
         [&] {
             target->size = {0, 100};
         },
         "zero size"},
        {"disabled", [&] { target->GetObject().GetComponent<Button>()->SetIsEnabled(false); }, "disabled"},
        {"inactive", [&] { target->GetObject().SetActive(false); }, "inactive"},
        {"a point off the target", [] {}, "reaches nothing"},
    };
    for (auto& c : cases) {
        cover->GetObject().SetActive(false);
        other->GetObject().SetActive(false);
        veil->GetObject().GetComponent<Panel>()->alpha = 1;
        target->size = {200, 100};
        target->GetObject().SetActive(true);
        target->GetObject().GetComponent<Button>()->SetIsEnabled(true);
        c.set();
        std::optional<Vec2> at;
        if (std::string(c.name) == "a point off the target") at = Screen(400, 0);
        int before = r->calls;
        bool taken = ui->Click(&target->GetObject(), at);
        EXPECT_EQ(taken, !*c.fragment) << c.name;
        EXPECT_EQ(r->calls, before + (taken ? 1 : 0)) << c.name;
        if (*c.fragment) {
            ASSERT_EQ(capture.Errors().size(), 1u) << c.name;
            EXPECT_NE(capture.Errors()[0].find(c.fragment), std::string::npos) << c.name << ": " << capture.Errors()[0];
        }
        capture.Clear();
    }
    // A hold is a real pointer: the button shows pressed until the release, which clicks.
    target->GetObject().SetActive(true);
    EXPECT_TRUE(ui->Press(&target->GetObject()));
    EXPECT_TRUE(target->GetObject().GetComponent<Button>()->IsPressed());
    EXPECT_FALSE(ui->Press(&target->GetObject()));  // held already
    capture.Clear();
    int before = r->calls;
    EXPECT_TRUE(ui->Release(&target->GetObject()));
    EXPECT_FALSE(target->GetObject().GetComponent<Button>()->IsPressed());
    EXPECT_EQ(r->calls, before + 1);
}

TEST(SpriteFill, ShapesOfTheFilledPart) {
    World world;
    Object* o = world.CreateObject("Bar");
    o->AddComponent<UIRoot>();
    Object* bar = world.CreateObject("Fill", o);
    Sprite* s = bar->AddComponent<Sprite>();
    s->size = {100, 100};
    s->fillMethod = FillMethod::Horizontal;
    s->fillAmount = 0.25f;
    s->fillOrigin = 1;  // from the right
    auto p = s->FillPolygon();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(p[0].position.x, 25, 1e-4);
    EXPECT_NEAR(p[2].position.x, 50, 1e-4);
    EXPECT_NEAR(p[0].uv.x, 0.75f, 1e-5);
    // A quarter pie clockwise from the bottom: centre, bottom middle, bottom-left corner, left middle.
    s->fillMethod = FillMethod::Radial360;
    s->fillOrigin = 0;
    p = s->FillPolygon();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(p[1].uv.x, 0.5f, 1e-5);
    EXPECT_NEAR(p[1].uv.y, 0, 1e-5);
    EXPECT_NEAR(p[2].uv.x, 0, 1e-5);
    EXPECT_NEAR(p[2].uv.y, 0, 1e-5);
    EXPECT_NEAR(p[3].uv.x, 0, 1e-5);
    EXPECT_NEAR(p[3].uv.y, 0.5f, 1e-5);
    s->fillAmount = 0;
    EXPECT_TRUE(s->FillPolygon().empty());
}

}  // namespace
