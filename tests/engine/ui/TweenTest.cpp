/*
 * Checks tween components and TweenService by stepping a world and comparing transforms, panel
 * alpha and widget position after chosen numbers of frames. The expected values count a frame as
 * 1/60 s, so 30 frames are half a second. Component tweens are set up through their fields and
 * wait for a play or restart call, while service tweens run from the moment they are requested,
 * starting where the object stands. The fixture gives each test a fresh world and log capture, and
 * its teardown fails the test if an error was logged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"
#include "engine/core/Reflection.h"
#include "engine/math/Easing.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenService.h"

using namespace eng;

namespace {

using TweenTest = UIFixture;

constexpr float Frame = 1 / 60.f;

TEST_F(TweenTest, ResetAndPlayForwardReachesTheEndAndFinishesOnce) {
    Receiver* r = MakeReceiver();
    Object* o = world.CreateObject("Pivot", rootObject);
    auto* t = o->AddComponent<TweenPosition>();
    t->from = {0, -200, 0};
    t->to = {0, 0, 0};
    t->duration = 0.5f;
    t->easing = "easeOutCubic";
    Binding b;
    b.target = &r->GetObject();
    b.call = "Receiver.Bump";
    t->onFinished = {b};
    int callbacks = 0;
    t->onFinishedCallback = [&] { ++callbacks; };

    world.RunFrames(10);
    EXPECT_EQ(o->LocalPosition(), Vec3{});  // not playing until asked
    // Off both ends of the tween, so the reset below has a visible effect: y must jump from 50 to
    // -200.
    o->SetLocalPosition({0, 50, 0});
    t->ResetToBeginning();
    EXPECT_EQ(o->LocalPosition(), (Vec3{0, -200, 0}));
    t->PlayForward();
    // 15 frames are 0.25 s, half the duration. The curve gives 1 - 0.5^3 = 0.875 there, so y is
    // about -25, where a linear tween would be at -100.
    world.RunFrames(15);
    EXPECT_NEAR(o->LocalPosition().y, -200 + 200 * Ease(EaseType::OutCubic, 0.5f), 1e-3);
    EXPECT_EQ(r->calls, 0);
    // 31 frames in all, one more than the 30 that 0.5 s needs, so rounding in the summed frame
    // times can't leave the tween just short of its end.
    world.RunFrames(16);
    EXPECT_EQ(o->LocalPosition(), Vec3{});
    EXPECT_FALSE(t->IsPlaying());
    // Idle frames after the end, to show that neither the binding nor the callback fires again.
    world.RunFrames(30);
    EXPECT_EQ(r->calls, 1);
    EXPECT_EQ(callbacks, 1);

    // Played back, then restarted by name as a binding or script would.
    t->PlayReverse();
    world.RunFrames(31);
    EXPECT_EQ(o->LocalPosition(), (Vec3{0, -200, 0}));
    EXPECT_EQ(r->calls, 2);
    // Restart has to enable the component again itself, as nothing else here does before the tween
    // is expected to run.
    t->SetEnabled(false);
    EXPECT_TRUE(CallByName(*t, "Restart", {}));
    EXPECT_TRUE(t->Enabled());
    world.RunFrames(31);
    EXPECT_EQ(o->LocalPosition(), Vec3{});
    EXPECT_EQ(r->calls, 3);
}

TEST_F(TweenTest, LoopingStylesAndDelay) {
    struct Case {
        TweenStyle style;
        int frames;
        float expected;
    } cases[] = {
        {TweenStyle::PingPong, 60, 1},   // out at the far end
        {TweenStyle::PingPong, 120, 0},  // and back
        {TweenStyle::PingPong, 150, 0.5f}, {TweenStyle::Loop, 90, 0.5f}, {TweenStyle::Once, 90, 1},
    };
    for (auto& c : cases) {
        Object* o = world.CreateObject("Fader", rootObject);
        Panel* p = o->AddComponent<Panel>();
        auto* t = o->AddComponent<TweenAlpha>();
        t->from = 0;
        t->to = 1;
        t->duration = 1;
        t->delay = 0.5f;
        t->style = c.style;
        t->Restart();
        // 29 frames are about 0.483 s, just inside the 0.5 s delay, and alpha must already show
        // the start value. The single step after it uses up the delay, so the case's frames count
        // from the start of the motion: 150 frames of PingPong are out, back and half way out
        // again, 0.5.
        world.RunFrames(29);  // the delay
        EXPECT_EQ(p->alpha, 0);
        world.Step(Frame);
        world.RunFrames(c.frames);
        EXPECT_NEAR(p->alpha, c.expected, 1e-3) << static_cast<int>(c.style) << " after " << c.frames;
        world.Destroy(o);
        world.Step(Frame);
    }
}

// Fixed frames end many delays exactly on a frame: the tween must still play to its end.
TEST_F(TweenTest, ADelayEndingOnAFrameStillPlaysTheTweenToItsEnd) {
    for (float delay : {0.1f, 0.3f, 0.5f, 0.7f, 0.8f, 1.0f, 1.3f}) {
        Object* o = world.CreateObject("Fader", rootObject);
        Panel* p = o->AddComponent<Panel>();
        auto* t = o->AddComponent<TweenAlpha>();
        t->from = 0;
        t->to = 1;
        t->duration = 0.4f;
        t->delay = delay;
        t->Restart();
        // Rounded rather than truncated, since a quotient such as 29.9999 would lose a frame. A
        // delay of 0.1 gives 0.5 s, 30 frames, plus 2 spare.
        world.RunFrames(static_cast<int>(std::lround((delay + 0.4f) / Frame)) + 2);
        EXPECT_EQ(p->alpha, 1) << "delay " << delay;
        EXPECT_FALSE(t->IsPlaying()) << "delay " << delay;
        world.Destroy(o);
        world.Step(Frame);
    }
}

TEST_F(TweenTest, RealTimeTweensMoveWhileThePauseHoldsScaledOnes) {
    Object* menu = world.CreateObject("Menu", rootObject);
    Object* game = world.CreateObject("Game", rootObject);
    auto* real = menu->AddComponent<TweenRotation>();
    auto* scaled = game->AddComponent<TweenRotation>();
    for (auto* t : {real, scaled}) {
        t->to = {0, 0, 90};
        t->easing = "noSuchCurve";  // linear, with one warning each
    }
    // Only this tween is tied to the scaled clock; the other relies on ignoreTimeScale being on by
    // default.
    scaled->ignoreTimeScale = false;
    world.Clock().timeScale = 0;
    real->Restart();
    scaled->Restart();
    world.RunFrames(30);
    EXPECT_NEAR(menu->LocalEulerAngles().z, 45, 1e-2);
    EXPECT_NEAR(game->LocalEulerAngles().z, 0, 1e-4);
    EXPECT_EQ(capture.Count("unknown easing"), 2);
    world.Clock().timeScale = 1;
    world.RunFrames(60);
    EXPECT_NEAR(game->LocalEulerAngles().z, 90, 1e-3);
    // Still 2 after 90 frames: the warning comes once per tween, not once per frame.
    EXPECT_EQ(capture.Count("unknown easing"), 2);
}

TEST_F(TweenTest, ServiceMoveToEasesInWorldOrLocalSpace) {
    // A parent that is moved, turned and scaled: local and world targets differ.
    Object* parent = world.CreateObject("CameraCenter");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Object* worldMover = world.CreateObject("World", parent);
    Object* localMover = world.CreateObject("Local", parent);
    Vec3 target{4, 2, -6};
    bool completed = false;
    TweenService::MoveTo(worldMover, target, 1, "easeInOutCubic", {.onComplete = [&] { completed = true; }});
    TweenService::MoveTo(localMover, target, 1, "easeInOutCubic", {.local = true});
    // Read before the first frame moves the object, as the halfway point below is measured from
    // here. The curve is symmetric, so at half time it is exactly half way.
    Vec3 worldStart = worldMover->Position();
    world.RunFrames(30);
    Vec3 half = Lerp(worldStart, target, 0.5f);
    EXPECT_NEAR(Distance(worldMover->Position(), half), 0, 1e-3);
    EXPECT_NEAR(Distance(localMover->LocalPosition(), target * 0.5f), 0, 1e-3);
    EXPECT_FALSE(completed);
    world.RunFrames(30);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(Distance(worldMover->Position(), target), 0, 1e-4);
    EXPECT_EQ(localMover->LocalPosition(), target);  // exactly on the target
    EXPECT_FALSE(TweenService::IsTweening(localMover));

    // Stop halts where it stands; a destroyed object's tween ends quietly.
    Object* a = world.CreateObject("A");
    TweenService::MoveTo(a, {100, 0, 0}, 1, "linear");
    world.RunFrames(15);
    TweenService::Stop(a);
    world.RunFrames(30);
    EXPECT_NEAR(a->Position().x, 25, 1e-3);
    // completed is already true, so this callback would show itself by turning it false.
    TweenService::MoveTo(a, {0, 0, 0}, 1, "linear", {.onComplete = [&] { completed = false; }});
    world.Destroy(a);
    world.RunFrames(90);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, ServiceAxesDelayLoopsAndShortRotations) {
    Object* o = world.CreateObject("Pivot");
    o->SetLocalPosition({5, 7, 9});
    // Only y moves; a later tween on x leaves the y tween running.
    TweenService::MoveTo(o, {0, -200, 0}, 1, "linear", {.local = true, .axes = AxisY});
    TweenService::MoveTo(o, {0, 0, 0}, 0.5f, "linear", {.local = true, .axes = AxisX});
    world.RunFrames(60);
    // x went from 5 to 0 and y from 7 to -200. z keeps its 9 although both targets hold 0 there,
    // because neither mask includes it.
    EXPECT_EQ(o->LocalPosition(), (Vec3{0, -200, 9}));

    // Rotation goes the short way: 350 to 10 passes through 0.
    o->SetLocalEulerAngles({0, 350, 0});
    TweenService::RotateTo(o, {0, 10, 0}, 1, "linear", {.local = true});
    // Half of the 20 degree turn. Plain interpolation from 350 down to 10 would stand at 180 here.
    world.RunFrames(30);
    EXPECT_NEAR(o->LocalEulerAngles().y, 0, 1e-2);
    world.RunFrames(30);
    EXPECT_NEAR(o->LocalEulerAngles().y, 10, 1e-2);

    // Two rotations of one object on different axes both arrive (a camera pivot turned on x
    // while another move turns it on y and z).
    o->SetLocalEulerAngles({20, 0, 0});
    TweenService::RotateTo(o, {5, 0, 0}, 1, "easeInOutCubic", {.local = true, .axes = AxisX});
    TweenService::RotateTo(o, {0, 40, 0}, 1, "easeInOutCubic", {.local = true, .axes = AxisY | AxisZ});
    // Each target holds 0 on the axes outside its mask. If those were applied, the two tweens
    // would pull each other's angles back to 0.
    world.RunFrames(61);
    EXPECT_NEAR(o->LocalEulerAngles().x, 5, 1e-2);
    EXPECT_NEAR(o->LocalEulerAngles().y, 40, 1e-2);

    // Ping-pong scale with a delay on real time, while paused.
    world.Clock().timeScale = 0;
    TweenService::ScaleTo(o, {3, 3, 3}, 1, "linear",
                          {.delay = 0.5f, .loop = TweenLoop::PingPong, .ignoreTimeScale = true});
    // 30 frames of delay, then 60 to grow from 1 to 3. The next 30 bring it back to 2 and 30 more
    // to 1.
    world.RunFrames(30 + 60);
    EXPECT_NEAR(o->LocalScale().x, 3, 1e-3);
    world.RunFrames(30);
    EXPECT_NEAR(o->LocalScale().x, 2, 1e-3);
    world.RunFrames(30);
    EXPECT_NEAR(o->LocalScale().x, 1, 1e-3);
    // A full round trip doesn't end a ping-pong tween, so it has to be stopped explicitly.
    EXPECT_TRUE(TweenService::IsTweening(o));
    TweenService::Stop(o);
    EXPECT_FALSE(TweenService::IsTweening(o));
}

TEST_F(TweenTest, ServiceTweenMovesAWidget) {
    // Menus slide by tweening the local position of a widget; the layout keeps up.
    Object* pivot = world.CreateObject("ButtonsPivot", rootObject);
    Widget* w = pivot->AddComponent<Widget>();
    w->size = {200, 100};
    world.Step(Frame);
    TweenService::MoveTo(pivot, {0, -200, 0}, 0.5f, "easeInOutCubic", {.local = true});
    world.RunFrames(30);
    EXPECT_EQ(pivot->LocalPosition(), (Vec3{0, -200, 0}));
    EXPECT_EQ(w->position, (Vec2{0, -200}));
    // Screen y grows downwards while UI y grows upwards: 360 - (-200) = 560.
    EXPECT_NEAR(w->ScreenCenter().y, 560, 1e-3);
}

}  // namespace
