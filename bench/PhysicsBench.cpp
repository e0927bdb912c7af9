// The cost of one physics step of free-roam driving: the player car (four wheel casts, the
// controller's drivetrain and aids) and 30 traffic-sized bodies on a height-field terrain.
//   BM_PhysicsStep_CarAndTraffic        traffic cars: a 1200 kg box riding on four wheel colliders,
//                                       each steered round the centre at about 45 km/h, the player
//                                       lapping inside them
//   BM_PhysicsStep_CarAndSlidingBoxes   the worst case: the same boxes dragged over the terrain on
//                                       their bellies, every one in contact with its triangles
//   BM_PhysicsStep_CarAndParkedBoxes    the boxes at rest (asleep)
//   BM_PhysicsStep_CarAmongStaticBoxes  the player car lapping a square among 4,000 static boxes
//                                       (a city's kerbs, walls and props) on a flat ground;
//                                       target: at most 1.5 times its raw twin below
//   BM_RawBullet_CarAmongStaticBoxes    its twin in plain Bullet, set up as a careful user would:
//                                       the same boxes as static bodies, a 1,300 kg box on four
//                                       ray-cast springs with drive and side grip, the same lap
//   BM_Teardown_StaticBoxes/N           destroying N static box colliders (one object each, under
//                                       one parent) and the frame that removes them, as a scene
//                                       unload does; target: 16,000 within 3 times its raw twin
//   BM_RawBullet_Teardown/N             its twin: removing and deleting N static Bullet bodies
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"

using namespace eng;

namespace {

// Decides what the constructor builds and what Step does: only Wheeled bodies get wheels and a
// driver, Sliding ones are pushed by a force, and Parked ones get no input.
enum class Traffic { Wheeled, Sliding, Parked };

// The constructor builds and settles the scene, and each Step drives every body and then advances
// the world once. The raw pointers refer to objects created in `world`. Index k links a body, its
// wheels and its lane, so `traffic` and `trafficWheels` must keep the same order.
struct TrafficScene {
    World world;
    Object* car = nullptr;
    VehicleController* vc = nullptr;
    std::vector<Rigidbody*> traffic;
    std::vector<std::vector<WheelCollider*>> trafficWheels;
    Traffic kind;

    explicit TrafficScene(Traffic k) : kind(k) {
        Log::SetEcho(false);
        // 400 m of rolling terrain, a sample every 6.25 m.
        const int n = 65;
        auto* terrain = world.CreateObject("Terrain");
        auto* hf = terrain->AddComponent<HeightFieldCollider>();
        // Kept off until the size and all heights are in place, then enabled below, so the
        // collider is not active with a partial height list.
        hf->SetEnabled(false);
        hf->columns = hf->rows = n;
        hf->size = {400, 3, 400};
        hf->buildMesh = false;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) hf->heights.push_back(0.5f + 0.25f * std::sin(i * 0.3f) * std::cos(j * 0.25f));
        hf->SetEnabled(true);

        auto t = world.GetResources().Load<Template>("TestTrack/StarterCar");
        // Starts on the circle of radius 20 that Step steers for, facing along it.
        car = world.Instantiate(*t->Root(), {20, 3, 0}, Quat::Identity());
        vc = car->GetComponent<VehicleController>();

        for (int k = 0; k < 30; ++k) {
            // Bodies stand 12 degrees apart: k = 1 sits at 12 degrees in the lane of radius 65.
            float a = k * 2 * Pi / 30, r = Lane(k);
            Object* o = world.CreateObject("Traffic");
            o->SetPosition({r * std::cos(a), 3, r * std::sin(a)});
            // The direction (-sin a, 0, cos a) is the circle's tangent, the same way round as the
            // tangent in Step, so each body starts out facing its course.
            o->SetRotation(Quat::LookRotation({-std::sin(a), 0, std::cos(a)}));
            auto* box = o->AddComponent<BoxCollider>();
            box->size = {1.8f, 1.5f, 4.4f};
            auto* rb = o->AddComponent<Rigidbody>();
            rb->mass = 1200;
            traffic.push_back(rb);
            // Added for bodies without wheels too, which keeps the indices aligned with `traffic`.
            trafficWheels.emplace_back();
            if (kind != Traffic::Wheeled) continue;
            // The box now spans 0.35 to 1.85 above the origin. The centre of mass set next lies
            // half a metre below the box's middle, which helps against tipping over.
            box->center = {0, 1.1f, 0};  // the body rides above its wheels
            rb->centerOfMass = {0, 0.6f, 0};
            // The two front wheels come first, because Step steers entries 0 and 1.
            for (Vec3 p : {Vec3{-0.8f, 0.45f, 1.4f}, Vec3{0.8f, 0.45f, 1.4f}, Vec3{-0.8f, 0.45f, -1.4f},
                           Vec3{0.8f, 0.45f, -1.4f}}) {
                Object* w = world.CreateObject("Wheel", o);
                w->SetLocalPosition(p);
                auto* wc = w->AddComponent<WheelCollider>();
                wc->radius = 0.35f;
                wc->suspensionDistance = 0.2f;
                wc->suspensionSpring.spring = 30000;
                wc->suspensionSpring.damper = 3500;
                trafficWheels.back().push_back(wc);
            }
        }
        // Two seconds for the bodies to drop from a height of 3 and settle before anything is
        // measured.
        world.RunFrames(100, 0.02f);
    }

    int respawns = 0;

    // Five lanes of radius 40, 65, 90, 115 and 140, six bodies in each, all outside the player's
    // circle of 20.
    static float Lane(int k) { return 40 + (k % 5) * 25.0f; }

    // A body that left the terrain or lies on its roof starts again on its circle.
    void Respawn(Rigidbody* rb, int k) {
        // Repeats the constructor's placement, so `k` must be the body's index in `traffic`.
        float a = k * 2 * Pi / 30, r = Lane(k);
        rb->GetObject().SetPositionAndRotation({r * std::cos(a), 3, r * std::sin(a)},
                                               Quat::LookRotation({-std::sin(a), 0, std::cos(a)}));
        // Without clearing both velocities the body would carry its old motion into the new place.
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        ++respawns;
    }

    // One frame of exactly one physics step, the traffic driven round the centre.
    void Step() {
        for (size_t k = 0; k < traffic.size(); ++k) {
            Rigidbody* rb = traffic[k];
            Object& o = rb->GetObject();
            Vec3 p = o.Position();
            // The limit of 195 lies 5 m inside the terrain's half width of 200. An up.y below 0.3
            // means a tilt of more than about 72 degrees.
            if (p.y < -5 || std::fabs(p.x) > 195 || std::fabs(p.z) > 195 ||
                (kind == Traffic::Wheeled && o.Up().y < 0.3f)) {
                Respawn(rb, static_cast<int>(k));
                continue;
            }
            Vec3 tangent = Vec3{-p.z, 0, p.x}.Normalized();
            Vec3 v = rb->Velocity();
            if (kind == Traffic::Sliding) {
                // The force grows with the missing speed: from rest, 12 m/s short times 1.5 times
                // 1200 kg gives 21600 N. The vertical part stays zero and is left to gravity and
                // contact.
                Vec3 want = tangent * 12.0f;
                rb->AddForce(Vec3{want.x - v.x, 0, want.z - v.z} * (rb->mass * 1.5f));
            } else if (kind == Traffic::Wheeled) {
                // A traffic driver: steer for the circle, hold 12 m/s.
                Vec3 f = o.Forward();
                // The cross product gives the sine with its sign and the dot product the cosine,
                // so atan2 yields a signed angle over the full circle.
                float turn = std::atan2(Dot(Cross(f, tangent), Vec3::Up()), Dot(f, tangent)) * Rad2Deg;
                // Positive when the body is outside its lane, negative when inside.
                float wide = std::sqrt(p.x * p.x + p.z * p.z) - Lane(static_cast<int>(k));
                // At 10 m/s the result is 300; the limit of 400 is reached about 2.7 m/s away from
                // the target speed.
                float drive = Clamp((12 - Dot(v, f)) * 150, -400, 400);
                auto& w = trafficWheels[k];
                // Corrects heading and distance together: 10 degrees off course and 2 m too wide
                // gives 15 - 6 = 9 degrees of steering.
                w[0]->steerAngle = w[1]->steerAngle = Clamp(turn * 1.5f - wide * 3, -30, 30);
                // The sign of `drive` selects motor or brake, so the two never act together.
                for (WheelCollider* wc : w) {
                    wc->motorTorque = drive > 0 ? drive : 0;
                    wc->brakeTorque = drive < 0 ? -drive : 0;
                }
            }
        }
        // The player laps the inner circle, inside the traffic, at about 50 km/h.
        Vec3 c = car->Position();
        if (std::fabs(c.x) > 180 || std::fabs(c.z) > 180 || c.y < -10 || car->Up().y < 0.3f) {
            car->SetPositionAndRotation({20, 3, 0}, Quat::Identity());
            vc->Body()->SetVelocity({});
            ++respawns;
        }
        Vec3 f = car->Forward();
        Vec3 radial = Vec3{c.x, 0, c.z}.Normalized();
        // A quarter turn of the radial: at (20, 0, 0) it gives (0, 0, 1), the heading the car
        // starts with.
        Vec3 tangent{-radial.z, 0, radial.x};
        float radius = std::sqrt(c.x * c.x + c.z * c.z);
        float turn = std::atan2(Dot(Cross(f, tangent), Vec3::Up()), Dot(f, tangent));
        // Here the angle is in radians and the result is a fraction of full steering: 0.2 rad off
        // course at radius 22 gives 0.4 - 0.2 = 0.2.
        vc->steerInput = Clamp(turn * 2 - (radius - 20) * 0.1f, -1, 1);
        // A plain on-off speed hold: part throttle below 50 km/h, coasting above.
        vc->gasInput = vc->speed < 50 ? 0.7f : 0.0f;
        world.Step(0.02f);
    }
};

void Run(benchmark::State& state, Traffic kind) {
    TrafficScene scene(kind);
    // Read after the constructor has settled the scene, so those steps do not count. The
    // physicsStepsPerFrame counter then shows whether a frame really held one step.
    long long before = PhysicsWorld::Find(scene.world)->StepCount();
    for (auto _ : state) scene.Step();
    long long steps = PhysicsWorld::Find(scene.world)->StepCount() - before;
    state.counters["physicsStepsPerFrame"] = double(steps) / double(state.iterations());
    int awake = 0;
    float speed = 0;
    for (Rigidbody* rb : scene.traffic) {
        awake += !rb->IsSleeping();
        // Each body adds its share of the average, converted from m/s to km/h.
        speed += rb->Velocity().Length() * 3.6f / scene.traffic.size();
    }
    state.counters["awakeTraffic"] = awake;
    state.counters["trafficKmh"] = speed;
    state.counters["carKmh"] = scene.vc->speed;
    state.counters["respawns"] = scene.respawns;
}

void BM_PhysicsStep_CarAndTraffic(benchmark::State& state) { Run(state, Traffic::Wheeled); }
void BM_PhysicsStep_CarAndSlidingBoxes(benchmark::State& state) { Run(state, Traffic::Sliding); }
void BM_PhysicsStep_CarAndParkedBoxes(benchmark::State& state) { Run(state, Traffic::Parked); }
BENCHMARK(BM_PhysicsStep_CarAndTraffic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_CarAndSlidingBoxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_CarAndParkedBoxes)->Unit(benchmark::kMicrosecond);

// 4,000 boxes in blocks of a grid of streets, the middle street square kept clear for the lap.
template <class F>
void ForEachCityBox(F&& place) {
    int placed = 0;
    for (int i = -26; i < 26 && placed < 4000; ++i)
        for (int j = -50; j < 50 && placed < 4000; ++j) {
            float x = i * 9.0f + 4.5f, z = j * 4.0f + 2.0f;
            if (std::fabs(x) < 60 && std::fabs(z) < 60) continue;  // the lap
            place(Vec3{x, 1.0f, z}, Vec3{3, 2, 2});
            ++placed;
        }
}

// Steering for a lap of radius 30 round the origin at about 50 km/h; `steer` in [-1, 1].
void LapInputs(Vec3 c, Vec3 f, float speedKmh, float* steer, float* gas) {
    // The same steering rule as the player's in TrafficScene, with radius 30. Both city scenes
    // call it, so their cars follow the same lap; at (30, 1, 0) facing +z the steering is 0.
    Vec3 radial = Vec3{c.x, 0, c.z}.Normalized();
    Vec3 tangent{-radial.z, 0, radial.x};
    float radius = std::sqrt(c.x * c.x + c.z * c.z);
    float turn = std::atan2(Dot(Cross(f, tangent), Vec3::Up()), Dot(f, tangent));
    *steer = Clamp(turn * 2 - (radius - 30) * 0.1f, -1, 1);
    *gas = speedKmh < 50 ? 0.7f : 0.0f;
}

// The engine's side of the comparison. RawCity repeats its ground, boxes, start point, reset
// limits and step length, so a change to one belongs in the other too.
struct CityScene {
    World world;
    Object* car = nullptr;
    VehicleController* vc = nullptr;
    int respawns = 0;

    CityScene() {
        Log::SetEcho(false);
        Object* ground = world.CreateObject("Ground");
        // A slab 1 m thick centred at -0.5 puts its top at y = 0, where the boxes stand.
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {600, 1, 600};
        Object* city = world.CreateObject("City");
        ForEachCityBox([&](Vec3 p, Vec3 size) {
            Object* o = world.CreateObject("Block", city);
            o->SetPosition(p);
            // No Rigidbody is added to a block, which leaves it static.
            o->AddComponent<BoxCollider>()->size = size;
        });
        auto t = world.GetResources().Load<Template>("TestTrack/StarterCar");
        car = world.Instantiate(*t->Root(), {30, 1, 0}, Quat::Identity());
        vc = car->GetComponent<VehicleController>();
        // The warm-up already drives, so timing begins with the car moving on its lap.
        for (int i = 0; i < 100; ++i) Step();
    }

    void Step() {
        Vec3 c = car->Position();
        if (std::fabs(c.x) > 55 || std::fabs(c.z) > 55 || c.y < -5 || car->Up().y < 0.3f) {
            car->SetPositionAndRotation({30, 1, 0}, Quat::Identity());
            vc->Body()->SetVelocity({});
            ++respawns;
        }
        // Writes straight into the controller's inputs, before the world's step uses them.
        LapInputs(c, car->Forward(), vc->speed, &vc->steerInput, &vc->gasInput);
        world.Step(0.02f);
    }
};

void BM_PhysicsStep_CarAmongStaticBoxes(benchmark::State& state) {
    CityScene scene;
    for (auto _ : state) scene.Step();
    int boxes = 0;
    ForEachCityBox([&](Vec3, Vec3) { ++boxes; });
    state.counters["staticBoxes"] = boxes;
    state.counters["carKmh"] = scene.vc->speed;
    state.counters["respawns"] = scene.respawns;
}

// Plain Bullet doing the same work.
struct RawCity {
    // A world of static boxes.
    struct Base {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher{&config};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btRigidBody>> statics;

        Base() {
            world.setGravity(btVector3(0, -9.81f, 0));
            world.setForceUpdateAllAabbs(false);
        }
        ~Base() {
            for (auto& b : statics) world.removeRigidBody(b.get());
        }
        void AddStatic(Vec3 p, Vec3 size) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            statics.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(statics.back().get());
        }
    };
    Base base;
    btDiscreteDynamicsWorld& world = base.world;
    std::vector<std::unique_ptr<btCollisionShape>>& shapes = base.shapes;
    std::unique_ptr<btDefaultMotionState> carMotion;
    std::unique_ptr<btRigidBody> car;
    float steer = 0, gas = 0;
    int respawns = 0;

    void AddStatic(Vec3 p, Vec3 size) { base.AddStatic(p, size); }

    RawCity() {
        AddStatic({0, -0.5f, 0}, {600, 1, 600});
        ForEachCityBox([&](Vec3 p, Vec3 size) { AddStatic(p, size); });
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.2f)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1300, inertia);
        carMotion =
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(30, 1, 0)));
        car = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1300, carMotion.get(), shapes.back().get(), inertia));
        car->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(car.get());
        for (int i = 0; i < 100; ++i) Step();
    }

    void Step() {
        btTransform t = car->getWorldTransform();
        btVector3 c = t.getOrigin();
        // The columns of the basis are the car's own axes in world space: x right, y up, z
        // forward.
        btVector3 up = t.getBasis().getColumn(1), fwd = t.getBasis().getColumn(2), right = t.getBasis().getColumn(0);
        if (std::fabs(c.x()) > 55 || std::fabs(c.z()) > 55 || c.y() < -5 || up.y() < 0.3f) {
            car->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(30, 1, 0)));
            car->setLinearVelocity(btVector3(0, 0, 0));
            car->setAngularVelocity(btVector3(0, 0, 0));
            ++respawns;
        }
        btVector3 v = car->getLinearVelocity();
        LapInputs({c.x(), c.y(), c.z()}, {fwd.x(), fwd.y(), fwd.z()}, v.length() * 3.6f, &steer, &gas);
        // Four wheels: a ray each, a spring and damper along it, drive and side grip at the contact.
        const btVector3 mounts[4] = {
            {-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f}, {0.8f, -0.2f, -1.3f}};
        for (int k = 0; k < 4; ++k) {
            // Each ray runs 0.8 m from its mount, down along the car's own axis and not the
            // world's.
            btVector3 from = t * mounts[k], to = from - up * 0.8f;
            struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
                using ClosestRayResultCallback::ClosestRayResultCallback;
                const btCollisionObject* self = nullptr;
                // The rays start inside the car's own box, so that body is left out. In Bullet the
                // proxy's client object is the collision object itself.
                bool needsCollision(btBroadphaseProxy* p) const override {
                    return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
                }
            } ray(from, to);
            ray.self = car.get();
            world.rayTest(from, to, ray);
            // A wheel in the air adds no force.
            if (!ray.hasHit()) continue;
            // The offset from the centre of mass, in world axes, which both the velocity query and
            // applyForce expect.
            btVector3 rel = ray.m_hitPointWorld - car->getCenterOfMassPosition();
            btVector3 pv = car->getVelocityInLocalPoint(rel);
            // The spring's free length is 0.5 m. At rest each wheel carries about 3190 N, a
            // quarter of the car's weight, which takes about 0.08 m of compression.
            float compress = 0.5f - ray.m_closestHitFraction * 0.8f;
            // The damper term works against movement along the spring, and the floor of 0 keeps
            // the wheel from pulling the car down.
            float spring = std::max(0.0f, compress * 40000 - pv.dot(up) * 3000);
            // Only the front wheels, 0 and 1, turn; full steering is 0.5 rad, about 29 degrees.
            btVector3 wheelFwd = k < 2 ? fwd.rotate(up, steer * 0.5f) : fwd;
            btVector3 wheelSide = k < 2 ? right.rotate(up, steer * 0.5f) : right;
            // The side term would cancel half the sideways speed of a quarter of the car's mass in
            // one step: 325 / 0.02 * 0.5 = 8125 N for each m/s. All four wheels drive.
            btVector3 force =
                up * spring + wheelFwd * (gas * 2000) - wheelSide * (pv.dot(wheelSide) * 1300 * 0.25f / 0.02f * 0.5f);
            car->applyForce(force, rel);
        }
        // With 0 substeps Bullet takes a single step of exactly the given time and carries no
        // remainder over.
        world.stepSimulation(0.02f, 0, 0.02f);
    }

    ~RawCity() { world.removeRigidBody(car.get()); }
};

void BM_RawBullet_CarAmongStaticBoxes(benchmark::State& state) {
    RawCity scene;
    for (auto _ : state) scene.Step();
    // Uses the same counter names as the engine's version, so the two laps can be compared side by
    // side.
    state.counters["carKmh"] = scene.car->getLinearVelocity().length() * 3.6f;
    state.counters["respawns"] = scene.respawns;
}

BENCHMARK(BM_PhysicsStep_CarAmongStaticBoxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBullet_CarAmongStaticBoxes)->Unit(benchmark::kMicrosecond);

// N boxes on a grid 4 m apart, none touching another.
template <class F>
void ForEachGridBox(int n, F&& place) {
    int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
    for (int k = 0; k < n; ++k) place(Vec3{(k % side) * 4.0f, 1.0f, (k / side) * 4.0f}, Vec3{2, 2, 2});
}

void BM_Teardown_StaticBoxes(benchmark::State& state) {
    Log::SetEcho(false);
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        Object* city = world->CreateObject("City");
        ForEachGridBox(n, [&](Vec3 p, Vec3 size) {
            Object* o = world->CreateObject("Block", city);
            o->SetPosition(p);
            o->AddComponent<BoxCollider>()->size = size;
        });
        // A few frames, so that the boxes are in Bullet and a step has run over them.
        for (int i = 0; i < 3; ++i) world->Step(0.02f);
        PhysicsWorld::Find(*world)->Flush();
        state.ResumeTiming();
        world->Destroy(city);
        world->Step(0.02f);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["colliders"] = n;
}

void BM_RawBullet_Teardown(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawCity::Base>();
        ForEachGridBox(n, [&](Vec3 p, Vec3 size) { raw->AddStatic(p, size); });
        for (int i = 0; i < 3; ++i) raw->world.stepSimulation(0.02f, 0, 0.02f);
        state.ResumeTiming();
        for (auto& b : raw->statics) raw->world.removeRigidBody(b.get());
        raw->statics.clear();
        raw->shapes.clear();
        raw->world.stepSimulation(0.02f, 0, 0.02f);
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["colliders"] = n;
}

// Fewer rounds for the big ones: building 64,000 boxes takes seconds, outside the timing.
BENCHMARK(BM_Teardown_StaticBoxes)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(4000)->Iterations(20);
BENCHMARK(BM_RawBullet_Teardown)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(4000)->Iterations(20);
BENCHMARK(BM_Teardown_StaticBoxes)->Unit(benchmark::kMillisecond)->Arg(16000)->Arg(64000)->Iterations(4);
BENCHMARK(BM_RawBullet_Teardown)->Unit(benchmark::kMillisecond)->Arg(16000)->Arg(64000)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
