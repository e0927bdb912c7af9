// The gameplay views of the drive: chase, hood, inside and the cinematic spots.
#include "game/freeroam/DriveCameras.h"

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Renderers.h"
#include "engine/ui/TweenPosition.h"
#include "engine/vehicle/CameraShake.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/car/CarKeeper.h"
#include "game/core/TheManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/PauseTweens.h"

using freeroam::Hide;
using freeroam::Show;

namespace {
// Lets callers pass parts a car may lack: a null object is passed over.
void SetShownIf(eng::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

// Returns to the outside view and undoes what UseCarAnchor hid: the wheels come back, the hood and
// inside spots go off. It also works while no car keeper is set.
void DriveCameras::UseTPSCamera() {
    TheManager::rig.vehicleCamera->UseChaseMode();
    currentCameraMode = CameraView::TPS;
    CarKeeper* keeper = TheManager::rig.carKeeper.Get();
    if (keeper) {
        SetShownIf(keeper->hoodCameraTransform.Get(), false);
        SetShownIf(keeper->insideCameraTransform.Get(), false);
        SetShownIf(keeper->wheelTransforms.Get(), true);
    }
    // The car-mounted views hide the flares whatever the lights do, so they return here if the
    // lights are on.
    if (mc->headLightsOn) SetShownIf(TheManager::rig.headLensFlares.Get(), true);
    // Puts the camera button back at the start of its cycle, so the next press gives the hood
    // view.
    currentCameraModeNumber = 0;
}

// Hangs the camera rig on a spot, so that it moves with it. The parent is set first because the
// local position and rotation are measured from it.
void DriveCameras::ParentRigTo(eng::Object& spot) {
    eng::Object& rig = TheManager::rig.vehicleCamera->GetObject();
    rig.SetParent(&spot, false);
    rig.SetLocalPosition({0, 0, 3});
    rig.SetLocalRotation(eng::Quat::Identity());
}

// Shared by the hood and inside views: switches one spot on, the other off, and hides the wheels
// and flares. It leaves currentCameraModeNumber alone, so the caller decides what the camera
// button does next.
void DriveCameras::UseCarAnchor(eng::Object* anchor, eng::Object* other, CameraView mode) {
    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    // For the hood view the text reads "the car's Hood camera spot", which tells the maker of a
    // car what it lacks.
    const std::string what = std::string("the car's ") + std::string(eng::EnumName(mode)) + " camera spot";
    eng::Object& spot = eng::Need(anchor, what.c_str());
    // The spot is switched on before the rig is hung under it, so the camera does not end up below
    // an inactive object.
    spot.SetActive(true);
    rig.cameraMode = eng::CameraMode::FirstPerson;
    ParentRigTo(spot);
    currentCameraMode = mode;
    SetShownIf(other, false);
    CarKeeper& keeper = *TheManager::rig.carKeeper;
    SetShownIf(keeper.wheelTransforms.Get(), false);
    SetShownIf(TheManager::rig.headLensFlares.Get(), false);
}

void DriveCameras::UseHoodCamera() {
    CarKeeper& keeper = *TheManager::rig.carKeeper;
    UseCarAnchor(keeper.hoodCameraTransform.Get(), keeper.insideCameraTransform.Get(), CameraView::Hood);
}

void DriveCameras::UseInsideCamera() {
    CarKeeper& keeper = *TheManager::rig.carKeeper;
    // The mode number stays: the camera button goes on from the last chase or hood view.
    UseCarAnchor(keeper.insideCameraTransform.Get(), keeper.hoodCameraTransform.Get(), CameraView::Inside);
}

// Steps between chase and hood: 0 becomes 1 and shows the hood, 1 goes back to 0 and shows the
// chase view, and -1 also leads to chase. The inside view is not part of the cycle; a press there
// goes by the number left from the view before it.
void DriveCameras::ChangeCamera() {
    // The shake is stopped first, whichever view follows.
    if (eng::CameraShake* shake = TheManager::rig.vehicleCamera->shakeTween.Get()) shake->SetEnabled(false);
    const int before = currentCameraModeNumber;
    currentCameraModeNumber = before + 1;
    if (before >= 1) {
        currentCameraModeNumber = 0;
        UseTPSCamera();
    } else if (before == -1) {
        UseTPSCamera();
    } else if (before == 0) {
        UseHoodCamera();
    }
    if (eng::AudioSource* click = clickSource.Get()) click->PlayOneShot(mc->generalClick);
}

// Moves the rig from the car to one of the cinematic spots. The car is seen from outside again, so
// the wheels hidden by a hood or inside view are shown.
void DriveCameras::UseCinematicCamera() {
    eng::Object& spots = *TheManager::rig.cinematicCameraPositionsParent;
    usingCinematicCamera = true;
    spots.SetActive(true);
    TheManager::rig.vehicleCamera->cameraMode = eng::CameraMode::FirstPerson;
    const int count = spots.ChildCount();
    previousCinematicRandom = eng::GlobalRandom().Range(0, std::max(1, count - 1));
    eng::Object& spot = eng::Need(spots.Child(previousCinematicRandom), "a cinematic camera spot");
    ParentRigTo(spot);
    spot.SetActive(true);
    currentCameraMode = CameraView::Cinematic;
    // The car's own spots go off after the rig has left them for the cinematic one.
    if (CarKeeper* keeper = TheManager::rig.carKeeper.Get()) {
        SetShownIf(keeper->hoodCameraTransform.Get(), false);
        SetShownIf(keeper->insideCameraTransform.Get(), false);
        SetShownIf(keeper->wheelTransforms.Get(), true);
    }
}

// The handle is kept in cinematicCo so the change can be reached while it waits behind the fade.
void DriveCameras::ChangeCinematicCameraPosition() { cinematicCo = StartRoutine(ChangeCinematicCameraPositionCo()); }

// Starts the fade, waits a second and then changes the spot, so the jump happens behind the fade.
// The fade panel is left shown here; DisableCinematicFade hides it.
eng::Routine DriveCameras::ChangeCinematicCameraPositionCo() {
    Show(cinematicFade);
    pausemenu::RestartFade(*cinematicFade);
    co_await eng::WaitRealSeconds{1};
    eng::Object& spots = *TheManager::rig.cinematicCameraPositionsParent;
    const int count = spots.ChildCount();
    // One spot leaves no other to move to: the view stays where it is.
    if (count < 2) co_return;
    if (eng::Object* current = spots.Child(previousCinematicRandom)) current->SetActive(false);
    const int a = eng::GlobalRandom().Range(1, 5);
    const int next = (a + previousCinematicRandom) % (count - 1);
    previousCinematicRandom = a;
    eng::Object& spot = eng::Need(spots.Child(next), "a cinematic camera spot");
    ParentRigTo(spot);
    spot.SetActive(true);
    // A spot may carry its own movement. It is rewound and played from the start, and the rig
    // follows because it hangs on the spot.
    if (auto* tween = spot.GetComponent<eng::TweenPosition>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void DriveCameras::DisableCinematicFade() { Hide(cinematicFade); }

void DriveCameras::DisableMainCamera(float time) { StartRoutine(DisableMainCameraCo(time)); }

// The delay is in real seconds, so a changed time scale does not stretch it. The camera is looked
// up after the wait, not before.
eng::Routine DriveCameras::DisableMainCameraCo(float time) {
    co_await eng::WaitRealSeconds{time};
    TheManager::rig.mainGamePlayCam->SetEnabled(false);
}

void DriveCameras::DisableRenderTexture() { Hide(mc->renderTexturePanel); }

// Views and helpers that take an object, such as UseCarAnchor, are not listed and can be reached
// from code alone.
CARSHOP_COMPONENT(DriveCameras) {
    t.Field("currentCameraMode", &DriveCameras::currentCameraMode)
        .Field("currentCameraModeNumber", &DriveCameras::currentCameraModeNumber)
        .Field("usingCinematicCamera", &DriveCameras::usingCinematicCamera)
        .Field("previousCinematicRandom", &DriveCameras::previousCinematicRandom)
        .Field("cinematicFade", &DriveCameras::cinematicFade)
        .Field("clickSource", &DriveCameras::clickSource)
        .Method("UseTPSCamera", &DriveCameras::UseTPSCamera)
        .Method("UseHoodCamera", &DriveCameras::UseHoodCamera)
        .Method("UseInsideCamera", &DriveCameras::UseInsideCamera)
        .Method("ChangeCamera", &DriveCameras::ChangeCamera)
        .Method("UseCinematicCamera", &DriveCameras::UseCinematicCamera)
        .Method("ChangeCinematicCameraPosition", &DriveCameras::ChangeCinematicCameraPosition)
        .Method("DisableCinematicFade", &DriveCameras::DisableCinematicFade)
        .Method("DisableMainCamera", &DriveCameras::DisableMainCamera)
        .Method("DisableRenderTexture", &DriveCameras::DisableRenderTexture);
}
