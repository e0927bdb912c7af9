// The cost of one physics step of free-roam driving: the player car (four wheel casts, the
// controller's drivetrain and aids) and 30 traffic-sized bodies on a height-field terrain.
//   BM_PhysicsStep_CarAndTraffic        traffic cars: a 1200 kg box riding on four wheel colliders,
//                                       each steered round the centre at about 45 km/h, the player
//                                       lapping inside them
//   BM_PhysicsStep_CarAndSlidingBoxes   the worst case: the same boxes dragged over the terrain on
//                                       their bellies, every one in contact with its triangles
//   BM_PhysicsStep_CarAndParkedBoxes    the boxes at rest (asleep)
#include <benchmark/benchmark.h>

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

enum class Traffic { Wheeled, Sliding, Parked };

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
        hf->SetEnabled(false);
        hf->columns = hf->rows = n;
        hf->size = {400, 3, 400};
        hf->buildMesh = false;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) hf->heights.push_back(0.5f + 0.25f * std::sin(i * 0.3f) * std::cos(j * 0.25f));
        hf->SetEnabled(true);

        auto t = world.GetResources().Load<Template>("TestTrack/StarterCar");
        car = world.Instantiate(*t->Root(), {20, 3, 0}, Quat::Identity());
        vc = car->GetComponent<VehicleController>();

        for (int k = 0; k < 30; ++k) {
            float a = k * 2 * Pi / 30, r = Lane(k);
            Object* o = world.CreateObject("Traffic");
            o->SetPosition({r * std::cos(a), 3, r * std::sin(a)});
            o->SetRotation(Quat::LookRotation({-std::sin(a), 0, std::cos(a)}));
            auto* box = o->AddComponent<BoxCollider>();
            box->size = {1.8f, 1.5f, 4.4f};
            auto* rb = o->AddComponent<Rigidbody>();
            rb->mass = 1200;
            traffic.push_back(rb);
            trafficWheels.emplace_back();
            if (kind != Traffic::Wheeled) continue;
            box->center = {0, 1.1f, 0};  // the body rides above its wheels
            rb->centerOfMass = {0, 0.6f, 0};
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
        world.RunFrames(100, 0.02f);
    }

    int respawns = 0;

    static float Lane(int k) { return 40 + (k % 5) * 25.0f; }

    // A body that left the terrain or lies on its roof starts again on its circle.
    void Respawn(Rigidbody* rb, int k) {
        float a = k * 2 * Pi / 30, r = Lane(k);
        rb->GetObject().SetPositionAndRotation({r * std::cos(a), 3, r * std::sin(a)},
                                               Quat::LookRotation({-std::sin(a), 0, std::cos(a)}));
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
            if (p.y < -5 || std::fabs(p.x) > 195 || std::fabs(p.z) > 195 ||
                (kind == Traffic::Wheeled && o.Up().y < 0.3f)) {
                Respawn(rb, static_cast<int>(k));
                continue;
            }
            Vec3 tangent = Vec3{-p.z, 0, p.x}.Normalized();
            Vec3 v = rb->Velocity();
            if (kind == Traffic::Sliding) {
                Vec3 want = tangent * 12.0f;
                rb->AddForce(Vec3{want.x - v.x, 0, want.z - v.z} * (rb->mass * 1.5f));
            } else if (kind == Traffic::Wheeled) {
                // A traffic driver: steer for the circle, hold 12 m/s.
                Vec3 f = o.Forward();
                float turn = std::atan2(Dot(Cross(f, tangent), Vec3::Up()), Dot(f, tangent)) * Rad2Deg;
                float wide = std::sqrt(p.x * p.x + p.z * p.z) - Lane(static_cast<int>(k));
                float drive = Clamp((12 - Dot(v, f)) * 150, -400, 400);
                auto& w = trafficWheels[k];
                w[0]->steerAngle = w[1]->steerAngle = Clamp(turn * 1.5f - wide * 3, -30, 30);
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
        Vec3 tangent{-radial.z, 0, radial.x};
        float radius = std::sqrt(c.x * c.x + c.z * c.z);
        float turn = std::atan2(Dot(Cross(f, tangent), Vec3::Up()), Dot(f, tangent));
        vc->steerInput = Clamp(turn * 2 - (radius - 20) * 0.1f, -1, 1);
        vc->gasInput = vc->speed < 50 ? 0.7f : 0.0f;
        world.Step(0.02f);
    }
};

void Run(benchmark::State& state, Traffic kind) {
    TrafficScene scene(kind);
    long long before = PhysicsWorld::Find(scene.world)->StepCount();
    for (auto _ : state) scene.Step();
    long long steps = PhysicsWorld::Find(scene.world)->StepCount() - before;
    state.counters["physicsStepsPerFrame"] = double(steps) / double(state.iterations());
    int awake = 0;
    float speed = 0;
    for (Rigidbody* rb : scene.traffic) {
        awake += !rb->IsSleeping();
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

}  // namespace

BENCHMARK_MAIN();
