#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

using namespace eng;

namespace {

TEST(WheelFrictionCurveTest, RisesToItsPeakThenEasesToTheAsymptote) {
    WheelFrictionCurve c{0.2f, 1.0f, 0.6f, 0.7f, 1.0f};
    struct Case {
        float slip, value;
    };
    for (Case k : {Case{0, 0}, Case{0.2f, 1.0f}, Case{-0.2f, 1.0f}, Case{0.6f, 0.7f}, Case{5, 0.7f}, Case{0.1f, 0.75f}})
        EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
    // Up to the peak it only rises; past it, only falls.
    for (float s = 0; s < 0.2f; s += 0.01f) EXPECT_LT(c.Evaluate(s), c.Evaluate(s + 0.01f));
    for (float s = 0.2f; s < 0.6f; s += 0.01f) EXPECT_GE(c.Evaluate(s), c.Evaluate(s + 0.01f));
}

// A plain 800 kg box on four wheels: no vehicle controller, only the physics.
class WheelColliderTest : public ::testing::Test {
   protected:
    void SetUp() override {
        Object* g = world.CreateObject("Ground");
        g->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {400, 1, 400};
        cart = world.CreateObject("Cart");
        cart->SetPosition({0, 0.3f, 0});
        cart->AddComponent<BoxCollider>()->size = {1.6f, 0.4f, 3};
        body = cart->AddComponent<Rigidbody>();
        body->mass = 800;
        body->centerOfMass = {0, 0, 0.3f};
        for (Vec3 p : {Vec3{-0.7f, 0, 1}, Vec3{0.7f, 0, 1}, Vec3{-0.7f, 0, -1}, Vec3{0.7f, 0, -1}}) {
            Object* w = world.CreateObject("Wheel", cart);
            w->SetLocalPosition(p);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.3f;
            wc->suspensionDistance = 0.2f;
            wheels.push_back(wc);
        }
    }
    void TearDown() override { EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }

    World world;
    LogCapture capture;
    Object* cart = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(WheelColliderTest, SuspensionCarriesTheWeightAtItsTarget) {
    Steps(150);
    float total = 0;
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded);
        EXPECT_NEAR(w->compression, w->suspensionSpring.targetPosition, 0.02f);
        total += w->sprungMass;
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(&hit));
        EXPECT_NEAR(hit.force, w->sprungMass * 9.81f, w->sprungMass * 0.05f);
    }
    EXPECT_NEAR(total, 800, 0.5f);
    // The centre of mass sits 0.3 m ahead of the middle of a 2 m wheelbase: the front pair
    // carries 1.3 / 2 of the weight.
    EXPECT_NEAR(wheels[0]->sprungMass + wheels[1]->sprungMass, 800 * 0.65f, 1);
    EXPECT_NEAR(wheels[0]->sprungMass, wheels[1]->sprungMass, 0.5f);
    // A different target rides at a different height.
    for (auto* w : wheels) w->suspensionSpring.targetPosition = 0.2f;
    float before = cart->Position().y;
    Steps(150);
    EXPECT_NEAR(cart->Position().y - before, 0.3f * 0.2f, 0.01f);
}

TEST_F(WheelColliderTest, WheelsSpinUnderMotorTorqueAndLockUnderTheBrake) {
    // Lifted clear of the ground, a wheel spins up as torque over inertia allows.
    body->isKinematic = true;
    cart->SetPosition({0, 5, 0});
    WheelCollider* w = wheels[0];
    w->motorTorque = 10;
    Steps(50);
    float inertia = 0.5f * w->mass * w->radius * w->radius, c = w->wheelDampingRate;
    float expected = 10 / c * (1 - std::exp(-c / inertia * 1.0f));
    EXPECT_FALSE(w->isGrounded);
    EXPECT_NEAR(w->AngularVelocity(), expected, expected * 0.02f);
    EXPECT_NEAR(w->rpm, w->AngularVelocity() * 60 / (2 * Pi), 1e-3f);
    w->motorTorque = 0;

    // Rolling along the ground a free wheel turns with it; a braked one stops and slides.
    body->isKinematic = false;
    cart->SetPosition({0, 0.3f, 0});
    Steps(30);
    for (int i = 0; i < 150; ++i) {
        body->AddForce({0, 0, 3}, ForceMode::Acceleration);
        Steps(1);
    }
    ASSERT_GT(body->Velocity().z, 8);
    // Within the little slip it takes to keep the wheel turning against its own drag.
    for (auto* x : wheels)
        EXPECT_NEAR(x->AngularVelocity() * x->radius, body->Velocity().z, body->Velocity().z * 0.03f);
    EXPECT_NEAR(w->ForwardSlip(), 0, 0.05f);
    for (auto* x : wheels) x->brakeTorque = 5000;
    Steps(3);
    for (auto* x : wheels) {
        EXPECT_EQ(x->AngularVelocity(), 0);
        EXPECT_NEAR(x->ForwardSlip(), -1, 1e-3f);
    }
    Steps(200);
    EXPECT_LT(body->Velocity().Length(), 0.05f) << "sliding tyres stop the cart";
}

TEST_F(WheelColliderTest, SteeringTurnsTheCartAndSideSlipIsReported) {
    Steps(30);
    body->SetVelocity({0, 0, 8});
    wheels[0]->steerAngle = wheels[1]->steerAngle = 15;
    for (auto* w : wheels) w->motorTorque = 60;
    Steps(100);
    EXPECT_GT(cart->EulerAngles().y, 20) << "positive steer turns right";
    EXPECT_LT(cart->EulerAngles().y, 180);
    // Pushed sideways, the contact slides to the right and the tyre says so.
    wheels[0]->steerAngle = wheels[1]->steerAngle = 0;
    cart->SetEulerAngles({0, 0, 0});
    body->SetAngularVelocity({});
    body->SetVelocity({3, 0, 8});
    Steps(1);
    for (auto* w : wheels) EXPECT_GT(w->SidewaysSlip(), 0.2f);
}

TEST_F(WheelColliderTest, WorldPosePlacesTheModel) {
    Steps(100);
    for (auto* w : wheels) {
        w->camber = 5;
        w->steerAngle = 10;
    }
    Vec3 p;
    Quat r;
    // Left wheel: centre on the suspension, top leaning in toward the body.
    wheels[0]->GetWorldPose(&p, &r);
    EXPECT_NEAR(p.y, wheels[0]->radius, 0.02f);
    EXPECT_NEAR(p.x, -0.7f, 1e-3f);
    Vec3 leftTop = r * Vec3::Up();
    EXPECT_GT(leftTop.x, 0.05f);
    EXPECT_TRUE(wheels[0]->IsLeft());
    wheels[1]->GetWorldPose(&p, &r);
    EXPECT_LT((r * Vec3::Up()).x, -0.05f);
    EXPECT_FALSE(wheels[1]->IsLeft());
    // Steered to the right.
    Vec3 f = r * Vec3::Forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * Rad2Deg, 10, 0.5f);
}

}  // namespace
