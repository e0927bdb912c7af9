#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"

using namespace eng;

namespace {

// What the drawing must gather, found the slow way: every drawing component that is enabled,
// not destroyed and on an object active in the scene, in tree order.
std::vector<const Component*> WalkedDrawables(const World& world) {
    std::vector<const Component*> out;
    std::function<void(const Object&)> walk = [&](const Object& o) {
        if (!o.ActiveInHierarchy()) return;
        for (auto& c : o.Components())
            if (dynamic_cast<const DrawnComponent*>(c.get()) && c->Enabled() && !c->LifecycleState().destroyed)
                out.push_back(c.get());
        for (auto& ch : o.Children()) walk(*ch);
    };
    for (auto& r : world.Roots()) walk(*r);
    return out;
}

std::vector<const Component*> Listed(const World& world) {
    std::vector<const Component*> out;
    for (const DrawList::Entry& e : DrawList::Of(world)) out.push_back(e.component);
    return out;
}

// A car with body and wheel renderers and a light, a lamp post with a flare, a camera, smoke.
struct Street {
    World world;
    Object* car = nullptr;
    Object* wheel = nullptr;
    Object* lamp = nullptr;
    Object* garage = nullptr;  // starts inactive
    MeshRenderer* body = nullptr;
    MeshRenderer* tyre = nullptr;
    Light* headLight = nullptr;
    Street() {
        world.CreateObject("Camera")->AddComponent<Camera>();
        car = world.CreateObject("Car");
        body = car->AddComponent<MeshRenderer>();
        headLight = car->AddComponent<Light>();
        wheel = world.CreateObject("Wheel", car);
        tyre = wheel->AddComponent<MeshRenderer>();
        lamp = world.CreateObject("Lamp");
        lamp->AddComponent<Projector>();
        world.CreateObject("Glow", lamp)->AddComponent<LensFlare>();
        world.CreateObject("Smoke", car)->AddComponent<ParticleSystem>();
        world.CreateObject("Collider only");  // draws nothing: never listed
        garage = world.CreateObject("Garage");
        garage->SetActive(false);
        world.CreateObject("Shelf", garage)->AddComponent<MeshRenderer>();
    }
};

struct Change {
    const char* name;
    std::function<void(Street&)> apply;
};

class DrawListTest : public ::testing::TestWithParam<Change> {};

// The list is kept by the lifecycle's enable, disable and destroy steps; after any change it
// holds what a walk of the whole tree would find, no more and no less.
TEST_P(DrawListTest, HoldsWhatAWalkOfTheTreeFinds) {
    auto sorted = [](std::vector<const Component*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    Street s;
    ASSERT_EQ(sorted(Listed(s.world)), sorted(WalkedDrawables(s.world)));
    GetParam().apply(s);
    auto listed = sorted(Listed(s.world));
    EXPECT_EQ(listed, sorted(WalkedDrawables(s.world)));
    // Asked again, the same, and nothing listed twice.
    EXPECT_EQ(sorted(Listed(s.world)), listed);
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DrawListTest,
    ::testing::Values(Change{"RendererDisabled", [](Street& s) { s.body->SetEnabled(false); }},
                      Change{"RendererDisabledAndEnabledAgain",
                             [](Street& s) {
                                 s.body->SetEnabled(false);
                                 s.body->SetEnabled(true);
                             }},
                      Change{"ParentDeactivated", [](Street& s) { s.car->SetActive(false); }},
                      Change{"ParentDeactivatedAndActivatedAgain",
                             [](Street& s) {
                                 s.car->SetActive(false);
                                 s.car->SetActive(true);
                             }},
                      Change{"InactiveTreeActivated", [](Street& s) { s.garage->SetActive(true); }},
                      Change{"ChildMovedUnderAnInactiveParent", [](Street& s) { s.wheel->SetParent(s.garage); }},
                      Change{"ObjectDestroyed",
                             [](Street& s) {
                                 s.world.Destroy(s.car);
                                 s.world.Step(0.02f);
                             }},
                      Change{"ComponentDestroyed",
                             [](Street& s) {
                                 s.world.Destroy(s.tyre);
                                 s.world.Step(0.02f);
                             }},
                      Change{"ComponentAddedToALiveObject", [](Street& s) { s.lamp->AddComponent<MeshRenderer>(); }},
                      Change{"TreeCopied", [](Street& s) { s.world.Instantiate(*s.car); }},
                      Change{"DisabledComponentOnACopy",
                             [](Street& s) {
                                 s.headLight->SetEnabled(false);
                                 s.world.Instantiate(*s.car);
                             }}),
    [](const ::testing::TestParamInfo<Change>& i) { return i.param.name; });

// The gathering's order is the drawing's: entries keep the order they were enabled in when
// others leave, so that the runs draw alike.
TEST(DrawList, KeepsItsOrderWhenEntriesLeave) {
    Street s;
    std::vector<const Component*> before = Listed(s.world);
    s.headLight->SetEnabled(false);
    s.lamp->SetActive(false);
    std::vector<const Component*> expected;
    for (const Component* c : before)
        if (c != s.headLight && c->GetObject().ActiveInHierarchy()) expected.push_back(c);
    EXPECT_EQ(Listed(s.world), expected);
}

// A world's components leave its list as they are destroyed with it: a later world starts on
// an empty list, whatever address it gets.
TEST(DrawList, AWorldsComponentsLeaveWithIt) {
    for (int i = 0; i < 3; ++i) {
        auto world = std::make_unique<World>();
        EXPECT_TRUE(DrawList::Of(*world).empty());
        world->CreateObject("Box")->AddComponent<MeshRenderer>();
        EXPECT_EQ(DrawList::Of(*world).size(), 1u);
    }
}

}  // namespace
