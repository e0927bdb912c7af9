// Car assembly: the player car from its templates and the saved configuration, for driving and
// for the menu. Each step runs on its own: a missing template, record or wheel part stops that
// step with one log line and the build carries on with what it can still do.
#include "game/car/CarAssembly.h"

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPaint.h"
#include "game/car/CarPerformance.h"
#include "game/car/CarTemplates.h"
#include "game/car/LensFlares.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

using eng::Object;
using eng::Quat;
using eng::Vec3;

namespace {

// Runs one step under eng::Guard and returns false when it failed. Nothing is rolled back: what a
// step wrote to TheManager::rig before it stopped stays there. Callers test the result only where
// later steps cannot do without this one.
template <class Fn>
bool BuildStep(const char* operation, Fn&& fn) {
    return eng::Guard("TheManager", operation, std::forward<Fn>(fn));
}

// Fetched on every call rather than kept, so each step builds into the world that is current at
// that moment.
eng::World& World() { return eng::World::Current(); }

// Instantiates the template at `path`; a null parent leaves the object at the top level. `what`
// only serves the error text: "rim" with "Wheels/Rims/12" is reported as rim "Wheels/Rims/12".
Object& Spawn(const std::string& path, const char* what, Vec3 position, Quat rotation, Object* parent) {
    auto& t = eng::Need(eng::LoadResource<eng::Template>(path), std::string(what) + " \"" + path + "\"");
    return *World().Instantiate(*t.Root(), position, rotation, parent);
}

// Every object under `root`, itself included, onto one render layer (what a layer editor does).
void SetLayerRecursive(Object& root, int layer) {
    root.layer = layer;
    for (auto& child : root.Children()) SetLayerRecursive(*child, layer);
}

// For children the caller cannot do without: a missing one is reported with the path of the object
// that should hold it.
Object& ChildNamed(Object& o, const char* name) {
    return eng::Need(o.FindChild(name), "child \"" + std::string(name) + "\" of " + o.Path());
}

}  // namespace

// Scale that fits the one rim model to a tyre size, falling from 1.21 for "010" to 0.75 for "070".
// An unknown ID gets 1.0, the same as "040", so the rim keeps its modelled size.
float CarAssembly::CurrentRimSize(const std::string& tireSizeID) {
    if (tireSizeID == "010") return 1.21f;
    if (tireSizeID == "020") return 1.17f;
    if (tireSizeID == "030") return 1.09f;
    if (tireSizeID == "040") return 1.0f;
    if (tireSizeID == "050") return 0.9f;
    if (tireSizeID == "060") return 0.8f;
    if (tireSizeID == "070") return 0.75f;
    return 1.0f;
}

// The steps share TheManager::rig, so their order matters: the camera rig must exist before
// InstantiateCarPrefab sets it up, and the car's part keeper before InstantiateBodyParts reads it.
// Paint and camera still run when the car's values could not be read; the build ends only where
// the car itself would be made.
void CarAssembly::CreateCarForGamePlay(Object* carPrefabPosition) {
    // Before the materials: the brake lights are looked up by the saved car's ID.
    BuildStep("KeepCurrentCarKnown", [] { CarPerformance::KeepCurrentCarKnown(); });
    BuildStep("GetMaterials", [] { CarPaint::GetMaterials(); });
    const bool known = BuildStep("GetCurrentCarValues", [] { CarPerformance::GetCurrentCarValues(true); });
    BuildStep("SetPartColors", [] { CarPaint::SetPartColors(); });
    BuildStep("InstantiateVehicleCamera", [] { InstantiateVehicleCamera(); });
    // Without its template or its records there is no car to fit parts to.
    if (!known || !BuildStep("InstantiateCarPrefab", [&] { InstantiateCarPrefab(carPrefabPosition); })) return;
    InstantiateBodyParts(false);
    BuildStep("SetCarPerformance", [] { CarPerformance::SetCarPerformance(); });
    // The car was made unrotated so that the parts above were fitted in its own frame.
    BuildStep("CreateCarForGamePlay", [] {
        // InstantiateCarPrefab recorded this start object but used only its position. Car and
        // camera rig turn together, so the view begins lined up with the car.
        const Quat start = TheManager::rig.carStartTransform->Rotation();
        TheManager::rig.carObject->SetRotation(start);
        TheManager::rig.vehicleCamera->GetObject().SetRotation(start);
    });
    BuildStep("CreateCarForGamePlay", [] {
        eng::VehicleController& vc = *TheManager::rig.vehicleController;
        // Slots 1 and 3 are the right-hand wheels, front and rear. Their sideways offsets are
        // recorded before the suspension step below is run.
        TheManager::performance.stockFrontPositionX = CarTemplates::Collider(vc, 1).GetObject().LocalPosition().x;
        TheManager::performance.stockRearPositionX = CarTemplates::Collider(vc, 3).GetObject().LocalPosition().x;
    });
    BuildStep("SetSuspension", [] {
        const std::string& c = TheManager::car.currentCarID;
        // The settings are stored per car, under keys that begin with its ID. Only the height is
        // limited: a stored 0 becomes 0.06 and 0.7 becomes 0.5, while the camber is passed on as
        // stored.
        const float height = eng::Clamp(Prefs::GetFloat(c + "CurrentSuspensionHeightValue"), 0.06f, 0.5f);
        CarPerformance::SetSuspension(Prefs::GetFloat(c + "CurrentCamberValue"), height);
    });
    BuildStep("CreateCarForGamePlay", [] {
        // The pivots hang below the parts object, which InstantiateBodyParts has put in the rig.
        // They are made after its layer pass, which therefore does not visit them.
        Object& parts = *TheManager::rig.currentPartsPosition;
        Object* head = World().CreateObject("HeadLensPivot", &parts);
        Object* rear = World().CreateObject("RearLensPivot", &parts);
        head->SetLocalPosition({0, 1, 4.5f});
        rear->SetLocalPosition({0, 1, -4.5f});
        // CarKeeper and the rig refer to the same two objects, so moving a pivot through one is
        // seen through the other.
        TheManager::rig.carKeeper->headLensPivot = head;
        TheManager::rig.carKeeper->rearLensPivot = rear;
        TheManager::rig.frontLensPivot = head;
        TheManager::rig.rearLensPivot = rear;
    });
}

// Builds the parts model without a controller or a camera. With getCar false the check of the
// saved car is skipped, and the flag goes on to GetCurrentCarValues. This build overwrites the
// rig's currentPartKeeperSimple, so the body parts go onto the menu model even while a driven car
// exists.
void CarAssembly::CreateCarForMenu(Object* carPartsPosition, bool getCar) {
    if (getCar) BuildStep("KeepCurrentCarKnown", [] { CarPerformance::KeepCurrentCarKnown(); });
    BuildStep("GetMaterials", [] { CarPaint::GetMaterials(); });
    const bool known = BuildStep("GetCurrentCarValues", [&] { CarPerformance::GetCurrentCarValues(getCar); });
    BuildStep("SetPartColors", [] { CarPaint::SetPartColors(); });
    if (!known || !BuildStep("InstantiateCarPartsSimple", [&] { InstantiateCarPartsSimple(carPartsPosition); })) return;
    InstantiateBodyParts(true);
}

// Leaves the rig's VehicleCamera in TheManager::rig, where InstantiateCarPrefab picks it up to
// give it the car and its viewing distance.
void CarAssembly::InstantiateVehicleCamera() {
    auto& t = eng::Need(eng::LoadResource<eng::Template>("QuixCamera"), "camera rig \"QuixCamera\"");
    Object& rig = *World().Instantiate(*t.Root());
    TheManager::rig.vehicleCamera = &eng::Need(rig.GetComponent<eng::VehicleCamera>(), "VehicleCamera on QuixCamera");
}

// Makes the car and fills TheManager::rig with the parts of it that the later steps use. The
// required components are looked up first, so a template that lacks one stops the step before the
// camera, lights, sound and dust are set up.
void CarAssembly::InstantiateCarPrefab(Object* carPosition) {
    const std::string path = CarTemplates::CarPrefabPath(TheManager::car.currentCarID);
    // The identity rotation is relied on below, where world x is taken as the direction across the
    // car.
    Object& car = Spawn(path, "car template", carPosition->Position(), Quat::Identity(), nullptr);
    TheManager::rig.carObject = &car;

    TheManager::rig.vehicleController =
        &eng::Need(car.GetComponent<eng::VehicleController>(), "VehicleController on " + path);
    TheManager::rig.carKeeper = &eng::Need(car.GetComponent<CarKeeper>(), "CarKeeper on " + path);
    TheManager::rig.currentPartKeeperSimple =
        &eng::Need(car.GetComponent<PartKeeperSimple>(), "PartKeeperSimple on " + path);
    StockCarProperties& stock = eng::Need(car.GetComponent<StockCarProperties>(), "StockCarProperties on " + path);
    LensFlaresArray& flares = eng::Need(car.GetComponent<LensFlaresArray>(), "LensFlaresArray on " + path);

    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    rig.SetPlayerCar(&ChildNamed(car, "c"));

    TheManager::rig.brakeLensFlares = flares.brakelights;
    TheManager::rig.backLensFlares = flares.backlights;
    TheManager::rig.reverseLensFlares = flares.reverselights;
    TheManager::rig.indicatorLensFlares = flares.indicators;
    TheManager::rig.headLensFlares = flares.headlights;
    // The car starts with only its back lights on. The switched-off groups still serve as position
    // markers: the nitro flames and the headlight are placed at their children.
    TheManager::rig.brakeLensFlares->SetActive(false);
    TheManager::rig.backLensFlares->SetActive(true);
    TheManager::rig.reverseLensFlares->SetActive(false);
    TheManager::rig.indicatorLensFlares->SetActive(false);
    TheManager::rig.headLensFlares->SetActive(false);

    TheManager::rig.carStartTransform = carPosition;

    const float m = Prefs::GetFloat(TheManager::player.currentPlayerName + "CarViewDistanceMultiplier");
    // A multiplier of 0.87 gives the car's stock distance exactly; 1.0 gives (0.13 * 1.5 + 1) =
    // 1.195 times it.
    rig.chaseDistance = stock.stockCarViewDistance * ((m - 0.87f) * 1.5f + 1.0f);
    // The height changes far less and is neutral at 0.97; a multiplier of 1.0 gives 1.006 times.
    // It scales the value already in the rig, so it must run once per new rig or the factors would
    // add up.
    rig.chaseHeight *= (m - 0.97f) * 0.2f + 1.0f;

    for (const eng::Ref<Object>& anchor :
         {TheManager::rig.carKeeper->hoodCameraTransform, TheManager::rig.carKeeper->insideCameraTransform}) {
        // Joint and field are both looked up by name, so an anchor without them is simply switched
        // on.
        Object& a = *anchor;
        // The anchors hang on joints where the physics has them; the joint finds its own anchor.
        if (eng::Component* joint = a.GetComponentByName("ConfigurableJoint"))
            if (const eng::FieldInfo* f = joint->Type()->FindField("autoConfigureConnectedAnchor"))
                f->set(*joint, true);
        a.SetActive(true);
    }

    Object& sound = Spawn("Misc/OffroadSound", "template", car.Position(), Quat::Identity(), &car);
    eng::VehicleController& vc = *TheManager::rig.vehicleController;
    vc.offroadAudioSource = &eng::Need(sound.GetComponent<eng::AudioSource>(), "AudioSource on Misc/OffroadSound");
    // The controller keeps its reference to the source; the object itself waits switched off.
    sound.SetActive(false);

    // The dust sits midway across the rear axle: x from the car, height and z from wheel slot 2.
    // With the car at x 10 and that wheel at x 9.2, z -1.4, it goes to x 10, z -1.4. This holds
    // only while the car is unrotated.
    const Vec3 rearLeft = CarTemplates::Collider(vc, 2).GetObject().Position();
    Object& dust = Spawn("Misc/QuixWheelSandDefault", "template", {car.Position().x, rearLeft.y, rearLeft.z},
                         Quat::Identity(), &car);
    eng::ParticleSystem& ps =
        eng::Need(dust.GetComponent<eng::ParticleSystem>(), "ParticleSystem on Misc/QuixWheelSandDefault");
    vc.defaultOffroadParticleObject = &dust;
    vc.defaultOffroadParticleSystem = &ps;
    vc.defaultOffroadParticleMaterial = ps.material;

    // The engine level is a zero-based index into the pitch table, so level 0 takes the first
    // entry. Cars without updateEnginePitch keep the pitch from their template.
    if (TheManager::rig.carKeeper->updateEnginePitch)
        vc.maxEngineSoundPitch = eng::At(TheManager::rig.carKeeper->enginePitch, TheManager::car.currentEngineLevel);
}

// The menu's counterpart of InstantiateCarPrefab: it supplies the part keeper that
// InstantiateBodyParts starts from, but sets no controller or CarKeeper.
void CarAssembly::InstantiateCarPartsSimple(Object* simplePartPosition) {
    const std::string path = "CarPartsSimple/" + TheManager::car.currentCarID + "_PartsSimple";
    Object& parts = Spawn(path, "parts model", simplePartPosition->Position(), Quat::Identity(), nullptr);
    TheManager::rig.carPartsSimple = &parts;
    TheManager::rig.currentPartKeeperSimple =
        &eng::Need(parts.GetComponent<PartKeeperSimple>(), "PartKeeperSimple on " + path);
}

// Fits everything that hangs on the part keeper last stored in the rig. Only the first step is
// essential, since the others need its parts object and wheel anchors; after it each step may fail
// alone, and a missing rim does not cost the car its tyres.
void CarAssembly::InstantiateBodyParts(bool menu) {
    const char* op = "InstantiateBodyParts";
    if (!BuildStep(op, [] {
            PartKeeperSimple& keeper = *TheManager::rig.currentPartKeeperSimple;
            TheManager::rig.currentPartsPosition = keeper.partsParentPosition;
            TheManager::rig.currentWheelPositions = keeper.wheelPositions;
        }))
        return;

    if (!menu) {
        // Nitro flames, one behind each brake-light flare.
        BuildStep(op, [] {
            Object& chassis = *TheManager::rig.vehicleController->chassis;
            Object* parent = World().CreateObject("NosLightEffectParent");
            parent->SetParent(&chassis);
            // This sets the world position, so the local position read next is the world origin
            // seen from the chassis. The 0.2 is then added along the chassis' own z axis.
            parent->SetPosition({0, 0, 0});
            Vec3 p = parent->LocalPosition();
            parent->SetLocalPosition({p.x, p.y, p.z + 0.2f});
            parent->SetActive(false);
            TheManager::rig.nosLightEffectParent = parent;
            Object& brakes = *TheManager::rig.brakeLensFlares;
            // Sized before the loop so that every index is valid, and emptied of flames from an
            // earlier build.
            TheManager::rig.nosLights.assign(brakes.ChildCount(), {});
            for (int i = 0; i < brakes.ChildCount(); ++i) {
                Object& flame =
                    Spawn("Misc/NosLightEffect", "template", brakes.Child(i)->Position(), Quat::Identity(), parent);
                TheManager::rig.nosLights[i] =
                    &eng::Need(flame.GetComponent<eng::ParticleSystem>(), "ParticleSystem on Misc/NosLightEffect");
            }
        });
        BuildStep(op, [] {
            Object& chassis = *TheManager::rig.vehicleController->chassis;
            // One light serves the whole front: it is spawned at the first headlight flare, then
            // its local x is set to 0. A flare at x -0.6 thus gives a light on the centre line at
            // the flare's height and depth.
            Object& light = Spawn("Misc/HeadLight", "template", TheManager::rig.headLensFlares->Child(0)->Position(),
                                  Quat::Identity(), &chassis);
            light.name = "HeadLight";
            Vec3 p = light.LocalPosition();
            light.SetLocalPosition({0, p.y, p.z});
            light.SetLocalRotation(Quat::Euler(10, 0, 0));
            TheManager::rig.headLightsParent = &light;
            TheManager::rig.headLight = light.GetComponentInChildren<eng::Light>(true);
        });
        BuildStep(op, [] {
            Object& parts = *TheManager::rig.currentPartsPosition;
            Object& anchor0 = *eng::At(TheManager::rig.currentWheelPositions, 0);
            // The height comes from the first wheel anchor, not from the parts' origin: an anchor
            // at 0.35 puts the camera positions at 0.85.
            const Vec3 at{parts.Position().x, anchor0.Position().y + 0.5f, parts.Position().z};
            TheManager::rig.cinematicCameraPositionsParent =
                &Spawn("Misc/CinematicCameraPositions", "template", at, parts.Rotation(), &parts);
        });
    }

    // LED under-glow replaces the ground shadow. The menu model has no car of its own: without a
    // live car there is no shadow to replace.
    if (!menu || TheManager::rig.carKeeper)
        BuildStep(op, [] {
            // Any stored value other than 1 keeps the ordinary shadow, and the step still counts
            // as done.
            if (Prefs::GetInt(TheManager::car.currentCarID + "CarLedEnabled") != 1) return;
            Object& shadow = *TheManager::rig.carKeeper->shadowProjector;
            // The glow is a copy of the shadow's projector, 0.1 lower and 15% larger, so a size of
            // 2 becomes 2.3. It inherits the shadow's other settings and its place in the tree.
            Object* led =
                World().Instantiate(shadow, shadow.Position() - Vec3{0, 0.1f, 0}, shadow.Rotation(), shadow.Parent());
            eng::Projector& projector = eng::Need(led->GetComponent<eng::Projector>(), "Projector on " + shadow.Path());
            projector.orthographicSize *= 1.15f;
            projector.material = TheManager::materials.carLedMat;
            TheManager::rig.carKeeper->ledProjector = led;
            // Last, because the lines above still read the shadow's pose, parent and path.
            World().Destroy(&shadow);
        });

    // Rims, then tyres; the right-hand ones turned to face outwards.
    BuildStep(op, [] {
        const std::string path = "Wheels/Rims/" + TheManager::car.currentRimID;
        for (int i = 0; i < 4; ++i) {
            Object& anchor = *eng::At(TheManager::rig.currentWheelPositions, i);
            Object& rim = Spawn(path, "rim", anchor.Position(), anchor.Rotation(), &anchor);
            // Replaces the rotation given at the spawn. Odd slots, 1 and 3, are on the right and
            // turn by 180 degrees; 0 and 2 stay as modelled.
            rim.SetLocalRotation(Quat::Euler(0, i % 2 ? 180.0f : 0.0f, 0));
            eng::At(TheManager::rig.rims, i) = &rim;
        }
        const float s = CurrentRimSize(TheManager::car.currentTireSizeID);
        // Only y and z are scaled, so the rim changes in diameter but not in width: size "060"
        // gives {1, 0.8, 0.8}.
        for (auto& rim : TheManager::rig.rims) rim->SetLocalScale({1, s, s});
    });
    BuildStep(op, [] {
        const std::string path =
            "Wheels/Tires/" + TheManager::car.currentTireType + "/" + TheManager::car.currentTireSizeID + "_Tire";
        for (int i = 0; i < 4; ++i) {
            Object& anchor = *eng::At(TheManager::rig.currentWheelPositions, i);
            Object& tire = Spawn(path, "tyre", anchor.Position(), anchor.Rotation(), &anchor);
            tire.SetLocalRotation(Quat::Euler(0, i % 2 ? 180.0f : 0.0f, 0));
            // The tyre is not scaled as the rim is, because its size ID already chose a model of
            // its own.
            tire.SetLocalScale({1, 1, 1});
            eng::At(TheManager::rig.tires, i) = &tire;
        }
    });

    BuildStep(op, [] {
        // Emptied first, so that slots 0 to 3 hold this search's results and not those of an
        // earlier build.
        TheManager::rig.calipers.clear();
        // The search covers the whole world, and the order it returns becomes the wheel order: the
        // driving branch below gives entry i to wheel i.
        for (Object* c : World().FindObjectsWithTag("caliper")) TheManager::rig.calipers.push_back(c);
    });

    if (menu) {
        BuildStep(op, [] {
            Object& model = *TheManager::rig.carPartsSimple;
            // The shadow comes first, so a car without a shadow template also skips the editor
            // below.
            Spawn("CarShadows/" + TheManager::car.currentCarID, "car shadow", model.Position(), Quat::Identity(),
                  &model);
            // The model's shadow editor sets its renderers' shadows once and goes.
            if (eng::Component* editor = model.GetComponentByName("MeshShadowEditor")) {
                editor->CallMethod("EditRenderers");
                World().Destroy(editor);
            }
        });
    } else {
        BuildStep(op, [] {
            eng::VehicleController& vc = *TheManager::rig.vehicleController;
            for (int i = 0; i < 4; ++i) {
                eng::VehicleWheel& w = CarTemplates::Wheel(vc, i);
                w.caliper = eng::At(TheManager::rig.calipers, i);
                // The same even and odd rule that turns the rims and tyres, so side and model
                // agree.
                w.left = i % 2 == 0;
                w.alignCaliper = true;
            }
            // The right-hand calipers are the left-hand ones mirrored.
            eng::At(TheManager::rig.calipers, 1)->SetLocalScale({-1, 1, 1});
            eng::At(TheManager::rig.calipers, 3)->SetLocalScale({-1, 1, 1});
        });
    }

    BuildStep(op, [] {
        // The car's own layer, so that cameras can leave it out or draw only it.
        SetLayerRecursive(*TheManager::rig.currentPartsPosition, 9);
    });

    // Softer damping than authored, for every car; the menu model damps the live car's wheels.
    if (!menu || TheManager::rig.vehicleController)
        BuildStep(op, [] {
            eng::VehicleController& vc = *TheManager::rig.vehicleController;
            // In a driving build SetCarPerformance and SetSuspension run after this, so a damper
            // written there would replace this one.
            for (int i = 0; i < 4; ++i) CarTemplates::Collider(vc, i).suspensionSpring.damper = 3000.0f;
        });
}
