// Garage navigation: the back step, titles, camera moves, message box, look mode, exit, the ways to the road.
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRoot.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/CameraRotateAround.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageCar.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"
#include "game/garage/Wheels.h"
#include "game/host/AdvertisingSystem.h"

using namespace GarageUi;

using eng::Vec3;
constexpr float K = GarageUi::Keep;

void MainGarageManager::BackButton() {
    // The editors are closed before any menu handler runs. The four checks after it are separate
    // ifs read in order, not an else chain, so each one tests whatever menu state the handlers
    // before it have left behind.
    customization->LeaveEditorsForBack();
    if (currentAltMenu == AltMenu::SettingsMenu) settings->BackFromSettings();
    if (currentMenu == GarageMenu::Upgrade) upgrades->BackFromUpgrade();
    if (currentMenu == GarageMenu::Visual) customization->BackFromVisual();
    if (currentMenu == GarageMenu::Parts) wheels->CloseParts();
    // "Garage", "Maps", "Drive" and "LookCar" have ways back of their own.
}

// Ownership is an integer pref stored under the bare car ID, with 1 meaning owned. The empty test
// comes first, so a template without an ID counts as not owned and its empty string is not used as
// a key.
bool MainGarageManager::Owns(const std::string& carID) { return !carID.empty() && Prefs::GetInt(carID) == 1; }

// Writes the pref and the member together so that they name the same car. For a car that is not
// owned it returns false and changes neither; DriveButton uses that result to bring the saved car
// back, while OpenMapsButton and the showroom's select button ignore it.
bool MainGarageManager::MakeShownCarCurrent() {
    if (!Owns(scp->carID)) return false;
    Prefs::SetString("CurrentCarID", scp->carID);
    currentCarID = scp->carID;
    return true;
}

// An unset reference is passed over, so callers need no check of their own.
void MainGarageManager::DestroyIfThere(const ObjRef& o) {
    if (eng::Object* object = o.Get()) GetWorld().Destroy(object);
}

// The camera takes 2 and its centre 1, so the centre has settled while the camera is still easing
// back.
void MainGarageManager::CameraHomeMove() {
    MoveTo(myCamera, {0, 0, cameraStartZ}, 2, "easeOutCubic", true);
    MoveTo(cameraCenter, {K, 1, K}, 1, "easeOutCubic");
}

// The parameters do not follow axis order. TweenCamera(40, -5, 1, 0, 10) turns the centre to {10,
// 40, K} and moves the camera to {0, 1, -5}.
void MainGarageManager::TweenCamera(float ry, float pz, float py, float px, float rx) {
    RotateTo(cameraCenter, {rx, ry, K}, 1);
    MoveTo(myCamera, {px, py, pz}, 1, "easeInOutCubic", true);
    // The orbit is reset and its pivot turned back to zero along with the move; otherwise a turn
    // left on the pivot would be added to the new view.
    cameraRotateAround->reset = true;
    RotateTo(cameraRotatePivot, {0, 0, 0}, 1, "easeInOutCubic", true);
}

void MainGarageManager::ChangeTitle(std::string text) { StartRoutine(ChangeTitleCo(std::move(text))); }

// The text is taken by value because the routine outlives its caller: after the wait, a reference
// to a temporary string would dangle. The label changes 0.25 s after the tween restarts. A second
// call does not stop the first, so both write their text in turn.
eng::Routine MainGarageManager::ChangeTitleCo(std::string text) {
    RestartTween(ObjRef(mainTitleLabel->OwnerObject()), "TweenAlpha");
    co_await eng::WaitRealSeconds{0.25};
    SetText(mainTitleLabel, text);
}

void MainGarageManager::OpenMessage(std::string message) {
    SetText(messageLabel, message);
    // The pivot is shrunk before the parent is shown, so the message does not appear at full size
    // for a moment before its scale tween takes over.
    messagePivot->SetLocalScale({0.01f, 0.01f, 0.01f});
    Show(messageParent);
    // CloseMessage runs an alpha tween on this same object, so the alpha is put back to 1 or the
    // next message could open as faint as that tween left it.
    SetAlpha(messageParent, 1);
    RestartTween(messagePivot, "TweenScale");
}

// Only starts the tween; the object stays active until DisableMessage hides it.
void MainGarageManager::CloseMessage() { RestartTween(messageParent, "TweenAlpha"); }

void MainGarageManager::DisableMessage() { Hide(messageParent); }

void MainGarageManager::CloseCareerCreatedParent() {
    OpenMessage(
        "  This is your test car to help you start driving. Complete the available challenges and drive to the Car "
        "Shop to buy your first car. Good luck!");
    Hide(newCareerCreatedParent);
}

void MainGarageManager::DisableCareerCreatedParent() { Hide(newCareerCreatedParent); }

// Swaps the garage controls for the look view. BackButton has no branch for LookCar, so
// LeaveLookButton is what reverses these steps, and a step added here needs its counterpart there.
void MainGarageManager::LookButton() {
    Show(cameraAroundButton);
    currentMenu = GarageMenu::LookCar;
    showroom->SetActiveAllButtons(false);
    MoveTo(mainButtonsPivot, {K, -300, K}, 0.5f, "easeInOutCubic", true);
    PlayAlpha(*mainButtonsParent, 1, 0);
    Show(lookMenuParent);
    MoveTo(cameraAnimPivot, {0, 0.1f, -4.5f}, 1, "easeInOutCubic", true);
}

void MainGarageManager::LeaveLookButton() {
    Hide(cameraAroundButton);
    Hide(lookMenuParent);
    // The menu returns to Garage whatever was open before LookButton, because the earlier menu is
    // not remembered.
    currentMenu = GarageMenu::Garage;
    showroom->SetActiveAllButtons(true);
    MoveTo(mainButtonsPivot, {K, 0, K}, 0.5f, "easeInOutCubic", true);
    PlayAlpha(*mainButtonsParent, 0, 1);
    MoveTo(cameraAnimPivot, camAnimStartPosition, 1, "easeInOutCubic", true);
}

void MainGarageManager::ExitGameButton() {
    FadeIn(exitGameConfirmation);
    RestartTween(exitGamePivot, "TweenScale");
}

// Only raises a flag on the world, so the rest of the current call still runs.
void MainGarageManager::ExitGame() { GetWorld().quitRequested = true; }

void MainGarageManager::OpenFirstMenu() {
    Show(firstMenuParent);
    Hide(carsMenuParent);
    RotateTo(cameraCenter, {K, -140, 0}, 1);
    MoveTo(cameraCenter, startedCameraCenterPos, 1);
    Hide(driveParent);
    ShowSavedCurrentCar();
}

// Browsing may have left another car on the turntable: bring back the saved current one.
void MainGarageManager::ShowSavedCurrentCar() {
    // Cars are matched by ID, not by position, and an empty slot still counts in the index. With
    // cars A, empty, B and B saved, A goes off, B comes on and currentCarNumber becomes 2.
    const std::string saved = Prefs::GetString("CurrentCarID");
    bool found = false;
    for (size_t i = 0; i < cars.size(); ++i) {
        if (!cars[i]) continue;
        const bool current = GarageCar::IdOf(*cars[i]) == saved;
        cars[i]->SetActive(current);
        if (current) {
            currentCarNumber = int(i);
            found = true;
        }
    }
    // By now every car in the list has been switched off, so going on would leave an empty
    // turntable with a stale currentCarNumber.
    if (!found) eng::ThrowMissing("no car template for the current car \"" + saved + "\"");
    CarPerformance::GetCurrentCarValues(true);
    TakeCurrentCar(false);
}

void MainGarageManager::DriveButton() {
    AdvertisingSystem::ADShowNative();
    // A locked car on the turntable is not driven: the saved current car comes back instead.
    if (!MakeShownCarCurrent()) ShowSavedCurrentCar();
    Hide(firstMenuParent);
    Hide(carsMenuParent);
    Show(driveParent);
    RotateTo(cameraCenter, {K, 40, 0}, 1);
    MoveTo(cameraCenter, {0, startedCameraCenterPos.y, 0.1f}, 1);
    RotateTo(cameraRotatePivot, {0, 0, 0}, 1, "easeInOutCubic", true);
    RestartTween(driveModesPivot, "TweenPosition");
    driveModesPivot->SetLocalPosition({250, 0, 0});
    currentMenu = GarageMenu::Drive;
}

void MainGarageManager::FreeModeButton() {
    // The mode is set before the routine starts, so it is in place when the road scene opens.
    // OpenMapsButton leaves this flag as the last choice made it.
    TheManager::player.trafficMode = false;
    StartRoutine(DriveCo());
}

void MainGarageManager::TrafficModeButton() {
    TheManager::player.trafficMode = true;
    StartRoutine(DriveCo());
}

eng::Routine MainGarageManager::DriveCo() {
    RestartTween(fadeClose, "TweenAlpha");
    Show(fadeClose);
    // Gives the fader time to cover the picture; without the wait the scene would be opened as the
    // fade begins.
    co_await eng::WaitSeconds{0.3};
    SceneLoaderManager::Open("Freeroam");
}

void MainGarageManager::OpenMapsButton() {
    // Straight to the road from the showroom: no fade, the traffic choice stays as it was. The
    // owned car on the turntable is the one driven, as SELECT would make it.
    MakeShownCarCurrent();
    SceneLoaderManager::Open("Freeroam");
}

// The handle is kept so that DisableBlur can stop a freeze still waiting for its frames.
void MainGarageManager::StartFreezeFrame() { freezeCo = StartRoutine(FreezeFrame()); }

eng::Routine MainGarageManager::FreezeFrame() {
    // The garage picture stands still under an open panel, at no drawing cost.
    co_await eng::NextFrame{};
    const eng::Vec2 screen = ScreenSize();
    renderTexture = eng::Texture::RenderTarget(int(screen.x), int(screen.y));
    mainCamera->targetTexture = renderTexture;
    ShowTexture(*renderedTextureObject, renderTexture);
    Show(renderedTextureObject);
    // The camera needs this further frame to draw into the new texture. Switched off at once, it
    // would leave the panel with no garage picture behind it.
    co_await eng::NextFrame{};
    mainCamera->SetEnabled(false);
}

void MainGarageManager::DisableBlur() {
    // The routine is stopped first: if a panel closes within the freeze's frame waits, the routine
    // would otherwise resume later and switch the camera off again.
    if (freezeCo) StopRoutine(freezeCo);
    // With no target texture the camera draws to the screen again instead of into the frozen
    // picture.
    mainCamera->targetTexture = nullptr;
    mainCamera->SetEnabled(true);
    Hide(renderedTextureObject);
    blurEffect->SetEnabled(false);
}

float MainGarageManager::ScreenAspect() const {
    const eng::Vec2 screen = ScreenSize();
    // A height of zero would divide by zero, so 16:9 stands in. A screen of 1920 by 1080 gives
    // about 1.78.
    return screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
}

eng::Vec2 MainGarageManager::ScreenSize() const {
    return eng::Need(uiRootObject->GetComponent<eng::UIRoot>(), "UI root on " + uiRootObject->Path()).ScreenSize();
}
