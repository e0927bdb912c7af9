#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/GroundSurface.h"
#include "engine/vehicle/KeyboardCarDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"

using namespace eng;

namespace {

// Receives the controller's crash reports through its binding.
class CrashRecorder : public Component {
   public:
    std::vector<float> sizes;
    void Crashed(float size) { sizes.push_back(size); }
};

}  // namespace

CARSHOP_COMPONENT(CrashRecorder) { t.Method("Crashed", &CrashRecorder::Crashed); }

namespace {

constexpr float kFrame = 1.0f / 60;

// The test track's stock starter car on a long flat strip of its own.
class VehicleTest : public ::testing::Test {
   protected:
    void SetUp() override {
        Object* g = world.CreateObject("Strip");
        g->SetPosition({0, -0.5f, 1500});
        g->AddComponent<BoxCollider>()->size = {80, 1, 4000};
        car = Spawn({0, 0.05f, 0});
    }
    void TearDown() override { EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front(); }

    Object* Spawn(Vec3 at) {
        auto t = world.GetResources().Load<Template>("TestTrack/StarterCar");
        EXPECT_TRUE(t);
        Object* o = world.Instantiate(*t->Root(), at, Quat::Identity());
        vc = o->GetComponent<VehicleController>();
        rb = o->GetComponent<Rigidbody>();
        return o;
    }
    void Frames(int n) { world.RunFrames(n, kFrame); }
    float Kmh() const { return rb->Velocity().Length() * 3.6f; }
    // Full gas until the speed is reached; the seconds it took (or -1).
    float AccelerateTo(float kmh, float limitSeconds = 60) {
        vc->gasInput = 1;
        for (int i = 0; i < limitSeconds * 60; ++i) {
            Frames(1);
            if (Kmh() >= kmh) return (i + 1) * kFrame;
        }
        return -1;
    }
    // Back at the start, at rest, with the pedals released.
    void Restart() {
        car->SetPositionAndRotation({0, 0.05f, 0}, Quat::Identity());
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        vc->gasInput = vc->brakeInput = vc->steerInput = vc->handbrakeInput = 0;
        vc->SetDriftMode(false);
        Frames(60);
    }
    WheelCollider& Wc(int i) { return *vc->Wheel(i)->Collider(); }
    // A handbrake flick into a right-hander, then countersteer that holds the tail near 30 degrees.
    struct Slide {
        float peakAngle = 0;
        int driftingFrames = 0;
    };
    Slide HandbrakeTurn() {
        AccelerateTo(80);
        vc->steerInput = 1;
        vc->handbrakeInput = 1;
        vc->gasInput = 0.7f;
        Slide s;
        for (int i = 0; i < 240; ++i) {
            if (i == 24) vc->handbrakeInput = 0;
            if (i > 24) vc->steerInput = Clamp(-(vc->driftAngle - 30) / 25 - rb->AngularVelocity().y * 0.3f, -1, 1);
            Frames(1);
            s.peakAngle = std::max(s.peakAngle, vc->driftAngle);
            if (vc->drifting) ++s.driftingFrames;
        }
        return s;
    }

    World world;
    LogCapture capture;
    Object* car = nullptr;
    VehicleController* vc = nullptr;
    Rigidbody* rb = nullptr;
};

TEST_F(VehicleTest, ParkedCarSettlesOnItsSuspensionAndStaysStill) {
    Frames(120);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Wc(i).isGrounded);
        // The spring carries its share of the weight at the target position.
        EXPECT_NEAR(Wc(i).compression, Wc(i).suspensionSpring.targetPosition, 0.02f) << "wheel " << i;
    }
    float shares = 0;
    for (int i = 0; i < 4; ++i) shares += Wc(i).sprungMass;
    EXPECT_NEAR(shares, rb->mass, 1);
    EXPECT_TRUE(vc->grounded);
    Vec3 parked = car->Position();
    Frames(600);
    EXPECT_LT(Distance(parked, car->Position()), 0.005f);
    EXPECT_LT(rb->Velocity().Length(), 0.01f);
    EXPECT_LT(rb->AngularVelocity().Length(), 0.01f);
    EXPECT_FALSE(vc->drifting);
}

TEST_F(VehicleTest, OnASlopeTheHandbrakeHoldsAndTheGasPullsAway) {
    // A 14 % grade: the car faces up it, rolled back a little before anything grips.
    Object* slope = world.CreateObject("Slope");
    slope->SetPosition({0, 4, 300});
    slope->SetEulerAngles({-8, 0, 0});
    slope->AddComponent<BoxCollider>()->size = {20, 1, 80};
    car->SetPositionAndRotation({0, 4.6f, 300}, Quat::Euler(-8, 0, 0));
    vc->handbrakeInput = 1;
    Frames(120);
    Vec3 held = car->Position();
    Frames(300);
    EXPECT_LT(Distance(held, car->Position()), 0.01f) << "held on the rear wheels";
    vc->handbrakeInput = 0;
    vc->gasInput = 1;
    Frames(180);
    EXPECT_GT(car->Position().z, held.z + 5) << "drives up the hill";
    EXPECT_GT(vc->forwardSpeed, 10);
}

TEST_F(VehicleTest, FullGasReachesTheSpeedSettingThroughEveryGear) {
    std::vector<int> gears{vc->currentGear};
    vc->gasInput = 1;
    float peak = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        Frames(1);
        if (vc->currentGear != gears.back()) gears.push_back(vc->currentGear);
        peak = std::max(peak, Kmh());
    }
    std::vector<int> expected;
    for (int g = 0; g < vc->TotalGears(); ++g) expected.push_back(g);
    EXPECT_EQ(gears, expected);
    EXPECT_NEAR(Kmh(), vc->maxSpeed, vc->maxSpeed * 0.05f);
    EXPECT_LT(peak, vc->maxSpeed * 1.05f);
    RecordProperty("topSpeedKmh", std::to_string(Kmh()));
}

TEST_F(VehicleTest, StarterCarGoesFromZeroToHundredInFiveToNineSeconds) {
    Frames(60);
    float t = AccelerateTo(100, 20);
    RecordProperty("zeroToHundredSeconds", std::to_string(t));
    EXPECT_GE(t, 5.0f);
    EXPECT_LE(t, 9.0f);
    // A bigger engine, or a turbo, does it sooner.
    Restart();
    vc->useTurbo = true;
    vc->turboMultiplier = 20.0f / 14;
    float turbo = AccelerateTo(100, 20);
    EXPECT_GT(turbo, 0);
    EXPECT_LT(turbo, t - 0.2f);
}

TEST_F(VehicleTest, StopsFromHundredWithinFortyFiveMetresWithoutLockingAWheel) {
    struct Case {
        bool abs;
        float stop;
        bool sawLock;
    };
    std::vector<Case> runs;
    for (bool abs : {true, false}) {
        Restart();
        vc->ABS = abs;
        ASSERT_GT(AccelerateTo(100), 0);
        vc->gasInput = 0;
        vc->brakeInput = 1;
        Vec3 from = car->Position();
        bool locked = false, absSeen = false;
        for (int i = 0; i < 600 && Kmh() > 0.5f; ++i) {
            Frames(1);
            // Below walking pace ABS lets go, as real ones do; above it no wheel may stop turning.
            if (Kmh() > 10)
                for (int w = 0; w < 4; ++w) locked |= Wc(w).ForwardSlip() < -0.5f;
            absSeen |= vc->absActive;
        }
        EXPECT_EQ(absSeen, abs);
        runs.push_back({abs, Distance(from, car->Position()), locked});
    }
    RecordProperty("stopWithAbsMetres", std::to_string(runs[0].stop));
    EXPECT_LT(runs[0].stop, 45);
    EXPECT_FALSE(runs[0].sawLock);
    // Without ABS the wheels lock and the car slides further.
    EXPECT_TRUE(runs[1].sawLock);
    EXPECT_GT(runs[1].stop, runs[0].stop + 3);
}

TEST_F(VehicleTest, HandbrakeAndSteerSlideTheCarAndTheDriftFrictionChangesTheSlide) {
    vc->driftAssist = 0;  // the tyres alone
    Slide grip = HandbrakeTurn();
    EXPECT_GT(grip.peakAngle, 30);
    EXPECT_GT(grip.driftingFrames, 60);
    EXPECT_FALSE(vc->drifting) << "the countersteer straightened it";

    // The same flick on the drift curves: less side grip at small angles, so it swings wider
    // and slides longer before the countersteer catches it.
    Restart();
    vc->SetDriftMode(true);
    Slide drift = HandbrakeTurn();
    EXPECT_GT(drift.peakAngle, grip.peakAngle + 10);
    EXPECT_GT(drift.driftingFrames, grip.driftingFrames + 20);
}

TEST_F(VehicleTest, RefreshWheelFrictionSwitchesToTheDriftCurvesAndBack) {
    Frames(2);
    WheelCollider& rl = Wc(2);
    WheelFrictionCurve ownForward = rl.forwardFriction, ownSideways = rl.sidewaysFriction;
    float ownPoint = rl.forceAppPointDistance;
    // Burned tyres lower the stiffness; the drift curves keep whatever stiffness is in place.
    rl.forwardFriction.stiffness = 0.5f;
    rl.forceAppPointDistance = 0.05f;
    Wc(0).forceAppPointDistance = 1.6f;
    vc->driftMode = true;
    vc->RefreshWheelFriction();
    EXPECT_EQ(rl.forwardFriction, (WheelFrictionCurve{0.25f, 1.0f, 0.8f, 0.5f, 0.5f}));
    EXPECT_EQ(rl.sidewaysFriction, (WheelFrictionCurve{0.4f, 1.0f, 0.5f, 0.75f, ownSideways.stiffness}));
    EXPECT_FLOAT_EQ(rl.forceAppPointDistance, 0.1f);
    EXPECT_FLOAT_EQ(Wc(0).forceAppPointDistance, 1.0f);
    // Off again: each wheel's own set-up, stiffness included.
    vc->driftMode = false;
    for (int i = 0; i < 4; ++i) vc->Wheel(i)->RefreshWheelFriction();
    EXPECT_EQ(rl.forwardFriction, ownForward);
    EXPECT_EQ(rl.sidewaysFriction, ownSideways);
    EXPECT_FLOAT_EQ(rl.forceAppPointDistance, ownPoint);
}

TEST_F(VehicleTest, NitroRaisesTheSpeedAndDrainsTheTank) {
    vc->useNOS = true;
    vc->NoS = 100;
    ASSERT_GT(AccelerateTo(vc->maxSpeed * 0.97f), 0);
    Frames(300);
    float governed = Kmh();
    EXPECT_FLOAT_EQ(vc->NoS, 100) << "no boost, no drain";
    vc->boostInput = 2.01f;
    float peak = 0;
    int boostedFrames = 0;
    for (int i = 0; i < 600 && vc->NoS > 0; ++i) {
        Frames(1);
        peak = std::max(peak, Kmh());
        boostedFrames += vc->boosting;
    }
    EXPECT_GT(peak, governed * 1.05f);
    EXPECT_FLOAT_EQ(vc->NoS, 0);
    EXPECT_NEAR(boostedFrames * kFrame, 100 / vc->nosConsumption, 0.1f);
    // An empty tank ends the boost; the air slows the car back to its top speed.
    Frames(600);
    EXPECT_FALSE(vc->boosting);
    EXPECT_LT(Kmh(), peak - 5);
    EXPECT_NEAR(Kmh(), vc->maxSpeed, vc->maxSpeed * 0.03f);
}

TEST_F(VehicleTest, DisabledControllerHoldsTheCarAndIgnoresInput) {
    Frames(60);
    Vec3 parked = car->Position();
    vc->SetEnabled(false);
    vc->gasInput = 1;
    vc->steerInput = 1;
    Frames(180);
    EXPECT_LT(Distance(parked, car->Position()), 0.02f);
    // The control flag holds it the same way.
    vc->SetEnabled(true);
    vc->canControl = false;
    Frames(180);
    EXPECT_LT(Distance(parked, car->Position()), 0.02f);
    EXPECT_FLOAT_EQ(Wc(0).steerAngle, 0);
    vc->canControl = true;
    Frames(60);
    EXPECT_GT(Distance(parked, car->Position()), 1);

    // Disabled while moving: it brakes to a stop.
    vc->SetEnabled(false);
    Frames(300);
    EXPECT_LT(Kmh(), 0.5f);
}

TEST_F(VehicleTest, GearChangesRunForTheShiftDelay) {
    vc->automaticGear = false;
    vc->gearShiftingDelay = 0.5f;
    Frames(5);
    vc->ChangeGear(2);
    EXPECT_TRUE(vc->changingGear);
    vc->ChangeGear(4);  // a change already running is left alone
    Frames(15);
    EXPECT_TRUE(vc->changingGear);
    EXPECT_EQ(vc->currentGear, 0);
    Frames(20);
    EXPECT_FALSE(vc->changingGear);
    EXPECT_EQ(vc->currentGear, 2);

    // Down through first selects reverse; up from reverse selects first.
    vc->gearShiftingDelay = 0;
    vc->ChangeGear(0);
    vc->GearDown();
    EXPECT_EQ(vc->direction, -1);
    vc->gasInput = 1;
    Frames(90);
    EXPECT_LT(vc->forwardSpeed, -3) << "reverse drives backwards";
    vc->GearUp();
    EXPECT_EQ(vc->direction, 1);
    EXPECT_EQ(vc->currentGear, 0);
}

TEST_F(VehicleTest, AutomaticGearboxReversesFromAStandstillOnTheBrake) {
    Frames(30);
    vc->brakeInput = 1;
    Frames(60);
    EXPECT_EQ(vc->direction, -1);
    Frames(90);
    EXPECT_LT(vc->forwardSpeed, -3);
    EXPECT_LE(-vc->forwardSpeed, vc->maxReverseSpeed + 1);
    // The gas pedal brakes the reversing car, then drives it forward again.
    vc->brakeInput = 0;
    vc->gasInput = 1;
    Frames(150);
    EXPECT_EQ(vc->direction, 1);
    EXPECT_GT(vc->forwardSpeed, 3);
}

TEST_F(VehicleTest, SteeringTurnsTheFrontWheelsLessAtSpeed) {
    Frames(10);
    vc->steerInput = 0.5f;
    // The wheels turn toward the input at steerSpeed, not in one step.
    Frames(1);
    EXPECT_GT(Wc(0).steerAngle, 0);
    EXPECT_LE(Wc(0).steerAngle, vc->steerSpeed * 0.02f * 2 + 1e-3f);
    Frames(15);
    EXPECT_NEAR(Wc(0).steerAngle, 0.5f * vc->steerAngle, 0.5f);
    EXPECT_FLOAT_EQ(Wc(2).steerAngle, 0);
    vc->steerInput = 0;
    AccelerateTo(120);
    vc->steerInput = 1;
    Frames(30);
    EXPECT_GT(Wc(0).steerAngle, 0);
    EXPECT_LT(Wc(0).steerAngle, vc->steerAngle * 0.6f);
    // Right is positive: the car heads off toward +x.
    vc->gasInput = 0.3f;
    float x = car->Position().x;
    Frames(90);
    EXPECT_GT(car->Position().x, x + 2);
}

TEST_F(VehicleTest, TractionControlTamesTheLaunchWheelspin) {
    vc->engineTorque = 700;  // enough to spin four tyres in first
    auto launch = [&](bool tcs) {
        Restart();
        vc->TCS = tcs;
        vc->gasInput = 1;
        float slip = 0;
        bool active = false;
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            for (int w = 0; w < 4; ++w) slip += Wc(w).ForwardSlip() / (4 * 90);
            active |= vc->tcsActive;
        }
        return std::make_pair(slip, active);
    };
    auto [without, offActive] = launch(false);
    auto [with, onActive] = launch(true);
    EXPECT_FALSE(offActive);
    EXPECT_TRUE(onActive);
    // Mean slip over the launch, against the tyres' peak at 0.15.
    EXPECT_GT(without, 0.4f);
    EXPECT_LT(with, without * 0.6f);
    RecordProperty("launchSlip", std::to_string(without) + " / " + std::to_string(with));
}

TEST_F(VehicleTest, ElectronicStabilityCatchesTheSlide) {
    Slide loose = HandbrakeTurn();
    Restart();
    vc->ESP = true;
    Slide held = HandbrakeTurn();
    EXPECT_LT(held.peakAngle, loose.peakAngle - 5);
}

// The controller's crash report: one report per fall of more than 5 m/s in a step, the next
// only after a step that changes by less than 4.
TEST_F(VehicleTest, CrashReportsFollowTheSpeedLostPerStep) {
    auto* rec = world.CreateObject("Recorder")->AddComponent<CrashRecorder>();
    vc->onCrash.push_back({&rec->GetObject(), "CrashRecorder.Crashed"});
    // Up in the air without gravity, the steps see exactly the speeds set between them.
    car->SetPosition({0, 500, 0});
    rb->useGravity = false;
    vc->balancedDrag = false;
    vc->aerodynamicDrag = 0;
    vc->airborneDownforce = 0;
    struct Step {
        float speed;
        int reportsAfter;
    };
    std::vector<Step> steps{{30, 0}, {24, 1}, {18, 1}, {16, 1}, {13, 1}, {7, 2}, {1.5f, 2}, {0, 2}};
    for (auto& s : steps) {
        rb->SetVelocity({0, -3, s.speed});  // the vertical part does not count
        world.Step(0.02f);
        EXPECT_EQ(static_cast<int>(rec->sizes.size()), s.reportsAfter) << "at " << s.speed;
    }
    EXPECT_NEAR(rec->sizes.at(0), 6, 0.01f);
    EXPECT_NEAR(rec->sizes.at(1), 6, 0.01f);
    // The garage does not report.
    vc->reportCrashes = false;
    rb->SetVelocity({0, 0, 30});
    world.Step(0.02f);
    rb->SetVelocity({});
    world.Step(0.02f);
    EXPECT_EQ(rec->sizes.size(), 2u);
}

TEST_F(VehicleTest, AirborneDownforcePullsInTheCarsOwnAxes) {
    // Falling from high up, upright, upside down, and with the downforce switched off.
    struct Case {
        Vec3 euler;
        bool off;
        float gravityFactor;
    };
    float share = vc->airborneDownforce / rb->mass;
    std::vector<Case> cases{{{0, 0, 0}, false, 1 + share}, {{0, 0, 180}, false, 1 - share}, {{0, 0, 0}, true, 1}};
    for (auto& c : cases) {
        car->SetPositionAndRotation({0, 200, 0}, Quat::Euler(c.euler));
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        vc->dontApplyDownforce = c.off;
        vc->balancedDrag = false;
        vc->aerodynamicDrag = 0;
        Frames(3);
        ASSERT_FALSE(vc->grounded);
        float v0 = rb->Velocity().y;
        Frames(30);
        float a = (rb->Velocity().y - v0) / 0.5f;
        EXPECT_NEAR(a, -9.81f * c.gravityFactor, 0.1f) << "euler z " << c.euler.z << " off " << c.off;
    }
}

TEST_F(VehicleTest, EngineSoundFollowsTheRevolutions) {
    AudioSource* engine = vc->engineSoundSource.Get();
    ASSERT_TRUE(engine);
    Frames(30);
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_NEAR(engine->pitch, vc->minEngineSoundPitch, 0.05f);
    float idleVolume = engine->volume;
    vc->gasInput = 1;
    float pitch = 0, volume = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        pitch = std::max(pitch, engine->pitch);
        volume = std::max(volume, engine->volume);
    }
    EXPECT_GT(pitch, vc->minEngineSoundPitch + 0.6f * (vc->maxEngineSoundPitch - vc->minEngineSoundPitch));
    EXPECT_LE(pitch, vc->maxEngineSoundPitch + 1e-4f);
    EXPECT_GT(volume, idleVolume + 0.2f);
    EXPECT_LE(volume, vc->maxEngineSoundVolume + 1e-4f);
}

TEST_F(VehicleTest, OffroadGroundBringsDustAndRumbleAndLessGrip) {
    Object* sand = world.CreateObject("Sand");
    sand->SetPosition({0, -0.49f, 60});
    sand->AddComponent<BoxCollider>()->size = {20, 1, 40};
    auto* surface = sand->AddComponent<GroundSurface>();
    surface->offroad = true;
    surface->grip = 0.7f;
    surface->dustMaterial = std::make_shared<Material>();
    ParticleSystem* dust = vc->defaultOffroadParticleSystem.Get();
    AudioSource* rumble = vc->offroadAudioSource.Get();
    ASSERT_TRUE(dust && rumble);
    vc->gasInput = 0.6f;
    Frames(30);
    // The tyre's own grip on plain ground; the sand takes its share off that.
    const float tarmac = Wc(2).gripMultiplier;
    bool sawSand = false;
    for (int i = 0; i < 600 && car->Position().z < 70; ++i) {
        Frames(1);
        if (car->Position().z > 45 && car->Position().z < 70) {
            sawSand = true;
            EXPECT_TRUE(vc->onOffroad);
            EXPECT_TRUE(dust->emissionEnabled);
            EXPECT_EQ(dust->material, surface->dustMaterial);
            EXPECT_TRUE(rumble->IsPlaying());
            EXPECT_NEAR(Wc(2).gripMultiplier, 0.7f * tarmac, 1e-4f);
        }
    }
    EXPECT_TRUE(sawSand);
    for (int i = 0; i < 600 && car->Position().z < 100; ++i) Frames(1);
    EXPECT_FALSE(vc->onOffroad);
    EXPECT_FALSE(dust->emissionEnabled);
    EXPECT_FALSE(rumble->IsPlaying());
    EXPECT_NEAR(Wc(2).gripMultiplier, tarmac, 1e-4f);
}

TEST_F(VehicleTest, BurnedTyresSkidWithTheRimSoundAndSpark) {
    VehicleWheel& rear = *vc->Wheel(2);
    Object* sparks = world.CreateObject("Sparks", rear.wheelModel.Get());
    rear.rimSparks = sparks->AddComponent<ParticleSystem>();
    AudioSource* skid = rear.skidAudio.Get();
    ASSERT_TRUE(skid);
    auto rim = std::make_shared<AudioClip>();
    vc->rimSparkleClip = rim;
    // A handbrake flick makes the rear tyres squeal.
    AccelerateTo(70);
    vc->handbrakeInput = 1;
    vc->steerInput = 1;
    Frames(20);
    EXPECT_TRUE(skid->IsPlaying());
    EXPECT_EQ(skid->clip, vc->skidClip);
    EXPECT_FALSE(rear.rimSparks->emissionEnabled);
    vc->burnedTires = true;
    Frames(2);
    EXPECT_EQ(skid->clip, rim);
    EXPECT_TRUE(rear.rimSparks->emissionEnabled);
}

TEST_F(VehicleTest, RepairRestoresTheDentedBody) {
    Object* wall = world.CreateObject("Wall");
    wall->SetPosition({0, 1.5f, 60});
    wall->AddComponent<BoxCollider>()->size = {20, 3, 1};
    AccelerateTo(60);
    for (int i = 0; i < 300 && !vc->damaged; ++i) Frames(1);
    ASSERT_TRUE(vc->damaged);
    // The dent is in the car's own copy of the mesh: other cars keep theirs.
    auto* lower = car->FindChild("Chassis/Lower")->GetComponent<MeshRenderer>();
    auto shared = world.GetResources().Load<Mesh>("Primitives/Box");
    EXPECT_NE(lower->mesh, shared);
    float moved = 0;
    for (size_t i = 0; i < shared->vertices.size(); ++i)
        moved = std::max(moved, Distance(lower->mesh->vertices[i].position, shared->vertices[i].position));
    EXPECT_GT(moved, 0.01f);
    vc->RepairCar();
    for (int i = 0; i < 600 && vc->repairNow; ++i) Frames(1);
    EXPECT_FALSE(vc->repairNow);
    EXPECT_FALSE(vc->damaged);
    for (size_t i = 0; i < shared->vertices.size(); ++i)
        EXPECT_EQ(lower->mesh->vertices[i].position, shared->vertices[i].position);
}

TEST_F(VehicleTest, WheelModelsSitOnTheWheels) {
    Frames(30);
    vc->steerInput = 1;
    vc->gasInput = 0.3f;
    Frames(30);
    for (int i = 0; i < 4; ++i) {
        Vec3 p;
        Quat r;
        Wc(i).GetWorldPose(&p, &r);
        Object* model = vc->Wheel(i)->wheelModel.Get();
        EXPECT_LT(Distance(model->Position(), p), 1e-4f);
        EXPECT_LT(Angle(model->Rotation(), r), 0.01f);
        // The tyre touches the ground.
        EXPECT_NEAR(p.y, Wc(i).radius, 0.03f);
    }
    // The front wheels point where they steer.
    Vec3 heading = vc->Wheel(0)->wheelModel->Forward();
    float yaw = std::atan2(heading.x, heading.z) * Rad2Deg - car->EulerAngles().y;
    EXPECT_NEAR(std::remainder(yaw, 360.0f), Wc(0).steerAngle, 0.5f);
}

// Full brakes from 70 km/h on ice, a quarter of the tarmac's grip: the pedal asks far more than
// the tyres can hold there, so ABS has to take pressure off each wheel that slips past its peak
// and let it build again, and the wheels keep turning. Without ABS they lock and the car slides.
TEST_F(VehicleTest, AbsEasesASlippingWheelsBrakeOnLowGrip) {
    Object* ice = world.CreateObject("Ice");
    ice->SetPosition({0, -0.49f, 600});
    ice->AddComponent<BoxCollider>()->size = {80, 1, 900};
    ice->AddComponent<GroundSurface>()->grip = 0.25f;
    struct Run {
        float stop = 0;
        bool locked = false, absSeen = false;
        float share = 0;  // of the brake torque the pedal asked for, what the wheels were given
    };
    std::vector<Run> runs;
    for (bool abs : {true, false}) {
        SCOPED_TRACE(abs ? "ABS" : "no ABS");
        Restart();
        vc->ABS = abs;
        ASSERT_GT(AccelerateTo(70), 0);
        vc->gasInput = 0;
        for (int i = 0; i < 600 && car->Position().z < 170; ++i) Frames(1);
        ASSERT_GT(car->Position().z, 170);
        ASSERT_LT(Wc(0).gripMultiplier, 0.5f) << "on the ice";
        vc->brakeInput = 1;
        Vec3 from = car->Position();
        Run r;
        float asked = 0, given = 0;
        for (int i = 0; i < 1200 && Kmh() > 0.5f; ++i) {
            Frames(1);
            if (Kmh() < 10) continue;  // below walking pace ABS lets go
            for (int w = 0; w < 4; ++w) {
                r.locked |= Wc(w).ForwardSlip() < -0.5f;
                asked += vc->brakeTorque * (w >= 2 ? vc->rearBrakeBalance : 1.0f);
                given += Wc(w).brakeTorque;
            }
            r.absSeen |= vc->absActive;
        }
        r.stop = Distance(from, car->Position());
        r.share = given / std::max(asked, 1.0f);
        runs.push_back(r);
    }
    RecordProperty("iceStopWithAbsMetres", std::to_string(runs[0].stop));
    EXPECT_TRUE(runs[0].absSeen);
    EXPECT_FALSE(runs[0].locked) << "a wheel locked on the ice with ABS";
    EXPECT_LT(runs[0].share, 0.5f) << "the brakes were eased below the pedal's request";
    EXPECT_TRUE(runs[1].locked) << "without ABS the pedal locks the wheels there";
    EXPECT_NEAR(runs[1].share, 1, 1e-3f);
    EXPECT_LT(runs[0].stop + 5, runs[1].stop) << "turning wheels stop shorter than sliding ones";
}

}  // namespace
