// The car's condition in the drive: back on its wheels, repairs, crash sounds and smoke, burned
// tyres and the pickups that undo them.
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarPerformance.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/freeroam/CarCollision.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/PauseTweens.h"
#include "game/freeroam/Scoring.h"

using freeroam::Hide;
using freeroam::Show;

namespace {
// The rear wheels have the indices 2 and 3, so i must be 0 or 1, and the wheel must have a
// collider.
eng::WheelCollider& RearCollider(eng::VehicleController& vc, int i) { return *vc.Wheel(2 + i)->Collider(); }
}  // namespace

void DrivePause::ResetCar() {
    eng::Object& car = *TheManager::rig.carObject;
    // The car's own grounded flag stands in when it has no collision handler.
    CarCollision* collision = car.GetComponent<CarCollision>();
    const bool grounded = collision ? collision->grounded : mc->vehicleController->grounded;
    // The car may be righted when it is grounded or has hit something in flight. During an
    // untouched jump the call does nothing, so a jump cannot be corrected in mid-air.
    if (!(collision && collision->touched) && !grounded) return;
    // Marks the drop that follows as a reset; CarCollision::FixedUpdate clears this flag when all
    // wheels are down again.
    mc->resetingCar = true;
    mc->vehicleController->resetingCar = true;
    const float heading = car.EulerAngles().y;
    // Only the heading is kept: a car tilted by 60 degrees and facing 90 is set upright and still
    // faces 90. The lift of 3 gives it room to turn without being pushed into the ground.
    car.SetPositionAndRotation(car.Position() + eng::Vec3{0, 3, 0}, eng::Quat::Euler(0, heading, 0));
    if (auto* rb = car.GetComponent<eng::Rigidbody>()) rb->SetAngularVelocity({0, 0, 0});
    // Used up by this reset, so another one in the air needs a new hit.
    if (collision) collision->touched = false;
}

void DrivePause::RepairCar() { CarPerformance::RepairCarBody(); }
void DrivePause::RepairButton() { CarPerformance::RepairCarBody(); }

// The argument is not used: the 50 passed for a tnt barrel has the same effect as any other value.
void DrivePause::CrashedCar(float) { PlayCrashHuman(); }

// The turn counter wraps round the list: with three clips, turn 4 plays clip 1 and the counter
// moves on to 5. The test for an empty list also keeps the remainder from dividing by zero.
void DrivePause::PlayCrashHuman() {
    if (crashHumanClips.empty()) return;
    // In turn rather than drawn: a knock must not move the shared random draws that traffic and
    // recorded drives rely on.
    effectSource->PlayOneShot(crashHumanClips[crashHumanTurn++ % crashHumanClips.size()]);
}

void DrivePause::CollidedCar() {
    effectSource->PlayOneShot(smallCrashClip, 0.5f);
    const eng::Color red{1, 0.2f, 0.15f, 1};
    mc->scoring->scoreTypeLabel->SetText(Localized("LOST!"));
    mc->scoring->scoreTypeLabel->SetColor(red);
    mc->scoring->scoreLabel->SetColor(red);
    mc->scoring->StartLostDrift();
}

void DrivePause::CrashedCarFinished() {
    auto smoke = eng::LoadResource<eng::Template>("Misc/EngineCrashedSmoke");
    eng::Object& car = *TheManager::rig.carObject;
    // The car is passed as the parent, so the smoke travels with it. The handle is kept for
    // RepairCarTrigger, which switches the smoke off when crashedCar is set.
    engineCrashedSmoke = GetWorld().Instantiate(*eng::Need(smoke.get(), "template \"Misc/EngineCrashedSmoke\"").Root(),
                                                car.Position(), car.Rotation(), &car);
    crashedCar = true;
}

void DrivePause::BurnedTires() {
    eng::VehicleController& vc = *mc->vehicleController;
    // Drops old handles and makes two empty slots, one for each rear wheel, which the loop fills
    // by index.
    rimSparkles.assign(2, {});
    outerRims.assign(2, {});
    for (int i = 0; i < 2; ++i) {
        eng::Object& wheel = vc.Wheel(2 + i)->GetObject();
        eng::Object* hub = wheel.Child(0);
        // Sparks and bare rim hang on the wheel's first child and are kept for TireTrigger to
        // hide. The burst hangs on the wheel itself and is not kept, as it is played once.
        rimSparkles[i] =
            GetWorld().Instantiate(*rimSparkleParticleObject, wheel.Position(), eng::Quat::Identity(), hub);
        eng::Object* burst =
            GetWorld().Instantiate(*tireExplodeParticle, wheel.Position(), eng::Quat::Identity(), &wheel);
        if (auto* p = burst->GetComponent<eng::ParticleSystem>()) p->Play();
        outerRims[i] = GetWorld().Instantiate(*rimOuter, wheel.Position(), wheel.Rotation(), hub);
        outerRims[i]->SetLocalScale({1, 1, 1});
        if (i == 0) outerRims[i]->SetLocalRotation(eng::Quat::Identity());
    }
    // These are the tyres of the two wheels handled above; TireTrigger shows the same two again,
    // so both loops must keep the same range.
    for (int i = 2; i < 4; ++i) Hide(TheManager::rig.tires[static_cast<size_t>(i)]);
    // The state is held twice, in the rig and in the vehicle. TireTrigger tests the rig's copy and
    // clears both, so they have to be set together.
    TheManager::rig.burnedTires = true;
    vc.burnedTires = true;
    vc.rimSparkleClip = rimSparkleAudio;
    // Both rear curves become the rear-left forward curve at half stiffness, in this order.
    eng::WheelFrictionCurve curve = RearCollider(vc, 0).forwardFriction;
    defaultForwardFriction = curve.stiffness;
    curve.stiffness = 0.5f;
    RearCollider(vc, 0).sidewaysFriction = RearCollider(vc, 1).sidewaysFriction = curve;
    curve = RearCollider(vc, 0).sidewaysFriction;
    defaultSidewaysFriction = curve.stiffness;
    curve.stiffness = 0.5f;
    RearCollider(vc, 0).forwardFriction = RearCollider(vc, 1).forwardFriction = curve;
    effectSource->PlayOneShot(tireBlowClip);
}

void DrivePause::TireTrigger(eng::Object* trigger) {
    pausemenu::RestartFade(*tireCollectedEffect);
    Show(tireCollectedEffect);
    if (trigger) trigger->SetActive(false);
    if (tireWarning) Hide(tireWarning);
    // The pickup shows its effect and disappears even when the tyres are whole. Only the undoing
    // below needs burned ones, because the values it puts back are stored by BurnedTires.
    if (!TheManager::rig.burnedTires) return;
    for (ObjRef& o : rimSparkles)
        if (eng::Object* p = o.Get()) p->SetActive(false);
    for (ObjRef& o : outerRims)
        if (eng::Object* p = o.Get()) p->SetActive(false);
    for (int i = 2; i < 4; ++i) Show(TheManager::rig.tires[static_cast<size_t>(i)]);
    eng::VehicleController& vc = *mc->vehicleController;
    eng::WheelFrictionCurve curve = RearCollider(vc, 0).forwardFriction;
    curve.stiffness = defaultForwardFriction;
    RearCollider(vc, 0).sidewaysFriction = RearCollider(vc, 1).sidewaysFriction = curve;
    curve = RearCollider(vc, 0).sidewaysFriction;
    curve.stiffness = defaultSidewaysFriction;
    RearCollider(vc, 0).forwardFriction = RearCollider(vc, 1).forwardFriction = curve;
    TheManager::rig.burnedTires = false;
    vc.burnedTires = false;
}

void DrivePause::RepairCarTrigger(eng::Object* trigger) {
    pausemenu::RestartFade(*repairedEffect);
    Show(repairedEffect);
    if (trigger) trigger->SetActive(false);
    if (crashWarning) Hide(crashWarning);
    if (crashSmokeParticles) Hide(crashSmokeParticles);
    // As with the tyres, the pickup is used up and the warnings go in any case; without a finished
    // crash there is no smoke to switch off.
    if (!crashedCar) return;
    if (eng::Object* smoke = engineCrashedSmoke.Get()) smoke->SetActive(false);
    crashedCar = false;
}
