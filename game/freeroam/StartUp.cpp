// Free-roam start-up: the world set up around the car, then the controller's own start.
#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Binding.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleCameraSettings.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPaint.h"
#include "game/car/CarPerformance.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/freeroam/CarCollision.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"

using freeroam::Hide;
using freeroam::Show;

namespace {
// Settings and totals are stored per player by putting this name in front of the key.
const std::string& Player() { return TheManager::player.currentPlayerName; }

// Clears both movement and spin, since a car stopped only in its movement would go on turning. A
// car without a rigid body is left alone.
void StopBody(eng::Object& car) {
    if (auto* rb = car.GetComponent<eng::Rigidbody>()) {
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
}
}  // namespace

// ---------------------------------------------------------------- GamePlayManager

const std::vector<GamePlayManager::EventSlots>& GamePlayManager::EventKinds() {
    // Each kind has a fixed number of marker slots, 30 in all. The names and slot numbers go
    // straight into the save keys and template paths, so renaming a kind or reordering its slots
    // would lose progress or find no template.
    static const std::vector<EventSlots> kinds{
        {"TimeTrial", 7}, {"Parkour", 5}, {"SpeedCamera", 10}, {"DriftExtreme", 4}, {"StreetShow", 4}};
    return kinds;
}

// Builds the drive in a strict order: the car first, then what reads the rig it fills (camera,
// markers, shadows, traffic), and the links to the menu controller near the end.
void GamePlayManager::Awake() {
    eng::World& world = GetWorld();
    // Only a save the garage has set up has a car to drive; any other goes there first.
    if (Prefs::GetString("CurrentCarID").empty()) {
        eng::Log::Warning("no current car in this save: opening the garage first");
        // The controller and this component are switched off before the garage loads, because both
        // work on a car that was never built in this case.
        if (MenuController* mc = menuController.Get()) mc->GetObject().SetActive(false);
        SetEnabled(false);
        world.LoadScene("MainGarage");
        return;
    }
    // Collected once here, so that ApplyDaySet and ApplyNightSet can switch them later without
    // searching the world each time.
    nightObjects.clear();
    for (eng::Object* o : world.FindObjectsWithTag("no")) nightObjects.emplace_back(o);
    SetActiveAllDetailAreas(false);

    TheManager::player.currentScene = "Gameplay";
    TheManager::player.menu = false;
    TheManager::player.driftExtremeMode = false;
    TheManager::player.driftMode = false;
    // A scene left while time stood still would otherwise begin frozen.
    eng::Time::SetTimeScale(1);

    // Everything below that goes through TheManager::rig relies on this call having built the car.
    CarAssembly::CreateCarForGamePlay(carStartPositionMain.Get());
    // The drive's ground watch and trigger handler belongs to the drive, not to the car build.
    if (eng::Object* car = TheManager::rig.carObject.Get(); car && !car->GetComponent<CarCollision>())
        car->AddComponent<CarCollision>();
    vehicleController = TheManager::rig.vehicleController;
    CarPaint::EnableCarSounds(true);
    // The keyboard works the on-screen controls through the key bindings.

    // The markers' icons turn with the chase camera, so they always face the driver.
    if (eng::VehicleCamera* rig = TheManager::rig.vehicleCamera.Get())
        TheManager::rig.eventIconTarget = &rig->GetObject();
    TheManager::rig.currentEventParent = eventsParent;

    // A slot whose level has no template stays empty.
    for (const EventSlots& slot : eventStartersPath.empty() ? std::vector<EventSlots>{} : EventKinds()) {
        for (int i = 0; i < slot.count; ++i) {
            const std::string kind = slot.kind;
            const int level = Prefs::GetInt(LevelKey(kind, std::to_string(i)));
            // The path is base, level, kind, slot. With a base of "Events/", a saved level of 2
            // and slot 3 of Parkour, it is "Events/2/Parkour/3".
            const std::string path = eventStartersPath + std::to_string(level) + "/" + kind + "/" + std::to_string(i);
            auto marker = eng::LoadResource<eng::Template>(path);
            if (!marker) continue;
            world.Instantiate(*marker->Root(), eventsParent.Get());
        }
    }

    CarPerformance::RefillNOSTank();

    const int layout = eng::GlobalRandom().Range(0, 5);
    const std::string cashPath = cashParentsPath + std::to_string(layout);
    // Unlike an event marker, a cash layout isn't optional: whichever number was drawn must have a
    // template under cashParentsPath.
    auto& cash = eng::Need(eng::LoadResource<eng::Template>(cashPath), "cash layout \"" + cashPath + "\"");
    cashParent = world.Instantiate(*cash.Root(), eng::Vec3{0, 0, 0}, eng::Quat::Identity());

    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    TheManager::rig.mainGamePlayCam = rig.camera;
    eng::Camera& cam = *TheManager::rig.mainGamePlayCam;

    // Three steps of quality. Level 0 or below draws to 250 without sun shadows, level 1 to 350
    // with soft ones, and higher levels to 400. Only the highest step keeps the car's shadow
    // projector, which may be missing.
    const int graphics = TheManager::currentGraphicsLevel();
    eng::Light& sun = *directionalLight;
    eng::Object* shadowProjector =
        TheManager::rig.carKeeper ? TheManager::rig.carKeeper->shadowProjector.Get() : nullptr;
    if (graphics <= 0) {
        cam.farClip = 250;
        sun.shadows = eng::ShadowKind::None;
        if (shadowProjector) shadowProjector->SetActive(false);
    } else if (graphics == 1) {
        sun.shadows = eng::ShadowKind::Soft;
        cam.farClip = 350;
        if (shadowProjector) shadowProjector->SetActive(false);
    } else {
        cam.farClip = 400;
        sun.shadows = eng::ShadowKind::Soft;
        if (shadowProjector) shadowProjector->SetActive(true);
    }

    MenuController& mc = *menuController;
    // Taken after the graphics choice above, so the stored default is the distance that fits the
    // chosen quality.
    mc.defaultCameraFar = cam.farClip;
    TheManager::rig.menuController = menuController;
    mc.gpm = this;
    TheManager::rig.cameraPosition = &cam.GetObject();

    if (TheManager::player.trafficMode) {
        auto& spawner =
            eng::Need(eng::LoadResource<eng::Template>("Misc/TrafficSpawner"), "template \"Misc/TrafficSpawner\"");
        // The spawner hangs on the car at its centre, so it travels with the player and doesn't
        // stay behind where the drive began.
        trafficSpawnerObject = world.Instantiate(*spawner.Root(), &*TheManager::rig.carObject);
        trafficSpawnerObject->SetLocalPosition({0, 0, 0});
    } else {
        if (eng::Object* traffic = trafficManager.Get()) world.Destroy(traffic);
    }
}

void GamePlayManager::Start() {
    eng::Sky& s = *sky;
    if (dayLengthMinutes > 0) {
        s.advanceTime = true;
        s.dayLengthMinutes = dayLengthMinutes;
    }
    // A map's own hour wins when it is 0 or more, so 0 is a real midnight and only a negative
    // value means that the map has none and takes the carried hour.
    s.SetHour(ownHour >= 0 ? ownHour : TheManager::player.theGameHour);
    carriedHour = TheManager::player.theGameHour;
    if (s.IsDay()) ApplyDaySet();
    if (!s.IsDay()) ApplyNightSet();
}

void GamePlayManager::Update() {
    eng::Sky& s = *sky;
    // The hour goes on from here in the next scene; a map's own light stays its own.
    if (ownHour < 0) {
        // An hour that differs from the one stored last frame was set by other code, so the sky
        // takes it over. If 14 was stored and the shared hour now says 20, the sky jumps to 20.
        // Otherwise the sky leads, and both copies are read back from it.
        if (TheManager::player.theGameHour != carriedHour) s.SetHour(TheManager::player.theGameHour);
        TheManager::player.theGameHour = carriedHour = s.hour;
    }
    directinalLightLensFlare->color = directionalLight->color;
    // The nightTime flag lets each change run once, when the sky crosses between day and night,
    // and not on every frame.
    if (!s.IsDay() && !nightTime) {
        ApplyNightSet();
        nightTime = true;
    }
    if (s.IsDay() && nightTime) {
        ApplyDaySet();
        nightTime = false;
    }
}

// Dresses the map for the day: the building's day texture with the plain shader, a brighter flare,
// and night objects off. The texture is loaded on first use and kept for later days.
void GamePlayManager::ApplyDaySet() {
    if (!mainBuildingAtlasDay) mainBuildingAtlasDay = eng::LoadResource<eng::Texture>("Misc/MainBuildingAtlasDay");
    eng::Material& m = eng::Need(mainBuildingMaterial.get(), "main building material");
    m.SetTexture("_MainTex", mainBuildingAtlasDay);
    m.shader = eng::ShaderKind::Standard;
    directinalLightLensFlare->brightness = 0.5f;
    for (auto& o : nightObjects)
        if (eng::Object* p = o.Get()) p->SetActive(false);
}

// The counterpart of ApplyDaySet. It sets the same four things, so anything added to one needs its
// opposite in the other, or it would carry over into the next day or night.
void GamePlayManager::ApplyNightSet() {
    if (!mainBuildingAtlasNight)
        mainBuildingAtlasNight = eng::LoadResource<eng::Texture>("Misc/MainBuildingAtlasNight");
    eng::Material& m = eng::Need(mainBuildingMaterial.get(), "main building material");
    m.SetTexture("_MainTex", mainBuildingAtlasNight);
    m.shader = eng::ShaderKind::Emissive;
    directinalLightLensFlare->brightness = 0.2f;
    for (auto& o : nightObjects)
        if (eng::Object* p = o.Get()) p->SetActive(true);
}

// Only the first child is switched and the area object itself stays as it is, so every area must
// have at least one child.
void GamePlayManager::SetActiveAllDetailAreas(bool active) {
    for (auto& area : detailAreas) area->Child(0)->SetActive(active);
}

// ---------------------------------------------------------------- MenuController

MenuController::MenuController() = default;

// Looks for the operation on the components of this object and runs the first match. If two
// screens had an operation of the same name, the order of the components would decide and the
// later one would never be reached.
void MenuController::InvokeZoneOperation(const std::string& operation) {
    for (const auto& c : GetObject().Components()) {
        if (c->Type() && c->Type()->FindMethod(operation)) {
            c->Invoke(operation, 0);
            return;
        }
    }
    Invoke(operation, 0);  // no screen has it: reported as any missing operation is
}

eng::Camera* MenuController::MainCamera() const { return &*TheManager::rig.mainGamePlayCam; }

// Falls back to the default size when the world has no UI system, so render textures can still be
// created.
eng::Vec2 MenuController::ScreenSize() const {
    if (auto* ui = GetWorld().GetSystem<eng::UISystem>()) return ui->ScreenSize();
    return {eng::UISystem::DefaultScreenWidth, eng::UISystem::DefaultScreenHeight};
}

// Type 0 shows the arrows, 1 the steering wheel and 2 the tilt controls, each with its button
// highlighted and the other two plain. For any other number nothing changes.
void MenuController::ApplyControllerType(int type) {
    auto colour = [&](const ButtonRef& b, bool on) {
        eng::Button& button = *b;
        button.defaultColor = on ? controllerActivatedColor : controllerDefaultColor;
        // The new colour is only stored in the line above; applying the tint makes the button show
        // it.
        button.ApplyTint();
    };
    if (type == 0) {
        Show(arrowsControllerParent);
        Hide(steeringControllerParent);
        Hide(tiltControllerParent);
        colour(arrowsActivateButton, true);
        colour(steeringactivateButton, false);
        colour(tiltActivateButton, false);
    } else if (type == 1) {
        Hide(arrowsControllerParent);
        Show(steeringControllerParent);
        Hide(tiltControllerParent);
        colour(arrowsActivateButton, false);
        colour(steeringactivateButton, true);
        colour(tiltActivateButton, false);
        nosPivot->SetLocalPosition({0, 40, 0});
    } else if (type == 2) {
        Hide(arrowsControllerParent);
        Hide(steeringControllerParent);
        Show(tiltControllerParent);
        colour(arrowsActivateButton, false);
        colour(steeringactivateButton, false);
        colour(tiltActivateButton, true);
        nosPivot->SetLocalPosition({0, -100, 0});
    }
}

void MenuController::Awake() {
    // The screens first: this start-up already reaches some of them.
    auto link = [this]<class T>(eng::Ref<T>& screen) {
        // Each screen must be a component of this same object, because the next line uses it
        // without a check. Setting mc gives the screens their way back to the shared state, so no
        // screen may be used before its link.
        screen = GetObject().GetComponent<T>();
        screen->mc = this;
    };
    link(challengeFlow);
    link(checkpointCourses);
    link(pointsCourses);
    link(speedCameras);
    link(drivePause);
    link(scoring);
    link(pickups);
    link(driveCameras);
    link(freeroamMarket);
    driftEventMode = false;
    scoring->stopScore = false;
    drivePause->finished = false;
    TheManager::rig.burnedTires = false;
    drivePause->remainingTireTime = TheManager::rig.tireTime;
    drivePause->remainingDurability = TheManager::rig.durability;
    Show(faderpanel);

    CarPerformance::GetCurrentCarValues(true);
    ApplyControllerType(Prefs::GetInt(Player() + "CurrentControllerType"));

    pausedCount = 2;
    scoring->scorePopupDisabled = true;
    // The player's saved total from before this drive. The car's own totals are read the same way
    // further down.
    startedDriveKM = Prefs::GetFloat(Player() + "DriveKM");
    if (eng::VehicleCamera* rig = TheManager::rig.vehicleCamera.Get()) {
        // The rig's field of view is kept before anything changes it, so that SpeedCameras can
        // restore it after a photo.
        TheManager::rig.defMinFOV = rig->minimumFOV;
        TheManager::rig.defMaxFOV = rig->maximumFOV;
    }

    if (eng::AudioSource* music = musicSource.Get()) music->volume = Prefs::GetFloat(Player() + "AudioVolume");
    generalClick = eng::LoadResource<eng::AudioClip>("Audios/GeneralClick");

    // The car's shadow editor only sets up its renderers once.
    if (eng::Object* car = TheManager::rig.carObject.Get())
        if (eng::Component* editor = car->GetComponentByName("MeshShadowEditor")) {
            editor->CallMethod("Apply");
            GetWorld().Destroy(editor);
        }

    // Holds the level within 1 to 10 for uses that can't take 0: a level of 0 becomes 1, and 14
    // becomes 10.
    eventLevelNoZero = std::clamp(eventLevel, 1, 10);
    headLightsOn = false;
    drivePause->DisableHeadLights();
    const std::string unit = Prefs::GetString(Player() + "DistanceUnit");
    // A stored unit that is neither of these two, such as an empty one, leaves the current unit as
    // it is.
    if (unit == "KM") drivePause->UseKM();
    if (unit == "Mile") drivePause->UseMile();

    drivePause->crashHumanClips = eng::LoadAllResources<eng::AudioClip>("Audios/CrashHuman");

    // The first frame shows frozen until the scene's first update lets go of it.
    const eng::Vec2 screen = ScreenSize();
    renderTexture = eng::Texture::RenderTarget(int(screen.x), int(screen.y));
    // The camera draws into the texture and the panel shows it. Start takes the camera off the
    // texture again, and DisableRenderTextureLater removes the picture shortly after.
    if (eng::Camera* cam = TheManager::rig.mainGamePlayCam.Get()) cam->targetTexture = renderTexture;
    if (auto* view = renderedTextureObject->GetComponent<eng::TextureView>()) view->SetTexture(renderTexture);
    Show(renderTexturePanel);

    drivePause->burnedTires = false;
    drivePause->crashedCar = false;
    const std::string& car = TheManager::car.currentCarID;
    startedCarDriveKM = Prefs::GetFloat(car + "TotalDrive");
    startedDriftKM = Prefs::GetFloat(car + "TotalDrift");
    startedJumpKM = Prefs::GetFloat(car + "TotalJump");
    freeroam::SetShown(nosParent, TheManager::car.currentNitroLevel > 0);
}

// Scales the chase view by the player's setting m. Distance is stock at 0.87 and height is stock
// at 0.9: with m = 1 they become 1.195 and 1.03 times stock. Both start from the stock values and
// not the current ones, so repeated calls don't add up. stockTpsHeight must be set first.
void MenuController::ApplyChaseCamera() {
    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    const float m = Prefs::GetFloat(Player() + "CarViewDistanceMultiplier");
    rig.chaseDistance = CarPerformance::stockCarViewDistance() * ((m - 0.87f) * 1.5f + 1);
    rig.chaseHeight = stockTpsHeight * ((m - 0.9f) * 0.3f + 1);
}

// Finishes what Awake prepared: hands the camera back to the screen, ties the car to this
// controller, and applies the player's saved controls and view.
void MenuController::Start() {
    const std::string& car = TheManager::car.currentCarID;
    scoring->bestDriftScore = Prefs::GetFloat(car + "BestDrift");
    scoring->bestJumpScore = Prefs::GetFloat(car + "BestJump");
    if (eng::Light* head = TheManager::rig.headLight.Get()) defaultRange = head->range;

    const eng::Vec2 screen = ScreenSize();
    gameplayRenderTexture = eng::Texture::RenderTarget(int(screen.x), int(screen.y));
    // From here the camera draws to the screen again, while the panel still covers it with the
    // picture taken at start.
    MainCamera()->targetTexture = nullptr;
    StartRoutine(DisableRenderTextureLater());

    CarPaint::SetBrakeMaterial(TheManager::materials.brakeLightsOnDefaultEmmision);
    if (eng::Object* carObject = TheManager::rig.carObject.Get())
        if (CarCollision* collision = carObject->GetComponent<CarCollision>()) collision->SetMenuController();
    vehicleController = TheManager::rig.vehicleController;
    eng::VehicleController& vc = *vehicleController;
    vc.handbrakeInput = 0;
    // Hard knocks (walls, traffic) reach the car's condition as TNT does.
    eng::Binding crash;
    crash.target = &GetObject();
    // The call is found by its name when a crash happens, so renaming the component or method
    // without changing this text would break the link unnoticed by the compiler.
    crash.call = "DrivePause.CrashedCar";
    vc.onCrash.push_back(crash);

    eng::Object& carObject = *TheManager::rig.carObject;
    // Both points start at the car, so the distance count begins here and not at a zero position
    // far away.
    lastCarPosition = currentCarPosition = carObject.Position();
    InvokeRepeating("UpdateDriveKM", 0, 1);

    eng::VehicleCameraSettings* settings = carObject.GetComponent<eng::VehicleCameraSettings>();
    const float m = Prefs::GetFloat(Player() + "CarViewDistanceMultiplier");
    if (settings) settings->distance *= m;

    // The car is stopped now and once more on the next frame by KeepCarSamePlace, so speed picked
    // up in between doesn't roll it off its starting place.
    StopBody(carObject);
    // A gauge is its frame and its fill: an empty frame left standing reads as a tank not yet full.
    const int gauges = NitroGaugeCount(TheManager::performance.maxNosTank);
    freeroam::SetShown(ObjRef(nosTankRateTwo->GetObject().Parent()), gauges >= 2);
    freeroam::SetShown(ObjRef(nosTankRateThree->GetObject().Parent()), gauges >= 3);
    StartRoutine(KeepCarSamePlace());

    if (TheManager::currentGearShiftingType() == 1)
        drivePause->EnableManualShifting();
    else
        drivePause->EnableAutomaticShifting();

    // The three sliders sit half a step up from the stored values.
    const float a = Prefs::GetFloat(Player() + "ArrowSensitivity");
    const float s = Prefs::GetFloat(Player() + "SteeringWheelSensitivity");
    const float t = Prefs::GetFloat(Player() + "TiltSensitivity");
    // The controls take the stored values as they are; only the sliders are shifted. A stored 0.2
    // is applied as 0.2 and shown at 0.7.
    ApplySensitivities(a, s, t);
    if (eng::Slider* slider = arrowSensitivitySlider.Get()) slider->SetValue(a + 0.5f);
    if (eng::Slider* slider = steeringWheelSensitivitySlider.Get()) slider->SetValue(s + 0.5f);
    if (eng::Slider* slider = tiltSensitivitySlider.Get()) slider->SetValue(t + 0.5f);

    // The drive begins in chase view, so the hood and inside camera objects are put out first.
    // Either may be missing on a car.
    if (CarKeeper* keeper = TheManager::rig.carKeeper.Get()) {
        if (eng::Object* hood = keeper->hoodCameraTransform.Get()) hood->SetActive(false);
        if (eng::Object* inside = keeper->insideCameraTransform.Get()) inside->SetActive(false);
    }

    drivePause->SetGuiSizes();
    // Must come before ApplyChaseCamera, which calculates from this height and then overwrites
    // chaseHeight. A car without its own camera settings uses the rig's height as it stands now.
    stockTpsHeight = settings ? settings->height : TheManager::rig.vehicleCamera->chaseHeight;
    driveCameras->UseTPSCamera();
    ApplyChaseCamera();

    if (eng::Camera* cam = TheManager::rig.mainGamePlayCam.Get()) {
        constantBlurEffect = cam->GetObject().GetComponent<eng::BlurEffect>();
        // A car rig without its own blur still gets the garage's look behind every menu: the still
        // under the pause menu, the market and the bet screen is blurred, never sharp.
        if (!constantBlurEffect) {
            eng::BlurEffect* blur = cam->GetObject().AddComponent<eng::BlurEffect>();
            // Added switched off, so the drive itself stays sharp until a menu asks for the blur.
            blur->SetEnabled(false);
            constantBlurEffect = blur;
        }
    }
    vc.mileMultiplier = TheManager::player.mileMultiplier;
    drivePause->ResetCarInputs();
    StartRoutine(PlayLoop());
    // The pause menu's trial-ghost switch shows the saved choice.
    freeroam::SetShownIfAny(checkpointCourses->ghostOnIndicator, checkpointCourses->GhostsEnabled());
    freeroam::SetShownIfAny(checkpointCourses->ghostOffIndicator, !checkpointCourses->GhostsEnabled());
}

// The short wait leaves the camera time to draw to the screen before the covering picture goes, so
// no empty frame shows through.
eng::Routine MenuController::DisableRenderTextureLater() {
    co_await eng::WaitSeconds{0.1};
    driveCameras->DisableRenderTexture();
}

// Waits one frame before the second stop, so it also catches movement that came up after Start.
eng::Routine MenuController::KeepCarSamePlace() {
    co_await eng::NextFrame{};
    StopBody(*TheManager::rig.carObject);
}

// Plays musicClip in a loop after a short delay, unless a music player sits on the source; setting
// a clip then would disturb the one it plays.
eng::Routine MenuController::PlayLoop() {
    co_await eng::WaitSeconds{0.1};
    eng::AudioSource& music = *musicSource;
    // A music player on the source plays its intro and then the loop by itself.
    if (music.GetObject().GetComponentByName("MusicPlayer")) co_return;
    music.clip = musicClip;
    music.loop = true;
    music.Play();
}
