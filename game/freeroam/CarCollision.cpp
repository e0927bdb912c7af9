/*
 * Turns the player car's physics events into game events. Each physics step counts the wheels on
 * the ground to decide when the car lands or takes off, and hits made in flight are noted, which
 * lets DrivePause::ResetCar right the car before it lands. Trigger volumes are told apart by their
 * object's tag and are handled here or handed to the matching part of the MenuController. That
 * controller must be set through SetMenuController before the first trigger, and the vehicle
 * controller before the first physics step.
 */
#include "game/freeroam/CarCollision.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/InteractiveTrigger.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/ScreenHelpers.h"
#include "game/freeroam/SpeedCameras.h"
#include "game/freeroam/WorldPickups.h"

using eng::Object;
using eng::Vec3;

CARSHOP_COMPONENT(CarCollision) {
    t.Field("menuController", &CarCollision::menuController)
        .Field("vehicleController", &CarCollision::vehicleController)
        .Field("grounded", &CarCollision::grounded)
        .Field("firstTimeGrounded", &CarCollision::firstTimeGrounded)
        .Field("touched", &CarCollision::touched)
        .Field("boosterObject", &CarCollision::boosterObject)
        .Method("SetMenuController", &CarCollision::SetMenuController);
}

void CarCollision::Awake() { TheManager::rig.carCollision = this; }

void CarCollision::SetMenuController() { menuController = TheManager::rig.menuController; }

// Read from the rig in Start, so the rig has to hold its vehicle controller by then; FixedUpdate
// uses this reference without a test.
void CarCollision::Start() { vehicleController = TheManager::rig.vehicleController; }

void CarCollision::FixedUpdate() {
    eng::VehicleController& vc = *vehicleController;
    // The vehicle's own airborne push follows the same landing and take-off rule as `grounded`.
    vc.dontApplyDownforce = TheManager::rig.dontApplyDownforce;
    // Landing needs all wheels down and take-off needs none, and between the two nothing changes.
    // With four wheels, a flying car that has three down still counts as flying, and a car on the
    // ground with one down still counts as grounded, so a bump that lifts two wheels starts no
    // jump.
    int wheels = 0, down = 0;
    for (eng::VehicleWheel* w : vc.Wheels()) {
        if (!w || !w->Collider()) continue;
        ++wheels;
        if (w->Collider()->isGrounded) ++down;
    }
    // With no wheel collider to count, down == wheels would hold as 0 == 0 and report a landing,
    // so the state is left alone.
    if (wheels == 0) return;
    if (!grounded) {
        if (down == wheels) {
            grounded = true;
            firstTimeGrounded = true;
            // A full landing ends the flight: touched starts afresh for the next jump, and the
            // flags set by ResetCar, PlaceCarAt and Restart are released below.
            touched = false;
            if (MenuController* mc = menuController.Get()) {
                mc->resetingCar = false;
                mc->restartingCar = false;
            }
            if (eng::VehicleCamera* cam = TheManager::rig.vehicleCamera.Get()) cam->CarGrounded();
        }
        if (!grounded) return;
    }
    if (down == 0) {
        // Taken on the step in which no wheel is down any more, so this is where the car left the
        // ground.
        if (MenuController* mc = menuController.Get()) mc->scoring->jumpedPoint = GetObject().Position();
        grounded = false;
        if (eng::VehicleCamera* cam = TheManager::rig.vehicleCamera.Get()) cam->CarAirborne();
        // The car flies on without the spin of its take-off.
        if (eng::Rigidbody* body = vc.Body()) body->SetAngularVelocity({0, 0, 0});
    }
}

namespace {

// What is left of a prop the car broke: its pieces fly with the car and are no touch.
constexpr const char* kDebrisTag = "debris";

// Looks for the tag on the hit object and on its parents, because a collision can report a child
// piece while the tag sits on the root, as it does on the debris made in this file.
bool IsBrokenProp(const Object& hit) {
    for (const Object* o = &hit; o; o = o->Parent())
        if (o->tag == "destructibleProp" || o->tag == kDebrisTag) return true;
    return false;
}

}  // namespace

// Only flight counts; hits on the ground or in a menu are ignored. Setting touched lets ResetCar
// act on a car that came down badly and never got all its wheels on the ground.
void CarCollision::OnCollisionEnter(const eng::Collision& collision) {
    if (TheManager::player.menu || grounded) return;
    eng::Collider* other = collision.collider.Get();
    if (other && IsBrokenProp(other->GetObject())) return;
    touched = true;
}

void CarCollision::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    Object& trigger = other->GetObject();
    const std::string& tag = trigger.tag;
    MenuController& mc = *menuController;
    if (tag == "eventInfoTrigger") {
        mc.speedCameras->EventInfo(trigger.Parent());
    } else if (tag == "interactiveTrigger") {
        const std::string& name =
            eng::Need(trigger.GetComponent<InteractiveTrigger>(), "InteractiveTrigger").voidEnterName;
        // An empty name means the zone does nothing on entry. Entry and exit have separate names,
        // so a zone may use just one of them.
        if (!name.empty()) mc.InvokeZoneOperation(name);
    } else if (tag == "destructibleProp") {
        DestructibleProp& prop = eng::Need(trigger.GetComponent<DestructibleProp>(), "DestructibleProp");
        // The replacement takes the prop's place, rotation and scale before the prop is destroyed,
        // and its tag keeps its pieces from counting as a touch. A prop without a template just
        // disappears.
        if (prop.objectToInstantiate) {
            Object* broken = GetWorld().Instantiate(eng::Need(prop.objectToInstantiate->Root(), "broken prop template"),
                                                    trigger.Position(), trigger.Rotation());
            broken->SetLocalScale(trigger.LocalScale());
            broken->tag = kDebrisTag;
            g = broken;
        }
        GetWorld().Destroy(&trigger);
    } else if (tag == "pointbox") {
        Smash(trigger, pointBoxRigidbody, "Misc/PointBoxRigidbody");
        mc.pointsCourses->StreetShowPointUp(300);
    } else if (tag == "antibox") {
        Smash(trigger, antiBoxRigidbody, "Misc/AntiBoxRigidbody");
        mc.pointsCourses->StreetShowPointDown(300);
    } else if (tag == "ShopTrigger") {
        mc.freeroamMarket->ShopTrigger(trigger.name, true);
    } else if (tag == "event") {
        // The marker's record has to be stored before the call below, which reads the offer from
        // it.
        if (EventProperties* ep = trigger.GetComponent<EventProperties>()) mc.eventProperties = ep;
        mc.challengeFlow->ActivateEventTriggerParent();
    } else if (tag == "speedCamera") {
        // The camera's record, the way its sign faces and its speed: the capture test needs all three.
        mc.eventProperties = trigger.GetComponent<EventProperties>();
        if (auto* sign = trigger.GetComponentInChildren<EventIconRotator>(true))
            mc.speedCameras->speedCameraRot = sign->GetObject().Rotation();
        mc.speedCameras->requiredSpeed =
            eng::Need(trigger.GetComponent<SpeedCameraKeeper>(), "SpeedCameraKeeper of the camera").requiredSpeed;
        mc.speedCameras->SpeedCamera();
    } else if (tag == "checkpoint") {
        mc.checkpointCourses->MoveCheckpointCollider();
    } else if (tag == "speedBoost") {
        auto booster = GetWorld().GetResources().Load<eng::Template>("Misc/SpeedBooster");
        Object* b =
            GetWorld().Instantiate(eng::Need(booster ? booster->Root() : nullptr, "template Misc/SpeedBooster"));
        // Kept so that OnTriggerExit can destroy this same effect.
        boosterObject = b;
        eng::Need(b->GetComponent<SpeedBooster>(), "SpeedBooster").carRigidbody = vehicleController->Body();
        eng::VehicleCamera& cam = *TheManager::rig.vehicleCamera;
        // Both limits go up by 7 and OnTriggerExit takes the same 7 off: 60 and 80 become 67 and
        // 87, then return. Change the two places together, or the view stays altered after the
        // boost.
        cam.minimumFOV += 7;
        cam.maximumFOV += 7;
    } else if (tag == "tnt") {
        mc.drivePause->CrashedCar(50.0f);
        Explode(trigger, 1000000);
    } else if (tag == "bigTnt") {
        Explode(trigger, 3000000);
    } else if (tag == "restartZone") {
        // restartingCar stays set until the next full landing, so meeting the zone again while
        // being put back starts no second restart.
        if (!mc.restartingCar) Restart(trigger);
    } else if (tag == "cash") {
        GetWorld().Destroy(&trigger);
        mc.pickups->GeneralCash(200);
    } else if (tag == "item") {
        ItemProperties& item = eng::Need(trigger.GetComponent<ItemProperties>(), "ItemProperties");
        // Type and ID are handed on before the pickup is destroyed, since both live in a component
        // of that object.
        mc.pickups->GeneralItem(item.itemType, item.itemID);
        GetWorld().Destroy(&trigger);
    } else if (tag == "diamond") {
        mc.pickups->DiamondCollect(eng::Need(trigger.GetComponent<DiamondProperties>(), "DiamondProperties").diamondID);
        GetWorld().Destroy(&trigger);
    } else if (tag == "detailArea") {
        trigger.Child(0)->SetActive(true);
    } else if (tag == "lockedMap") {
        mc.pickups->LockedMapInfo(eng::Need(trigger.GetComponent<LockedMapKeeper>(), "LockedMapKeeper").mapName);
    }
}

void CarCollision::OnTriggerExit(eng::Collider* other) {
    if (!other) return;
    Object& trigger = other->GetObject();
    const std::string& tag = trigger.tag;
    MenuController& mc = *menuController;
    if (tag == "detailArea") {
        trigger.Child(0)->SetActive(false);
    } else if (tag == "interactiveTrigger") {
        const std::string& name =
            eng::Need(trigger.GetComponent<InteractiveTrigger>(), "InteractiveTrigger").voidExitName;
        if (!name.empty()) mc.InvokeZoneOperation(name);
    } else if (tag == "ShopTrigger") {
        mc.freeroamMarket->ShopTrigger(trigger.name, false);
    } else if (tag == "event") {
        mc.challengeFlow->CancelEventTrigger();
    } else if (tag == "speedBoost") {
        if (Object* b = boosterObject.Get()) GetWorld().Destroy(b);
        boosterObject.Reset();
        eng::VehicleCamera& cam = *TheManager::rig.vehicleCamera;
        cam.minimumFOV -= 7;
        cam.maximumFOV -= 7;
    } else if (tag == "lockedMap") {
        mc.pickups->DisableLockedMapInfo();
    }
}

void CarCollision::Smash(Object& box, std::shared_ptr<eng::Template>& cache, const char* templatePath) {
    // Loaded for the first box of its kind and kept in the caller's member, so later hits reuse
    // it.
    if (!cache) cache = GetWorld().GetResources().Load<eng::Template>(templatePath);
    Object& car = GetObject();
    eng::VehicleController& vc = *vehicleController;
    // Turned to the car's heading about the vertical only, so the pieces fly the way it drove.
    const float heading = car.EulerAngles().y;
    Object* fx = GetWorld().Instantiate(eng::Need(cache ? cache->Root() : nullptr, templatePath), box.Position(),
                                        eng::Quat::Euler(0, heading, 0));
    fx->tag = kDebrisTag;
    g = fx;
    if (auto* burst = fx->Child(0)->GetComponent<eng::ParticleSystem>()) {
        eng::Vec3 m = burst->velocityMultiplier;
        // Only the y share follows the car's speed: at a speed of 100 it becomes 40, while x and z
        // keep the template's values.
        burst->velocityMultiplier = {m.x, vc.speed / 2.5f, m.z};
    }
    fx->SetLocalScale(box.LocalScale());
    GetWorld().Destroy(&box);
    vc.Body()->AddRelativeForce({0, 0, -100000});
    MenuController& mc = *menuController;
    if (mc.pickups->boxImpactClip)
        eng::Need(mc.pickups->effectSoundSource.Get(), "effect sound source").PlayOneShot(mc.pickups->boxImpactClip);
}

void CarCollision::Explode(Object& barrel, float force) {
    eng::Rigidbody& body = eng::Need(vehicleController->Body(), "car body");
    // The barrel's position is needed for the force and again for the effect, so the barrel is
    // destroyed last.
    body.AddExplosionForce(force, barrel.Position(), 100);
    auto effect = GetWorld().GetResources().Load<eng::Template>("Misc/TntEffect");
    GetWorld().Instantiate(eng::Need(effect ? effect->Root() : nullptr, "template Misc/TntEffect"), barrel.Position(),
                           eng::Quat::Identity());
    GetWorld().Destroy(&barrel);
}

void CarCollision::Restart(Object& zone) {
    MenuController& mc = *menuController;
    RestartCarPositions& places = eng::Need(zone.GetComponent<RestartCarPositions>(), "RestartCarPositions");
    Object* chosen = nullptr;
    // Only places nearer than this start value compete. With places 40 and 12 away, 40 is taken
    // first and then replaced by 12.
    float best = 1000000;
    const Vec3 car = GetObject().Position();
    for (auto& ref : places.restartPositions) {
        Object* p = ref.Get();
        if (!p) continue;
        const float d = eng::Distance(p->Position(), car);
        if (d < best) {
            best = d;
            chosen = p;
        }
    }
    // If no place was near enough to compete, the first reference that still points to an object
    // is used, so a very distant zone still works.
    if (!chosen)
        for (auto& ref : places.restartPositions)
            if ((chosen = ref.Get())) break;
    if (!chosen) {
        // A zone with nowhere to put the car back leaves it where it is rather than stopping the drive.
        eng::Log::Warning("restart zone " + zone.Path() + " has no restart position");
        return;
    }
    // Counts as a touch, so ResetCar also works if the car does not settle on all its wheels after
    // being put back.
    touched = true;
    mc.scoring->FinishedScore();
    mc.pickups->RestartZone(chosen);
    mc.restartingCar = true;
}
