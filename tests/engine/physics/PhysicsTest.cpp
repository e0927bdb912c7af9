/*
 * Drives the physics engine through small scenes and compares positions, velocities, ray hits and
 * event logs with values worked out by hand. Each test builds objects from a few helpers, lets
 * time pass in steps of 0.02 s, and then reads the results back from the objects or from rays.
 * Events are checked through a recording component placed on the objects concerned, whose text
 * lines show both what arrived and in what order. Log errors are captured for the whole test and
 * fail it at the end, unless the test has said that it provokes one. Objects destroyed in mid-test
 * need a step before their place is used again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/SceneReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/GltfFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"

using namespace eng;

namespace {

// Writes down every physics event it receives.
class EventLog : public Component {
   public:
    // One line for each event in order of arrival, with triggers and collisions in the same list,
    // so a test can also check that an exit came before a hit.
    std::vector<std::string> lines;
    // Filled together with the "hit" lines: entry 0 belongs to the first "hit" in the log,
    // whatever trigger lines stand between.
    std::vector<Collision> collisions;
    // Makes the enter handler fail after it has written its line, so the log still shows that the
    // call arrived.
    bool throwOnEnter = false;
    void OnTriggerEnter(Collider* other) override {
        lines.push_back("enter " + other->GetObject().name);
        if (throwOnEnter) ThrowMissing("the prize is gone");
    }
    void OnTriggerExit(Collider* other) override { lines.push_back("exit " + other->GetObject().name); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("hit " + c.collider->GetObject().name);
        collisions.push_back(c);
    }
};

}  // namespace

// The body is empty because there are no fields or methods to register. The macro stands at global
// scope, which is why the unnamed namespace is closed before it and opened again after it.
CARSHOP_COMPONENT(EventLog) {}

namespace {

using Lines = std::vector<std::string>;

// Shared by the plain tests and by the parameterised ones further down, so a change to a helper's
// default size or height shifts the expected numbers in both.
class PhysicsTest : public ::testing::Test {
   protected:
    void TearDown() override {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        if (expectNoErrors) {
            EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
        }
    }
    // By default the slab is 1 thick and centred at y = -0.5, which puts its top at y = 0. A unit
    // cube therefore rests at y = 0.5, the height many tests look for.
    Object* Ground(Vec3 size = {200, 1, 200}, Vec3 at = {0, -0.5f, 0}) {
        Object* g = world.CreateObject("Ground");
        g->SetPosition(at);
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }
    // The body's fields are set after the component is added but before any step runs, so the
    // first step already sees the mass and the size.
    Object* Box(const std::string& name, Vec3 at, float mass = 1, Vec3 size = {1, 1, 1}) {
        Object* o = world.CreateObject(name);
        o->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        o->AddComponent<Rigidbody>()->mass = mass;
        return o;
    }
    // Has no Rigidbody of its own, so a test needs a moving body to set it off.
    Object* Trigger(const std::string& name, Vec3 at, Vec3 size) {
        Object* o = world.CreateObject(name);
        o->SetPosition(at);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = true;
        return o;
    }
    PhysicsWorld& Physics() { return PhysicsWorld::Ensure(world); }
    // Frames of exactly one physics step each.
    void Steps(int n) {
        // Fifty steps make one second, which is how the step counts in the tests turn into times
        // and fall distances.
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    // Dereferences without a check: the object must have a Rigidbody, as those from Box do.
    static Rigidbody& Body(Object* o) { return *o->GetComponent<Rigidbody>(); }

    World world;
    // Declared after the world, so it is built later and destroyed earlier; it cannot hold
    // anything logged while the world itself is being constructed.
    LogCapture capture;
    // Cleared by tests that cause an error on purpose and then check the captured text themselves.
    bool expectNoErrors = true;
};

TEST_F(PhysicsTest, BodiesFallRestAndFollowTheirSettings) {
    Ground();
    Object* falling = Box("Falling", {0, 5, 0});
    Object* floating = Box("Floating", {3, 5, 0});
    Body(floating).useGravity = false;
    Steps(25);
    // 25 steps are 0.5 s, so the speed is 9.81 * 0.5 = 4.9 downward. The box has dropped about 1.3
    // m from y = 5 by then and is still in free fall.
    EXPECT_NEAR(Body(falling).Velocity().y, -9.81f * 0.5f, 0.05f);
    Steps(150);
    EXPECT_NEAR(falling->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(Body(falling).Velocity().Length(), 0, 0.05f);
    EXPECT_NEAR(floating->Position().y, 5, 1e-4f);
    // Changed fields take effect at the next step, a sleeping body included.
    Body(floating).useGravity = true;
    // Ten steps are 0.2 s, a drop of roughly 0.2 m from y = 5, which clears the 4.9 bound.
    Steps(10);
    EXPECT_LT(floating->Position().y, 4.9f);
    Physics().SetGravity({0, 0, 0});
    // Without this the box would keep the speed it gained while falling, about 2 m/s, and drift on
    // even with gravity off.
    Body(floating).SetVelocity({});
    float y = floating->Position().y;
    Steps(10);
    EXPECT_NEAR(floating->Position().y, y, 1e-4f);
}

TEST_F(PhysicsTest, InterpolatedBodiesMoveSmoothlyBetweenSteps) {
    Physics().SetGravity({});
    Object* smooth = Box("Smooth", {0, 0, 0});
    Body(smooth).interpolate = true;
    Object* stepped = Box("Stepped", {5, 0, 0});
    for (Object* o : {smooth, stepped}) Body(o).SetVelocity({0, 0, 10});
    // Lets both bodies get under way before the first positions are taken, so the start does not
    // count as a still frame.
    world.RunFrames(10, 1 / 60.f);
    // At 60 frames a second over 50 steps a second, one frame in six sees no step.
    int stillFrames[2] = {0, 0};
    float last[2] = {smooth->Position().z, stepped->Position().z};
    for (int i = 0; i < 60; ++i) {
        world.Step(1 / 60.f);
        float now[2] = {smooth->Position().z, stepped->Position().z};
        for (int k = 0; k < 2; ++k) {
            // A body shown only at its physics steps moves either 0 or 10 * 0.02 = 0.2 m in a
            // frame, so anything under 1e-4 means that no step fell in it.
            if (now[k] - last[k] < 1e-4f) ++stillFrames[k];
            if (k == 0) {
                // An even frame covers 10 / 60 = 0.167 m. The 0.04 tolerance would let a full step
                // of 0.2 through but not a frame without movement.
                EXPECT_NEAR(now[k] - last[k], 10 / 60.f, 0.04f) << i;
            }
            last[k] = now[k];
        }
    }
    EXPECT_EQ(stillFrames[0], 0);
    // 60 frames last one second and hold 50 steps, which leaves about ten frames without one; the
    // bound of nine allows for where the window happens to begin.
    EXPECT_GE(stillFrames[1], 9);
    // Shown a step behind at most, and moved by the game like any other body.
    EXPECT_NEAR(smooth->Position().z, stepped->Position().z, 10 * 0.02f + 1e-3f);
    smooth->SetPosition({0, 0, -50});
    world.Step(1 / 60.f);
    // One frame at 10 m/s adds at most a step's 0.2 m. Blending from the old place, more than 10 m
    // on the positive side, would land far outside the tolerance.
    EXPECT_NEAR(smooth->Position().z, -50, 0.25f);
}

TEST_F(PhysicsTest, ForcesActInEveryMode) {
    Physics().SetGravity({});
    struct Case {
        ForceMode mode;
        Vec3 push;
        Vec3 expectedVelocity;  // after one step, mass 4
    };
    // Force and Impulse are divided by the mass, the other two are not; Force and Acceleration are
    // also multiplied by the step time. So 40 * 0.02 / 4 = 0.2 and 10 * 0.02 = 0.2, while 8 / 4 =
    // 2 and 3 stays 3.
    std::vector<Case> cases{
        {ForceMode::Force, {40, 0, 0}, {40 * 0.02f / 4, 0, 0}},
        {ForceMode::Acceleration, {10, 0, 0}, {10 * 0.02f, 0, 0}},
        {ForceMode::Impulse, {8, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, {3, 0, 0}, {3, 0, 0}},
    };
    for (auto& c : cases) {
        Object* o = Box("Pushed", {0, 10, 0}, 4);
        Body(o).AddForce(c.push, c.mode);
        Steps(1);
        Vec3 v = Body(o).Velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-3f) << static_cast<int>(c.mode);
        // The next box is created at the same spot, so this one must be out of the simulation
        // first or the two would overlap and push each other; the step after the call sees to
        // that.
        world.Destroy(o);
        Steps(1);
    }
    // In the body's own axes: a body turned a quarter to the right pushes "forward" along +x.
    Object* turned = Box("Turned", {0, 10, 0}, 2);
    turned->SetEulerAngles({0, 90, 0});
    // 4 over a mass of 2 gives a speed of 2, all of it along world x after the quarter turn.
    Body(turned).AddRelativeForce({0, 0, 4}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(Body(turned).Velocity().x, 2, 1e-3f);
    EXPECT_NEAR(Body(turned).Velocity().z, 0, 1e-3f);
    // A push off the centre of mass turns it; through the centre it does not.
    Object* spun = Box("Spun", {5, 10, 0}, 1);
    Body(spun).AddForceAtPosition({0, 0, 1}, spun->Position() + Vec3{0.5f, 0, 0}, ForceMode::Impulse);
    Object* straight = Box("Straight", {-5, 10, 0}, 1);
    Body(straight).AddForceAtPosition({0, 0, 1}, straight->Position(), ForceMode::Impulse);
    Steps(1);
    // The arm of 0.5 along x and the impulse of 1 along z give an angular impulse of -0.5 about y.
    // Over an inertia of 1/6 that is about -3 rad/s, hence the absolute value.
    EXPECT_GT(std::fabs(Body(spun).AngularVelocity().y), 0.5f);
    EXPECT_NEAR(Body(straight).AngularVelocity().Length(), 0, 1e-4f);
    // Torque impulse over the inertia: a unit cube of 1 kg has I = 1/6.
    Object* twisted = Box("Twisted", {10, 10, 0}, 1);
    // Drag would take a little off the spin within the step and blur the expected 1 / (1/6) = 6
    // rad/s.
    Body(twisted).angularDrag = 0;
    Body(twisted).AddTorque({0, 1, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(Body(twisted).AngularVelocity().y, 6, 0.1f);
}

TEST_F(PhysicsTest, ExplosionsPushWithinTheirRadiusOnly) {
    Physics().SetGravity({});
    Object* near = Box("Near", {2, 0, 0});
    Object* far = Box("Far", {5, 0, 0});
    Object* outside = Box("Outside", {0, 0, 12});
    // The arguments after the strength are the centre, the radius and the upward modifier, which
    // is 0 here so that the pushes stay level.
    for (Object* o : {near, far, outside}) Body(o).AddExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    Steps(1);
    Vec3 vn = Body(near).Velocity(), vf = Body(far).Velocity();
    EXPECT_GT(vn.x, 0);
    EXPECT_GT(vf.x, 0);
    EXPECT_GT(vn.x, vf.x) << "stronger closer in";
    // The near box is centred at x = 2 and its closest face is at 1.5, so it gets 100 * (1 - 0.15)
    // = 85. Measured from its centre it would be 80, outside the tolerance.
    EXPECT_NEAR(vn.x, 100 * (1 - 1.5f / 10), 0.5f)
        << "full force fading to nothing at the radius, from the nearest point";
    // Its closest face is at z = 11.5, beyond the radius of 10, so the velocity must be exactly
    // zero and not merely small.
    EXPECT_EQ(Body(outside).Velocity(), Vec3{});
    // The upward modifier lifts what it throws.
    Object* lifted = Box("Lifted", {3, 0, 0});
    // The blast centre and the box are both at y = 0, so the push itself has no upward part
    // without the modifier.
    Body(lifted).AddExplosionForce(50, {0, 0, 0}, 10, 2, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(Body(lifted).Velocity().y, 1);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    Physics().SetGravity({});
    Object* rail = Box("Rail", {0, 0, 0});
    Body(rail).constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    Steps(1);
    Body(rail).AddForce({5, 0, 5}, ForceMode::VelocityChange);
    // Pushes and spins along frozen and free axes together: only the z part may show, about 5 *
    // 0.2 = 1 m after ten steps.
    Body(rail).AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(rail->Position().x, 0, 1e-5f);
    EXPECT_GT(rail->Position().z, 0.9f);
    EXPECT_NEAR(Body(rail).AngularVelocity().Length(), 0, 1e-5f);
    // Lifted again at run time.
    Body(rail).constraints = RigidbodyConstraints::None;
    // A changed field takes effect at the next step, so one goes by before the push.
    Steps(1);
    Body(rail).AddForce({5, 0, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_GT(rail->Position().x, 0.4f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndPushOthers) {
    Ground();
    Object* pusher = Box("Pusher", {-3, 0.5f, 0}, 50);
    Body(pusher).isKinematic = true;
    Object* crate = Box("Crate", {0, 0.5f, 0}, 1);
    Steps(20);
    for (int i = 0; i < 100; ++i) {
        // 0.05 m a step is 2.5 m/s, and a hundred steps carry the pusher from x = -3 to x = 2. The
        // target is computed from the current position, so each move needs its own step.
        Body(pusher).MovePosition(pusher->Position() + Vec3{0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->Position().y, 0.5f, 1e-4f) << "no gravity on a kinematic body";
    EXPECT_NEAR(pusher->Position().x, 2, 1e-3f);
    // The pusher's front face ends at 2 + 0.5 = 2.5, so a crate whose centre is beyond that has
    // been pushed and not run through.
    EXPECT_GT(crate->Position().x, 2.5f) << "pushed ahead";
    // Switching it to dynamic hands it to gravity.
    Body(pusher).isKinematic = false;
    // Put well clear of the crate and 5 m up, where 30 steps of gravity drop it about 1.8 m.
    pusher->SetPosition({20, 5, 0});
    Steps(30);
    EXPECT_LT(pusher->Position().y, 4);
}

TEST_F(PhysicsTest, CentreOfMassMovesWhereTheBodyBalances) {
    Ground();
    // A plank resting on a narrow block: a centre of mass beyond the support tips it over.
    Object* support = world.CreateObject("Support");
    support->SetPosition({0, 0.5f, 0});
    support->AddComponent<BoxCollider>()->size = {0.2f, 1, 2};
    Object* plank = Box("Plank", {0, 1.1f, 0}, 5, {4, 0.2f, 1});
    // The support reaches only to x = 0.1 on either side, so a balance point at 1.2 is far past
    // its edge.
    Body(plank).centerOfMass = {1.2f, 0, 0};
    Steps(60);
    // Folds the angle into the range from -180 to 180: a reading of 340 becomes -20. A negative
    // turn about z lowers the +x end, the heavy one.
    float tilt = std::remainder(plank->EulerAngles().z, 360.0f);
    EXPECT_LT(tilt, -15) << "tipped toward its heavy end";
    EXPECT_GT(Body(plank).WorldCenterOfMass().x, plank->Position().x) << "offset moves with the body";
    // The object keeps its own pose: the offset is not added to where it rests.
    Object* still = Box("Still", {10, 0.5f, 0}, 5);
    Body(still).centerOfMass = {0, -0.3f, 0};
    Steps(100);
    EXPECT_NEAR(still->Position().x, 10, 1e-3f);
    // If the offset leaked into the object's pose, the height would be wrong by 0.3, ten times the
    // tolerance.
    EXPECT_NEAR(still->Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, TriggersReportEachEntryOnceToBothSides) {
    Object* zone = Trigger("Zone", {0, 5, 0}, {4, 2, 4});
    zone->tag = "Finish";
    auto* zoneLog = zone->AddComponent<EventLog>();
    // A body whose two colliders are on a child and on itself: one entry, not two.
    Object* ball = Box("Ball", {0, 10, 0}, 1);
    Object* part = world.CreateObject("Part", ball);
    part->SetLocalPosition({0, -0.6f, 0});
    // The sphere's lowest point is 0.9 below the ball's origin and the box's is 0.5, so the sphere
    // leads on the way down.
    part->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* bodyLog = ball->AddComponent<EventLog>();
    auto* partLog = part->AddComponent<EventLog>();
    Steps(150);
    ASSERT_LT(ball->Position().y, 0);
    // The part's sphere went in first: the entry, and the exit, name it.
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Part", "exit Part"}));
    EXPECT_EQ(bodyLog->lines, (Lines{"enter Zone", "exit Zone"}));
    // Both the body's object and the child that holds the touching collider are told, each once.
    EXPECT_EQ(partLog->lines, (Lines{"enter Zone", "exit Zone"}));
    EXPECT_TRUE(world.Find("Zone")->GetComponent<BoxCollider>()->CompareTag("Finish"));
}

TEST_F(PhysicsTest, AStoppedTriggerCallStopsOnlyThatReceiver) {
    expectNoErrors = false;
    Object* zone = Trigger("Pickup", {0, 5, 0}, {4, 2, 4});
    auto* broken = zone->AddComponent<EventLog>();
    broken->throwOnEnter = true;
    auto* fine = zone->AddComponent<EventLog>();
    Box("Car", {0, 10, 0});
    Steps(150);
    // The exit still arrives after the failed enter: one stopped call does not shut the component
    // out of later events.
    EXPECT_EQ(broken->lines, (Lines{"enter Car", "exit Car"}));
    EXPECT_EQ(fine->lines, (Lines{"enter Car", "exit Car"}));
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("EventLog.OnTriggerEnter stopped: the prize is gone (on /Pickup)"),
              std::string::npos)
        << capture.Errors()[0];
}

TEST_F(PhysicsTest, CollisionsReportTheOtherColliderAndTheImpact) {
    Object* ground = Ground();
    auto* groundLog = ground->AddComponent<EventLog>();
    Object* ball = world.CreateObject("Ball");
    ball->SetPosition({0, 5.5f, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>()->mass = 2;
    auto* ballLog = ball->AddComponent<EventLog>();
    Steps(100);
    // A single line each means that settling and resting on the ground do not report the contact
    // again. Stopping here on a mismatch also protects the reads of collisions[0] below.
    ASSERT_EQ(ballLog->lines, (Lines{"hit Ground"}));
    ASSERT_EQ(groundLog->lines, (Lines{"hit Ball"}));
    const Collision& c = ballLog->collisions[0];
    // The ball's lowest point starts at y = 5, so it lands at sqrt(2 * 9.81 * 5), about 9.9 m/s.
    float impact = std::sqrt(2 * 9.81f * 5);
    EXPECT_NEAR(c.ImpactSpeed(), impact, 0.4f);
    EXPECT_GT(c.relativeVelocity.y, 0) << "the ground comes up at the ball";
    EXPECT_GT(c.impulse.y, 2 * impact * 0.8f) << "the ground stops a 2 kg ball";
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_FALSE(c.rigidbody) << "static ground has no body";
    EXPECT_EQ(groundLog->collisions[0].rigidbody.Get(), ball->GetComponent<Rigidbody>());
    // Each side gets the impulse that acted on itself, so the ground's points down where the
    // ball's points up.
    EXPECT_LT(groundLog->collisions[0].impulse.y, 0);
}

TEST_F(PhysicsTest, CollidersAndBodiesLeaveWithTheirObjects) {
    Object* floor = Ground();
    Object* crate = Box("Crate", {0, 0.5f, 0});
    Steps(30);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
    // Deactivated: frozen where it is and no longer in the world's way.
    crate->SetActive(false);
    Object* other = Box("Other", {0, 3, 0});
    Steps(60);
    // Resting on the crate would give y = 1.5; 0.5 is the height on the bare ground.
    EXPECT_NEAR(other->Position().y, 0.5f, 0.03f) << "fell through where the crate was";
    // The crate is about to come back at this very spot, so the box has to be gone, with a step
    // run, before that.
    world.Destroy(other);
    Steps(1);
    crate->SetActive(true);
    Steps(30);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
    // The floor destroyed: the crate falls.
    world.Destroy(floor);
    Steps(30);
    EXPECT_LT(crate->Position().y, -1);
    // A scene load takes the old bodies away with their objects.
    std::string error;
    auto trees = ReadObjectsFromText(world, R"([{"name": "Only", "components": [{"type": "BoxCollider"}]}])",
                                     "scene.json", &error);
    ASSERT_EQ(error, "");
    // The trees already read are held apart in their own variable until they are adopted, so this
    // clears the old scene without touching them.
    for (auto& r : world.Roots()) world.Destroy(r.get());
    Steps(1);
    world.AdoptAll(std::move(trees));
    RaycastHit hit;
    EXPECT_TRUE(Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider->GetObject().name, "Only");
}

// Leaving closes the physics lists up in batches: whatever the order of leaving, the colliders
// still there answer rays and hold bodies, and none of the gone ones does.
TEST_F(PhysicsTest, CollidersLeavingInAnyOrderLeaveTheRestWhole) {
    // Posts are 1 m wide and 3 m apart, so the ray above each x can meet that post and no
    // neighbour.
    const int n = 300;
    std::vector<Object*> posts;
    for (int i = 0; i < n; ++i) {
        Object* o = world.CreateObject("Post" + std::to_string(i));
        o->SetPosition({i * 3.0f, 0.5f, 0});
        o->AddComponent<BoxCollider>()->size = {1, 1, 1};
        posts.push_back(o);
    }
    // A body with two colliders on children: its leaving leaves them behind as static ones.
    Object* cart = world.CreateObject("Cart");
    cart->SetPosition({0, 0.5f, 20});
    cart->AddComponent<Rigidbody>()->isKinematic = true;
    for (float x : {-2.0f, 2.0f}) {
        Object* part = world.CreateObject("Part", cart);
        part->SetLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>()->size = {1, 1, 1};
    }
    Steps(1);
    // Every third one, then the rest of the first half from the back, then the body alone.
    std::vector<bool> gone(n, false);
    for (int i = 0; i < n; i += 3) gone[i] = true;
    // Counts from 149 down to 0. Together with the multiples of three, 200 posts go and 100 stay;
    // the last one, number 299, is not a multiple of three and is among those left.
    for (int i = n / 2; i-- > 0;) gone[i] = true;
    for (int i = 0; i < n; i += 3) world.Destroy(posts[i]);
    Steps(1);
    // Multiples of three were destroyed in the first pass, so their pointers must not be used
    // again.
    for (int i = n / 2; i-- > 0;)
        if (i % 3) world.Destroy(posts[i]);
    // Removes the component alone; the cart object and its two parts stay in the world.
    world.Destroy(cart->GetComponent<Rigidbody>());
    Steps(1);
    Object* crate = Box("Crate", {(n - 1) * 3.0f, 2, 0});
    Steps(60);
    EXPECT_NEAR(crate->Position().y, 1.5f, 0.05f) << "fell through the last post";
    for (int i = 0; i < n; ++i) {
        RaycastHit hit;
        // The crate stands on the last post and would take the ray before it, so its body is
        // ignored.
        bool found = Physics().Raycast({i * 3.0f, 5, 0}, {0, -1, 0}, 10, &hit, &Body(crate));
        ASSERT_EQ(found, !gone[i]) << "post " << i;
        if (found) {
            EXPECT_EQ(hit.collider->GetObject().name, "Post" + std::to_string(i));
        }
    }
    for (float x : {-2.0f, 2.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics().Raycast({x, 5, 20}, {0, -1, 0}, 10, &hit)) << "the cart's part at " << x;
        EXPECT_EQ(hit.collider->AttachedRigidbody(), nullptr);
    }
}

TEST_F(PhysicsTest, RaysAreExactOnLongBoxes) {
    // A 4 km runway: the general cast Bullet offers loses centimetres on shapes this long.
    Object* strip = Ground({80, 1, 4000}, {0, -0.5f, 1500});
    for (float z : {0.0f, 1.3f, 700.0f, 3400.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics().Raycast({3, 0.48f, z}, {0, -1, 0}, 1, &hit));
        EXPECT_NEAR(hit.distance, 0.48f, 1e-4f) << z;
        EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
        EXPECT_EQ(hit.collider, strip->GetComponent<BoxCollider>());
    }
    // Rotated boxes and spheres too; triggers and the ignored body are passed through.
    Object* ramp = world.CreateObject("Ramp");
    ramp->SetPosition({0, 1, 10});
    ramp->SetEulerAngles({-30, 0, 0});
    ramp->AddComponent<BoxCollider>()->size = {4, 0.2f, 6};
    RaycastHit hit;
    // No step is run in this test, so a ray has to see objects where they were just placed.
    ASSERT_TRUE(Physics().Raycast({0, 5, 10}, {0, -1, 0}, 10, &hit));
    // The ramp is 0.2 thick and tilted by 30 degrees, so straight above its centre the surface is
    // 0.1 / cos 30 = 0.115 higher.
    EXPECT_NEAR(hit.point.y, 1 + 0.1f / std::cos(30 * Deg2Rad), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -std::sin(30 * Deg2Rad), 1e-3f);
    Trigger("Zone", {0, 3, 20}, {4, 2, 4});
    Object* ball = world.CreateObject("Ball");
    ball->SetPosition({0, 1, 20});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = ball->AddComponent<Rigidbody>();
    // The trigger fills y = 2 to 4, between the ray's start and the ball; the hit has to be the
    // ball's top at 1 + 0.5.
    ASSERT_TRUE(Physics().Raycast({0, 6, 20}, {0, -1, 0}, 10, &hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    ASSERT_TRUE(Physics().Raycast({0, 6, 20}, {0, -1, 0}, 10, &hit, rb));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
}

TEST_F(PhysicsTest, HeightFieldMatchesItsMeshAndHoldsThingsUp) {
    Object* hill = world.CreateObject("Hill");
    hill->SetPosition({5, 1, -3});
    hill->AddComponent<MeshRenderer>();
    auto* hf = hill->AddComponent<HeightFieldCollider>();
    hf->columns = 5;
    hf->rows = 4;
    hf->size = {20, 3, 15};
    // Needs columns * rows values, 5 * 4 = 20 here. The grid has four gaps across 20 m and three
    // across 15 m, so points are 5 m apart both ways.
    hf->heights = {0, 0, 0, 0, 0, 0, 1, 2, 1, 0, 0, 2, 4, 2, 0, 0, 0, 1, 0, 0};
    // Enabled after its data is in: the collider and the renderer's mesh come from it.
    hf->SetEnabled(false);
    hf->SetEnabled(true);
    auto mesh = hill->GetComponent<MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertices.size(), 20u);
    for (auto& v : mesh->vertices) {
        Vec3 w = hill->TransformPoint(v.position);
        float y;
        ASSERT_TRUE(hf->SampleHeight(w.x, w.z, &y));
        EXPECT_NEAR(y, w.y, 1e-4f);
        // Rays along the very border may slip past it: test the inner points.
        Vec3 l = v.position;
        // Border points lie at x = 10 or z = 7.5 either way, so this leaves the 3 * 2 inner ones
        // for the ray test.
        if (std::fabs(l.x) > 9.9f || std::fabs(l.z) > 7.4f) continue;
        RaycastHit hit;
        ASSERT_TRUE(Physics().Raycast({w.x, 50, w.z}, {0, -1, 0}, 100, &hit));
        EXPECT_NEAR(hit.point.y, w.y, 2e-3f);
    }
    // Between the grid points the physics and the sampled height agree as well.
    for (Vec3 p : {Vec3{2.3f, 0, -1.7f}, Vec3{7.9f, 0, 0.4f}, Vec3{-3.5f, 0, -6}}) {
        float y;
        ASSERT_TRUE(hf->SampleHeight(p.x, p.z, &y));
        RaycastHit hit;
        ASSERT_TRUE(Physics().Raycast({p.x, 50, p.z}, {0, -1, 0}, 100, &hit));
        EXPECT_NEAR(hit.point.y, y, 2e-3f) << p.x << " " << p.z;
    }
    float outside;
    // Outside the field the call answers false, and the height variable is not read.
    EXPECT_FALSE(hf->SampleHeight(100, 0, &outside));
    // A ball dropped on the flat corner triangle comes to rest on it.
    Object* ball = world.CreateObject("Ball");
    // One metre in from both borders at the hill's corner. The hill stands at y = 1 and the
    // corner's heights are 0, so a ball of radius 0.5 rests at 1.5.
    ball->SetPosition({-4, 3, -9.5f});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    Steps(200);
    EXPECT_NEAR(ball->Position().y, 1.5f, 0.05f);
    EXPECT_NEAR(ball->Position().x, -4, 0.05f);
}

TEST_F(PhysicsTest, BrokenHeightFieldDataIsReportedAndIgnored) {
    expectNoErrors = false;
    Object* hill = world.CreateObject("Hill");
    auto* hf = hill->AddComponent<HeightFieldCollider>();
    hf->columns = 4;
    hf->rows = 4;
    // A 4 by 4 grid needs sixteen heights and gets three.
    hf->heights = {1, 2, 3};
    hf->SetEnabled(false);
    hf->SetEnabled(true);
    Steps(1);
    // One error in all is allowed for adding the component, switching it off and on, and stepping.
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("HeightFieldCollider on /Hill needs"), std::string::npos) << capture.Errors()[0];
    EXPECT_FALSE(Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, nullptr));
}

TEST_F(PhysicsTest, MeshCollidersKeepTrianglesOrTheirHull) {
    // Static: every triangle of a ramp.
    Object* ramp = world.CreateObject("Ramp");
    ramp->SetLocalScale({4, 2, 8});
    ramp->AddComponent<MeshRenderer>()->mesh = Mesh::Wedge();
    // Is given no mesh of its own, so it has to take the renderer's.
    ramp->AddComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 10, 2}, {0, -1, 0}, 20, &hit));
    // At z = 2 on a ramp from -4 to 4 the slope has climbed 6 / 8 of its height of 2, which starts
    // at y = -1: -1 + 1.5 = 0.5.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f) << "three quarters up the slope";
    // On a body: its convex hull, which rests on the ground like the box it is.
    Ground();
    Object* block = world.CreateObject("Block");
    block->SetPosition({10, 3, 0});
    auto* mc = block->AddComponent<MeshCollider>();
    mc->mesh = Mesh::Box();
    block->AddComponent<Rigidbody>();
    Steps(120);
    EXPECT_NEAR(block->Position().y, 0.5f, 0.06f);
}

struct StaticChange {
    // Becomes the end of the test's name, so it must be unique and hold nothing but letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and get all they need
    // as arguments.
    void (*change)(World& world, Object* lot, Object* floor);
    bool falls;
};

class StaticColliderChangeTest : public PhysicsTest, public ::testing::WithParamInterface<StaticChange> {};

// Static geometry is not polled each step, yet whatever the game does to it reaches the body
// asleep on top.
TEST_P(StaticColliderChangeTest, ReachesTheBodyAsleepOnIt) {
    Object* lot = world.CreateObject("Lot");
    Object* floor = world.CreateObject("Floor", lot);
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
    Object* crate = Box("Crate", {5, 0.5f, 0});
    Steps(200);
    // The case means nothing with an awake crate, so the test stops here if four seconds were not
    // enough to put it to sleep.
    ASSERT_TRUE(Body(crate).IsSleeping());
    GetParam().change(world, lot, floor);
    Steps(60);
    if (GetParam().falls) {
        EXPECT_LT(crate->Position().y, -0.3f);
    } else {
        EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
        // A change that was never made must not wake the crate either.
        EXPECT_TRUE(Body(crate).IsSleeping());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticColliderChangeTest,
    ::testing::Values(StaticChange{"Untouched", [](World&, Object*, Object*) {}, false},
                      StaticChange{"MovedAway",
                                   [](World&, Object*, Object* f) {
                                       f->SetPosition({0, -3, 0});
                                   },
                                   true},
                      StaticChange{"ParentMoved",
                                   [](World&, Object* lot, Object*) {
                                       lot->SetPosition({0, -3, 0});
                                   },
                                   true},
                      StaticChange{"Tilted",
                                   [](World&, Object*, Object* f) {
                                       // The crate stands at x = 5, where this turn raises the
                                       // middle of the slab to about -0.5 + 5 * tan 30 = 2.4. The
                                       // slab passes over the crate, and nothing is left beneath
                                       // it.
                                       f->SetEulerAngles({0, 0, 30});
                                   },
                                   true},
                      StaticChange{"ShrunkByScale",
                                   [](World&, Object*, Object* f) {
                                       // 200 * 0.02 leaves a strip 4 m wide that ends at x = 2,
                                       // short of the crate at x = 5.
                                       f->SetLocalScale({0.02f, 1, 1});
                                   },
                                   true},
                      StaticChange{"Reparented",
                                   [](World& w, Object*, Object* f) {
                                       Object* low = w.CreateObject("Low");
                                       low->SetPosition({0, -3, 0});
                                       // With false the floor keeps its local position, so under
                                       // the new parent it drops to y = -3.5.
                                       f->SetParent(low, false);
                                   },
                                   true},
                      StaticChange{"ResizedInPlace",
                                   [](World&, Object*, Object* f) {
                                       auto* box = f->GetComponent<BoxCollider>();
                                       box->size = {4, 1, 200};
                                       // Writing to the field tells nobody, and static colliders
                                       // are not polled, so the new size has to be announced.
                                       box->FieldsChanged();
                                   },
                                   true},
                      StaticChange{"Deactivated", [](World&, Object*, Object* f) { f->SetActive(false); }, true},
                      StaticChange{"Destroyed", [](World& w, Object*, Object* f) { w.Destroy(f); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggersAmongThousandsOfStaticCollidersReportEachCrossingOnce) {
    Ground({400, 1, 400});
    Object* city = world.CreateObject("City");
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 50; ++j) {
            Object* b = world.CreateObject("Block", city);
            // The grid has a block exactly at the origin, for i = 30 and j = 25, and that is where
            // the ball lands.
            b->SetPosition({-90 + i * 3.0f, 0.5f, -75 + j * 3.0f});
            b->AddComponent<BoxCollider>();
        }
    // A ball falls through a gate onto a block and comes to rest there.
    Object* gate = Trigger("Gate", {0, 4, 0}, {2, 1, 2});
    auto* gateLog = gate->AddComponent<EventLog>();
    Object* ball = world.CreateObject("Ball");
    ball->SetPosition({0, 8, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<EventLog>();
    Steps(300);
    ASSERT_NEAR(ball->Position().y, 1.3f, 0.05f) << "rests on the block at the origin";
    ASSERT_TRUE(Body(ball).IsSleeping());
    EXPECT_EQ(gateLog->lines, (Lines{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->lines, (Lines{"enter Gate", "exit Gate", "hit Block"}));
    // The gate brought down over the sleeping ball and taken away again.
    gate->SetPosition({0, 1.3f, 0});
    // The gate now covers y = 0.8 to 1.8 around the ball at 1.3. Neither object has moved by
    // physics, so the entry must come from the gate being placed there.
    Steps(5);
    gate->SetPosition({0, 20, 0});
    Steps(5);
    EXPECT_EQ(gateLog->lines, (Lines{"enter Ball", "exit Ball", "enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->lines, (Lines{"enter Gate", "exit Gate", "hit Block", "enter Gate", "exit Gate"}));
}

TEST_F(PhysicsTest, AMeshColliderTakesTheSameMeshFileAsTheRenderer) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("carshop-gltf-physics-" + std::to_string(::getpid()));
    gltf_fixture::Write(dir / "Resources/Meshes", "Squares", gltf_fixture::TwoSquares("Squares", "Red"));
    world.dataDirectory = dir.string();
    std::string error;
    auto trees = ReadObjectsFromText(world, R"([{"name": "Deck", "components": [
        {"type": "MeshRenderer", "mesh": "Meshes/Squares"}, {"type": "MeshCollider", "mesh": "Meshes/Squares"}]}])",
                                     "scene.json", &error);
    ASSERT_EQ(error, "");
    world.AdoptAll(std::move(trees));
    // Done after the trees are adopted; from here on the checks work from what has been loaded,
    // not from the files.
    fs::remove_all(dir);
    RaycastHit hit;
    // The upper square, where our x is the file's mirrored.
    ASSERT_TRUE(Physics().Raycast({-1, 10, 1}, {0, -1, 0}, 20, &hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    // With x left as it is in the file, the square would be found on this side instead.
    EXPECT_FALSE(Physics().Raycast({1, 10, 1}, {0, -1, 0}, 20, &hit));
    // Compares the meshes themselves: naming the same file twice must give one shared mesh, not
    // two equal copies.
    EXPECT_EQ(world.Find("Deck")->GetComponent<MeshRenderer>()->mesh,
              world.Find("Deck")->GetComponent<MeshCollider>()->SharedMesh());
}

}  // namespace
