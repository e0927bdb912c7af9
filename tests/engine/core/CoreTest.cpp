/*
 * Exercises the engine's world through small components defined here: lifecycle order, copying
 * templates, references to destroyed objects, guarded calls, poses, routines, calls by name, scene
 * loading and the type registry. Recorder instances append labelled steps to one shared event
 * list, which the tests drain between actions to see what that action alone caused. Objects come
 * from JSON text or from direct calls on the fixture's World, and time moves when a test steps or
 * runs that World. Failures inside component code are expected to end up as captured log lines, so
 * a test counts and compares those lines instead of catching exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneReader.h"

using namespace eng;

namespace {

// The list is a function-local static, so it is built on first use and outlives the fixtures.
// SetUp has to clear it, or steps left over from an earlier test would show up in the next one.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

// Records every lifecycle step it receives, tagged with its label.
class Recorder : public Component {
   public:
    std::string label;
    Ref<Object> other;
    int counter = 0;
    void Awake() override { Events().push_back(label + ".Awake"); }
    void OnEnable() override { Events().push_back(label + ".OnEnable"); }
    void Start() override { Events().push_back(label + ".Start"); }
    void Update() override { Events().push_back(label + ".Update"); }
    void LateUpdate() override { Events().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Events().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Events().push_back(label + ".OnDestroy"); }
    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    // Dereferences without testing the reference first. When the target is gone the arrow itself
    // stops the call, which is what the destroyed-reference test relies on.
    void TouchOther() { other->name = "touched"; }
};

}  // namespace

// The strings are the names used from outside C++: as keys in the JSON texts, in bindings such as
// "Recorder.Bump" and in messages such as "Add". Renaming one here breaks those texts at run time,
// not at compile time.
CARSHOP_COMPONENT(Recorder) {
    t.Field("label", &Recorder::label)
        .Field("other", &Recorder::other)
        .Field("counter", &Recorder::counter)
        .Method("Bump", &Recorder::Bump)
        .Method("Add", &Recorder::Add)
        .Method("TouchOther", &Recorder::TouchOther);
}

namespace {

class CoreTest : public ::testing::Test {
   protected:
    void SetUp() override { Events().clear(); }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // read the test is marked failed but the caller still goes on with whatever trees came back.
    std::vector<std::unique_ptr<Object>> Read(const std::string& json) {
        std::string error;
        auto trees = ReadObjectsFromText(world, json, "test.json", &error);
        EXPECT_EQ(error, "");
        return trees;
    }
    // Copies the list and then empties it, so two calls in a row give the steps since the previous
    // call and then nothing.
    std::vector<std::string> Take() {
        auto e = Events();
        Events().clear();
        return e;
    }
    World world;
};

TEST_F(CoreTest, LifecycleOrderAcrossALoadAndAFrame) {
    world.AdoptAll(Read(R"([
        {"name": "A", "components": [{"type": "Recorder", "label": "a1"}, {"type": "Recorder", "label": "a2"}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "b", "enabled": false}],
         "children": [{"name": "C", "active": false, "components": [{"type": "Recorder", "label": "c"}]}]}
    ])"));
    // Created then enabled, component by component in file order; a disabled component is
    // created but not enabled; an inactive object gets nothing.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake"}));
    // The phases run across all components: both Start calls come before the first Update, and
    // both Update calls before the first LateUpdate. b is disabled and C inactive, so neither
    // appears.
    world.Step(1 / 60.f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a1.Start", "a2.Start", "a1.Update", "a2.Update", "a1.LateUpdate",
                                                "a2.LateUpdate"}));
    // Enabling later: enabled now, started before its first update next frame.
    world.Find("B")->GetComponent<Recorder>()->SetEnabled(true);
    // C gets its Awake only now, because an inactive object was skipped at load, while b had its
    // Awake then and only needs OnEnable.
    world.Find("B")->FindChild("C")->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnEnable", "c.Awake", "c.OnEnable"}));
    world.Step(1 / 60.f);
    auto e = Take();
    // Guards the two index reads below. Only the Start calls at the front are checked; the same
    // step also sends updates, which this test leaves aside.
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[0], "b.Start");
    EXPECT_EQ(e[1], "c.Start");
    // Deactivating sends disabled; destroying at the end of the frame sends destroyed.
    world.Find("B")->SetActive(false);
    // C was not switched off itself. It gets OnDisable because its parent B became inactive, and
    // neither gets OnDestroy since both objects still exist.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnDisable", "c.OnDisable"}));
    world.Destroy(world.Find("A"));
    EXPECT_NE(world.Find("A"), nullptr);  // still there until the frame ends
    world.Step(1 / 60.f);
    e = Take();
    // Compares the tail only, since the step may send other events before the destruction. Both
    // OnDisable calls come before either OnDestroy.
    EXPECT_EQ(std::vector<std::string>(e.end() - 4, e.end()),
              (std::vector<std::string>{"a1.OnDisable", "a2.OnDisable", "a1.OnDestroy", "a2.OnDestroy"}));
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(CoreTest, InstantiateCopiesFieldsRemapsInnerReferencesAndRunsLifecycle) {
    // The path "@/Proto/Inner" is resolved within the tree being read, so the template's own
    // reference points at its own Inner child before any copy is made.
    auto trees = Read(
        R"([{"name": "Proto", "active": true, "components": [{"type": "Recorder", "label": "p", "other": "@/Proto/Inner", "counter": 5}],
                          "children": [{"name": "Inner"}]}])");
    // A template is never in the scene itself.
    auto proto = std::move(trees[0]);
    // Drops anything logged so far, so that the next Take shows only what Instantiate caused.
    Take();
    Object* parent = world.CreateObject("Parent");
    parent->SetPosition({10, 0, 0});
    Object* copy = world.Instantiate(*proto, {1, 2, 3}, Quat::Euler(0, 90, 0), parent);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    auto* r = copy->GetComponent<Recorder>();
    EXPECT_EQ(r->counter, 5);
    EXPECT_EQ(r->other.Get(), copy->FindChild("Inner"));  // the copy's own child, not the template's
    // The position given to Instantiate is in world space. Taken as local to the parent at (10, 0,
    // 0), it would have put the copy at (11, 2, 3).
    EXPECT_NEAR(Distance(copy->Position(), {1, 2, 3}), 0, 1e-5);
    EXPECT_EQ(copy->Parent(), parent);
    world.Step(1 / 60.f);
    // Start is held back until the first step after Instantiate, just as for objects loaded from a
    // scene.
    EXPECT_EQ(Take().front(), "p.Start");
}

TEST_F(CoreTest, DestroyedReferenceReadsEmptyAndStopsOnlyThatCall) {
    LogCapture log;
    Object* a = world.CreateObject("A");
    Object* b = world.CreateObject("B");
    auto* r = a->AddComponent<Recorder>();
    r->other = b;
    r->TouchOther();
    EXPECT_EQ(b->name, "touched");
    world.Destroy(b);
    // Destroy only marks b; the step's end removes it. From then on the reference tests false and
    // Get gives null instead of a dangling pointer.
    world.Step(1 / 60.f);
    EXPECT_FALSE(r->other);
    EXPECT_EQ(r->other.Get(), nullptr);
    // Through a binding: one error line naming component, operation and what was missing.
    Binding bind{Ref<Object>(a), "Recorder.TouchOther", {}, false};
    bind.Invoke();
    Binding bump{Ref<Object>(a), "Recorder.Bump", {}, false};
    bump.Invoke();
    // An ASSERT, because the lines below read Errors()[0]. The count of one also shows that the
    // Bump call logged nothing.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Recorder.TouchOther stopped: reference to a destroyed Object"), std::string::npos)
        << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("/A"), std::string::npos);
    EXPECT_EQ(r->counter, 1);  // the next call went on
    world.Step(1 / 60.f);      // and so does the frame
}

TEST_F(CoreTest, CheckedIndexStopsTheOperation) {
    LogCapture log;
    std::vector<int> v{1, 2};
    Object* a = world.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    // The vector has two elements, so 0 and 1 are the valid indices and 2 is the first one past
    // the end. At stops the lambda before the assignment, and Guard turns that into one log line.
    eng::Guard(r, "Read", [&] { r->counter = At(v, 2); });
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("index 2 past the end of 2 elements"), std::string::npos);
}

TEST_F(CoreTest, NeedGivesWhatWasFoundOrStopsNamingWhatWasNot) {
    Object* a = world.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    // Compares addresses: Need returns a reference to the very object that was found, not to a
    // copy.
    EXPECT_EQ(&Need(world.Find("A"), "object A"), a);
    EXPECT_EQ(&Need(Ref<Recorder>(r), "recorder"), r);
    LogCapture log;
    // With the raw pointer from Find, these make up the three kinds of empty handle tried below:
    // null pointer, null shared_ptr and unset Ref.
    const std::shared_ptr<Template> none;
    const Ref<Object> unset;
    Guard(r, "Find", [&] { Need(world.Find("Nowhere"), "object Nowhere").name = "found"; });
    Guard(r, "Load", [&] { Need(none, "template \"T/None\"").Root(); });
    Guard(r, "Follow", [&] { Need(unset, "spoiler").name = "found"; });
    // Each line is built from the component type, the name given to Guard, "no" plus the text
    // given to Need, and the path of the component's object. The text is used as it stands, so it
    // should read well after "no".
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Recorder.Find stopped: no object Nowhere (on /A)",
                                                      "Recorder.Load stopped: no template \"T/None\" (on /A)",
                                                      "Recorder.Follow stopped: no spoiler (on /A)"}));
}

// Reaches through a reference that was never set, from wherever the engine calls it.
class Faulty : public Component {
   public:
    // No test assigns it, so each use through the arrow fails.
    Ref<Object> missing;
    bool failEveryFrame = false;
    // Counts only what runs after the failing access in Touch, so any value above 0 means that the
    // operation carried on.
    int reached = 0;
    // The flag keeps Update quiet while the other cases run; otherwise each step would add a line
    // of its own to their logs.
    void Update() override {
        if (failEveryFrame) Touch();
    }
    void Touch() {
        missing->name = "touched";
        ++reached;
    }
    // Waits one frame first, so the failure happens when the world resumes the routine and not
    // inside the StartRoutine call.
    Routine TouchNextFrame() {
        co_await NextFrame{};
        Touch();
    }
};
CARSHOP_COMPONENT(Faulty) { t.Method("Touch", &Faulty::Touch); }

TEST_F(CoreTest, EveryWayIntoGameCodeStopsOnlyThatOperationWithOneLine) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("carshop-boundary-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the scene is loaded from it.
    std::ofstream(dir / "Scenes/Empty.json") << R"({"objects": []})";
    world.dataDirectory = dir.string();
    Object* o = world.CreateObject("Shop");
    // One case loads another scene. Without this, Shop would go with the old scene and leave o, f
    // and bystander pointing at destroyed objects for the cases after it.
    world.DontDestroyOnLoad(o);
    auto* f = o->AddComponent<Faulty>();
    auto* bystander = o->AddComponent<Recorder>();
    world.Step(1 / 60.f);
    struct Case {
        const char* how;
        std::function<void()> run;
        std::string line;
    };
    // The part shared by the cases that go through Touch. The component's operation goes in front,
    // and the object path behind where there is an object to name.
    const std::string what = " stopped: unset reference to Object";
    const Case cases[] = {
        {"every frame", [&] { f->failEveryFrame = true, world.Step(1 / 60.f), f->failEveryFrame = false; },
         "Faulty.Update" + what + " (on /Shop)"},
        {"binding",
         [&] {
             Binding{Ref<Object>(o), "Faulty.Touch", {}, false}.Invoke();
         },
         "Faulty.Touch" + what + " (on /Shop)"},
        {"message", [&] { o->SendMessage("Touch"); }, "Faulty.Touch" + what + " (on /Shop)"},
        {"timed call", [&] { f->Invoke("Touch", 0), world.Step(1 / 60.f); }, "Faulty.Touch" + what + " (on /Shop)"},
        {"routine step", [&] { f->StartRoutine(f->TouchNextFrame()), world.RunFrames(2); },
         "Faulty.routine" + what + " (on /Shop)"},
        {"scene-loaded handler",
         [&] {
             // The lambda calls Touch directly, so the failure is caught around the handler and
             // logged as World.SceneLoaded, without an object path. The id is kept to remove the
             // handler again, so that it ends with this case.
             const int id = world.AddSceneLoadedHandler([&](const std::string&) { f->Touch(); });
             world.LoadSceneNow("Empty");
             world.RemoveSceneLoadedHandler(id);
         },
         "World.SceneLoaded" + what},
        {"code without an object", [] { Guard("Garage", "Build", [] { ThrowMissing("no car"); }); },
         "Garage.Build stopped: no car"},
    };
    // A new LogCapture and a zeroed counter for each case let the checks expect exact values,
    // whatever the earlier cases logged or counted.
    for (const Case& c : cases) {
        LogCapture log;
        bystander->counter = 0;
        c.run();
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line}) << c.how;
        EXPECT_EQ(f->reached, 0) << c.how << ": the operation went on past the missing object";
        // The rest goes on: another call on the same object, and the next frame.
        Binding{Ref<Object>(o), "Recorder.Bump", {}, false}.Invoke();
        // Runs one more frame after the failure. If the failed operation were tried again, a
        // second line would appear and the final count of one would not hold.
        world.Step(1 / 60.f);
        EXPECT_EQ(bystander->counter, 1) << c.how;
        EXPECT_EQ(log.Errors().size(), 1u) << c.how;
    }
    fs::remove_all(dir);
}

TEST_F(CoreTest, PosesUnderARotatedScaledParent) {
    Object* p = world.CreateObject("P");
    p->SetPosition({1, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    Object* c = world.CreateObject("C", p);
    // One unit forward becomes two under the parent's scale, turns from z to x, and is added to
    // the parent's x of 1, which gives 3.
    c->SetLocalPosition({0, 0, 1});
    // Local forward of a parent turned 90° about y is world right, scaled by 2.
    EXPECT_NEAR(Distance(c->Position(), {3, 0, 0}), 0, 1e-5);
    c->SetPosition({1, 4, 0});
    // Going the other way: (1, 4, 0) less the parent's (1, 0, 0) is (0, 4, 0), the turn about y
    // leaves that as it is, and dividing by the scale of 2 gives (0, 2, 0).
    EXPECT_NEAR(Distance(c->LocalPosition(), {0, 2, 0}), 0, 1e-5);
    c->SetLocalEulerAngles({0, 0, 0});
    // With no rotation of its own, the child's world angle is the parent's 90 degrees.
    EXPECT_NEAR(c->EulerAngles().y, 90, 1e-3);
    // Re-parenting keeps the world pose.
    Vec3 before = c->Position();
    c->SetParent(nullptr);
    EXPECT_NEAR(Distance(c->Position(), before), 0, 1e-5);
    EXPECT_NEAR(c->EulerAngles().y, 90, 1e-3);
    // The scale that came from the parent is now held by the child itself, so its local scale goes
    // from 1 to 2.
    EXPECT_NEAR(c->LocalScale().x, 2, 1e-5);
    EXPECT_NEAR(Distance(p->InverseTransformPoint(p->TransformPoint({1, 2, 3})), {1, 2, 3}), 0, 1e-5);
}

class Waiter : public Component {
   public:
    int scaled = 0, real = 0, frames = 0;
    RoutineHandle handle;
    Routine Scaled() {
        co_await WaitSeconds{1.0};
        ++scaled;
    }
    Routine Real() {
        co_await WaitRealSeconds{1.0};
        ++real;
    }
    // Counts before it waits, so the first increment happens as soon as the routine starts. The
    // loop has no exit of its own and ends only when the routine is stopped from outside.
    Routine Frames() {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    }
};
// Registers the type without fields or methods. The message test depends on that, as it needs a
// component that does not answer "Add".
CARSHOP_COMPONENT(Waiter) {}

TEST_F(CoreTest, RoutinesWaitScaledOrRealTimeAndStop) {
    Object* o = world.CreateObject("W");
    auto* w = o->AddComponent<Waiter>();
    w->StartRoutine(w->Scaled());
    w->StartRoutine(w->Real());
    auto frames = w->StartRoutine(w->Frames());
    EXPECT_EQ(w->frames, 1);  // ran to its first wait at once
    Time::SetTimeScale(0);
    world.RunSeconds(1.5f);
    EXPECT_EQ(w->scaled, 0);  // scaled time stood still
    EXPECT_EQ(w->real, 1);
    // At 60 frames a second, 1.5 seconds is 90 frames, so the bound leaves some slack. NextFrame
    // goes on resuming although the time scale is 0.
    EXPECT_GT(w->frames, 80);
    Time::SetTimeScale(1);
    // None of the scaled second had passed while the scale was 0, so the full second is still to
    // run, and 1.1 covers it.
    world.RunSeconds(1.1f);
    EXPECT_EQ(w->scaled, 1);
    // A stopped routine never resumes.
    frames.Stop();
    int seen = w->frames;
    world.RunFrames(5);
    EXPECT_EQ(w->frames, seen);
    EXPECT_FALSE(frames.Running());
    // Routines end with their owner's object being deactivated.
    auto again = w->StartRoutine(w->Frames());
    EXPECT_TRUE(again.Running());
    o->SetActive(false);
    world.RunFrames(2);
    o->SetActive(true);
    // Read after the object is active again, so an unchanged count shows that deactivation ended
    // the routine and did not just pause it.
    seen = w->frames;
    world.RunFrames(3);
    EXPECT_EQ(w->frames, seen);
    EXPECT_FALSE(again.Running());
}

TEST_F(CoreTest, TimedCallsMessagesAndCallsByName) {
    Object* root = world.CreateObject("Root");
    Object* kid = world.CreateObject("Kid", root);
    Object* quiet = world.CreateObject("Quiet", root);
    auto* r = root->AddComponent<Recorder>();
    auto* k = kid->AddComponent<Recorder>();
    quiet->AddComponent<Waiter>();  // has no Bump: not an error for a broadcast
    r->Invoke("Bump", 0);
    // Even a delay of 0 does not run inside Invoke itself; the call waits for the next step.
    EXPECT_EQ(r->counter, 0);
    world.Step(1 / 60.f);
    EXPECT_EQ(r->counter, 1);  // 0 s runs in the next frame
    r->Invoke("Bump", 0.5f);
    world.RunSeconds(0.4f);
    EXPECT_EQ(r->counter, 1);
    // The two runs add up to 0.6 seconds, just past the delay of 0.5. The counter rises by one, so
    // the timed call fires once and does not repeat.
    world.RunSeconds(0.2f);
    EXPECT_EQ(r->counter, 2);
    // The result is the number of receivers: the recorders on Root and Kid. Quiet is visited too
    // but does not count.
    EXPECT_EQ(root->BroadcastMessage("Add", 10), 2);
    EXPECT_EQ(r->counter, 12);
    EXPECT_EQ(k->counter, 10);
    // SendMessage stays on its own object, so Root's counter goes from 12 to 13 and Kid's stays at
    // 10.
    EXPECT_EQ(root->SendMessage("Add", 1), 1);
    EXPECT_EQ(k->counter, 10);
    LogCapture log;
    EXPECT_EQ(quiet->SendMessage("Add", 1), 0);
    EXPECT_TRUE(log.Errors().empty());
    // The last argument makes a missing receiver an error; the same call without it returned 0 and
    // logged nothing.
    quiet->SendMessage("Add", 1, true);
    EXPECT_EQ(log.Errors().size(), 1u);
    // An argument of the wrong kind is refused with one line.
    Binding wrong{Ref<Object>(root), "Recorder.Add", Value("seven"), true};
    wrong.Invoke();
    EXPECT_EQ(log.Errors().size(), 2u);
    // Still 13: the text argument was turned down before Add could run.
    EXPECT_EQ(r->counter, 13);
}

TEST_F(CoreTest, BrokenDataNamesFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "counter": "x"}]}]}])",
         "test.json, object /A/B, field Recorder.counter: expected a whole number"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "nope": 1}]}])",
         "test.json, object /A, field Recorder.nope: no such field"},
        {R"([{"name": "A", "components": [{"type": "NoSuchThing"}]}])",
         "test.json, object /A, field NoSuchThing: unknown component type"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "other": "@/Missing"}]}])",
         "the reference @/Missing names no object"},
        {"[{\"name\": \"A\",\n \"position\": [1, 2,]}]", "test.json: line 2, column"},
    };
    for (auto& c : cases) {
        std::string error;
        auto trees = ReadObjectsFromText(world, c.json, "test.json", &error);
        // A mistake anywhere discards the whole text. In the first case A is well formed and only
        // its child B is wrong, yet no tree comes back.
        EXPECT_TRUE(trees.empty());
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(CoreTest, ScenesLoadAtFrameEndKeepKeptObjectsAndSurviveBrokenData) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("carshop-core-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    fs::create_directories(dir / "Resources/Things");
    std::ofstream(dir / "Scenes/One.json")
        << R"({"objects": [{"name": "One", "components": [{"type": "Recorder", "label": "one"}]}]})";
    std::ofstream(dir / "Scenes/Two.json")
        << R"({"objects": [{"name": "Two", "children": [{"template": "Things/Box", "name": "Box1"}]}]})";
    std::ofstream(dir / "Scenes/Broken.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
    // "@Lid" has no leading slash and names a child of the object that holds the component. It
    // therefore still fits when the scene gives the copy another name, Box1, under another parent.
    std::ofstream(dir / "Resources/Things/Box.json")
        << R"({"name": "Box", "components": [{"type": "Recorder", "label": "box", "other": "@Lid"}], "children": [{"name": "Lid"}]})";
    world.dataDirectory = dir.string();

    std::vector<std::string> loaded;
    world.AddSceneLoadedHandler(
        [&](const std::string& n) { loaded.push_back(n + ":" + std::to_string(Events().size())); });
    // LoadSceneNow replaces the scene before it returns, whereas LoadScene below only records the
    // request until the frame ends.
    ASSERT_TRUE(world.LoadSceneNow("One"));
    Object* keeper = world.CreateObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    world.LoadScene("Two");
    EXPECT_NE(world.Find("One"), nullptr);  // not before the frame ends
    Take();
    world.Step(1 / 60.f);
    EXPECT_EQ(world.Find("One"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    Object* box = world.Find("/Two/Box1");
    ASSERT_NE(box, nullptr);
    // The reference leads to the Lid under Box1, the child created for this use of the template.
    EXPECT_EQ(box->GetComponent<Recorder>()->other.Get(), box->FindChild("Lid"));
    EXPECT_EQ(world.ActiveSceneName(), "Two");
    // The event came after the new scene's creation steps.
    ASSERT_EQ(loaded.size(), 2u);
    auto e = Take();
    EXPECT_NE(std::find(e.begin(), e.end(), "box.Awake"), e.end());

    LogCapture log;
    std::string failed;
    // The callback is given the name of the scene that failed, which lets a game react although
    // LoadScene itself has returned long before.
    world.onSceneLoadFailed = [&](const std::string& s, const std::string&) { failed = s; };
    world.LoadScene("Broken");
    world.Step(1 / 60.f);
    EXPECT_EQ(failed, "Broken");
    EXPECT_EQ(world.ActiveSceneName(), "Two");  // the old scene stays
    EXPECT_NE(world.Find("/Two/Box1"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Scenes/Broken.json, object /X"), std::string::npos) << log.Errors()[0];
    EXPECT_FALSE(world.LoadSceneNow("../One"));

    // Resources by folder come sorted by name; a missing one is empty, not an error.
    std::ofstream(dir / "Resources/Things/Alpha.json") << R"({"name": "Alpha"})";
    auto all = world.GetResources().LoadAll<Template>("Things");
    ASSERT_EQ(all.size(), 2u);
    // Box.json was written first, so the order comes from the names and not from the time of
    // writing.
    EXPECT_EQ(all[0]->Name(), "Alpha");
    EXPECT_EQ(all[1]->Name(), "Box");
    EXPECT_EQ(world.GetResources().Load<Template>("Things/Nothing"), nullptr);
    fs::remove_all(dir);
}

}  // namespace

namespace {
// Two unrelated types that both have a member a, so a clash over the registered name cannot be
// mistaken for a clash over members.
struct FirstOfAName : eng::Component {
    int a = 0;
    int b = 0;
    void Go() {}
};
struct SecondOfAName : eng::Component {
    int a = 0;
};
}  // namespace

TEST(Registry, RefusesASecondTypeUnderATakenNameAndAMemberNamedTwice) {
    eng::LogCapture capture;
    eng::TypeBuilder<FirstOfAName>("TakenNameForTest").Field("a", &FirstOfAName::a).Method("Go", &FirstOfAName::Go);
    EXPECT_TRUE(capture.Errors().empty());
    // A second block for the same type merges; a name it repeats is refused, field or operation.
    eng::TypeBuilder<FirstOfAName>("TakenNameForTest")
        .Field("b", &FirstOfAName::b)
        .Field("a", &FirstOfAName::b)
        .Field("Go", &FirstOfAName::b);
    const eng::TypeInfo* t = eng::Registry::Find("TakenNameForTest");
    ASSERT_NE(t, nullptr);
    // Only a and b are there. The refused second a and the field Go added nothing; fields and
    // methods share one set of names, so the method Go blocks a field called Go.
    EXPECT_EQ(t->fields.size(), 2u);
    EXPECT_EQ(capture.Count("registers \"a\" twice"), 1);
    EXPECT_EQ(capture.Count("registers \"Go\" twice"), 1);
    // Another type under the name is refused: the name keeps meaning the first.
    eng::TypeBuilder<SecondOfAName>("TakenNameForTest").Field("a", &SecondOfAName::a);
    EXPECT_EQ(capture.Count("is taken by another type"), 1);
    EXPECT_EQ(eng::Registry::Find("TakenNameForTest")->cppType, std::type_index(typeid(FirstOfAName)));
    // The refused type is not registered at all: looking it up by its C++ type finds nothing
    // either.
    EXPECT_EQ(eng::Registry::Find(std::type_index(typeid(SecondOfAName))), nullptr);
    // The three are the repeated a, the repeated Go and the taken type name.
    EXPECT_EQ(capture.Errors().size(), 3u);
    capture.Clear();
}

namespace {
enum class Screen { Garage, Upgrade, Paint };
struct Screened : eng::Component {
    Screen screen = Screen::Garage;
};
}  // namespace
// The names follow the order of the enumerators, so the first text belongs to Garage with value 0.
// Reordering only one of the two lists would give values the wrong names.
CARSHOP_ENUM_NAMES(Screen, "Garage", "Upgrade", "Paint");

TEST(Registry, NamedEnumReadsAndWritesAsItsName) {
    eng::TypeBuilder<Screened>("ScreenedForTest").Field("screen", &Screened::screen);
    const eng::FieldInfo* f = eng::Registry::Find("ScreenedForTest")->FindField("screen");
    ASSERT_NE(f, nullptr);
    // A named enum presents itself as a string field, so readers and writers treat it as text.
    EXPECT_EQ(f->type.kind, eng::FieldKind::String);
    Screened s;
    EXPECT_EQ(*f->get(s).As<std::string>(), "Garage");
    EXPECT_TRUE(f->set(s, eng::Value(std::string("Paint"))));
    EXPECT_EQ(s.screen, Screen::Paint);
    // A name outside the set, or a number, leaves the field as it was.
    EXPECT_FALSE(f->set(s, eng::Value(std::string("Tuning"))));
    // 1 is the underlying value of Upgrade, yet it is refused: only names are accepted.
    EXPECT_FALSE(f->set(s, eng::Value(1)));
    EXPECT_EQ(s.screen, Screen::Paint);
    EXPECT_EQ(eng::EnumName(Screen::Upgrade), "Upgrade");
    // 7 lies outside the three named values and gives an empty text instead of reading past the
    // names.
    EXPECT_EQ(eng::EnumName(static_cast<Screen>(7)), "");
}
