// Garage navigation: the back step, titles, camera moves, message box, look mode, exit, the drive road.
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarPaint.h"
#include "game/car/CarPerformance.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/CameraRotateAround.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/AdvertisingSystem.h"

using eng::Vec3;
constexpr float K = MainGarageManager::Keep;

void MainGarageManager::BackButton() {
    LeaveEditorsForBack();
    if (currentAltMenu == "SettingsMenu") BackFromSettings();
    if (currentMenu == "Upgrade") BackFromUpgrade();
    if (currentMenu == "Visual") BackFromVisual();
    if (currentMenu == "Parts") CloseParts();
    // "Garage", "Maps", "Drive" and "LookCar" have ways back of their own.
}

void MainGarageManager::LeaveEditorsForBack() {
    AdvertisingSystem::ADShowTable();
    Hide(customizationPanel);
    Show(normalCustomizationParent);
    for (auto& dot : selectorDots) DestroyIfThere(dot);
    selectorDots.clear();
    SetActiveAllButtons(true);
    cameraRotateAround->reset = true;
}

// The settings panel lies over a screen: close only the panel and show again the menu it
// covered (the first menu shares "Garage" with the showroom, so the menu state cannot tell).
void MainGarageManager::BackFromSettings() {
    Hide(settingsParent);
    if (settingsCoveredCars) {
        Show(selectCarParent);
        Show(carsMenuParent);
    }
    if (settingsCoveredDrive) Show(driveParent);
    if (settingsCoveredDashboard) Show(performanceDashboardParent);
    settingsCoveredCars = settingsCoveredDrive = settingsCoveredDashboard = false;
    Show(topLeftButtonsParent);
    Hide(backButtonObject);
    DisableBlur();
    currentAltMenu = "";
    UpdateKMLabels();
}

void MainGarageManager::BackFromUpgrade() {
    ChangeTitle("GARAGE");
    Hide(upgradeParent);
    Show(selectCarParent);
    Show(topLeftButtonsParent);
    Hide(backButtonObject);
    RotateTo(cameraCenter, {K, -145, 0}, 1);
    MoveTo(cameraCenter, startedCameraCenterPos, 1);
    currentMenu = "Garage";
    Show(cameraRotateButton);
    cameraRotateAround->reset = true;
    Show(performanceBarsParent);
}

// Each case sees the sub-screen the case before it left.
void MainGarageManager::BackFromVisual() {
    Hide(paintedSprite);
    const std::string& sub = currentCustomizationMenu;
    if (sub == "Main") BackFromVisualMain();
    if (sub == "PaintMain" || sub == "VinylsMain" || sub == "MetalMain") BackFromEditorRow(sub);
    if (sub == "Paint") BackFromPaintEditor();
    if (sub == "Vinyls") BackFromVinylEditor();
    if (sub == "Metal") BackFromMetalEditor();
    if (sub == "Leds" || sub == "WindowTint") BackFromLightEditor(sub == "WindowTint");
    if (sub == "Rims") BackFromRimEditor();
    if (sub == "TuningStance") BackFromStanceEditor();
}

void MainGarageManager::BackFromVisualMain() {
    ChangeTitle("GARAGE");
    Show(performanceDashboardParent);
    currentMenu = "Garage";
    TweenCamera(-140, cameraStartZ, 0, 0, 5);
    Hide(visualParent);
    Show(selectCarParent);
    Show(topLeftButtonsParent);
    Hide(backButtonObject);
    RotateTo(cameraCenter, {K, -145, 0}, 1);
    MoveTo(cameraCenter, {-0.818f, 1.25f, 0.5f}, 1);
}

void MainGarageManager::BackFromEditorRow(const std::string& row) {
    for (auto& b : allVisualButtons) Show(b);
    for (auto& b : allPaintButtons) Hide(b);
    const ObjRef& pivot = row == "PaintMain"    ? paintButtonsPivot
                          : row == "VinylsMain" ? vinylButtonsPivot
                                                : metalButtonsPivot;
    MoveTo(pivot, {K, -200, K}, 0.4f, "easeInOutCubic", true);
    MoveTo(visualButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    currentCustomizationMenu = "Main";
}

void MainGarageManager::BackFromPaintEditor() {
    for (auto& b : allPaintButtons) Show(b);
    MoveTo(paintButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    currentCustomizationMenu = "PaintMain";
    Hide(colorSetterParent);
    Hide(installButton);
    Hide(customizationCostParent);
    Hide(softnessSlider);
    CarPaint::SetPartColors();  // drops the unsaved preview
    CameraHomeMove();
}

void MainGarageManager::BackFromVinylEditor() {
    for (auto& b : allPaintButtons) Show(b);
    MoveTo(vinylButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    currentCustomizationMenu = "VinylsMain";
    Hide(selectorDotsParent);
    Hide(colorSetterParent);
    Hide(installButton);
    Hide(customizationCostParent);
    CarPaint::SetPartColors();
    CameraHomeMove();
}

void MainGarageManager::BackFromMetalEditor() {
    for (size_t i = 0; i < allPaintButtons.size(); ++i) Show(eng::At(allMetalButtons, long(i)));
    metalButtonsPivot->SetLocalPosition({0, -200, 0});
    MoveTo(metalButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    currentCustomizationMenu = "MetalMain";
    Hide(selectorDotsParent);
    Hide(colorSetterParent);
    Hide(installButton);
    Hide(customizationCostParent);
    Hide(metalSelectorParent);
    Hide(softnessSlider);
    CarPaint::SetPartColors();
    CameraHomeMove();
}

void MainGarageManager::BackFromLightEditor(bool tint) {
    for (auto& b : allVisualButtons) Show(b);
    MoveTo(visualButtonsPivot, {K, 0, K}, 0.6f, "easeInOutCubic", true);
    currentCustomizationMenu = "Main";
    Hide(selectorDotsParent);
    Hide(colorSetterParent);
    Hide(installButton);
    Hide(customizationCostParent);
    if (tint) {
        Hide(tintSlider);
        CarPaint::SetPartColors();
    } else {
        UpdateCarLeds();
    }
    CameraHomeMove();
}

void MainGarageManager::BackFromRimEditor() {
    Hide(selectorDotsParent);
    MoveTo(visualButtonsPivot, {K, 0, K}, 0.5f, "easeInOutCubic", true);
    for (auto& b : allVisualButtons) Show(b);
    Hide(installButton);
    MoveTo(cameraCenter, {K, 1, K}, 1);
    currentCustomizationMenu = "Main";
    TweenCamera(-140, cameraStartZ, 0, 0, 5);
    rimEditing = false;
    Hide(customizationCostParent);
    Hide(rimSizeSetterParent);
    // The browsing copies go with the editor; the car's own wheels are fitted anew.
    for (size_t i = 0; i < tires.size(); ++i)
        for (auto* copies : {&tiresFL, &tiresFR, &tiresRL, &tiresRR}) DestroyIfThere(eng::At(*copies, long(i)));
    for (auto& t : scp->tiresFirst) DestroyIfThere(t);
    for (auto& r : scp->rimsFirst) DestroyIfThere(r);
    InstantiateCurrentRims(currentCarNumber, scp.Get());
    for (size_t i = 0; i < showingRims.size(); ++i)
        for (auto* copies : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR})
            DestroyIfThere(eng::At(*copies, long(i)));
}

void MainGarageManager::BackFromStanceEditor() {
    Hide(tuningStanceParent);
    MoveTo(visualButtonsPivot, {K, 0, K}, 0.5f, "easeInOutCubic", true);
    for (auto& b : allVisualButtons) Show(b);
    Hide(installButton);
    MoveTo(cameraCenter, {K, 1, K}, 1);
    // Drops the unsaved stance preview.
    CarPerformance::SetSuspension(Prefs::GetFloat(currentCarID + "CurrentCamberValue"),
                                  Prefs::GetFloat(currentCarID + "CurrentSuspensionHeightValue"));
    currentCustomizationMenu = "Main";
    TweenCamera(-140, cameraStartZ, 0, 0, 5);
    Hide(customizationCostParent);
    GarageCar::SetSteer(*TheManager::rig.vehicleController, -0.5f);
}

bool MainGarageManager::Owns(const std::string& carID) { return !carID.empty() && Prefs::GetInt(carID) == 1; }

bool MainGarageManager::MakeShownCarCurrent() {
    if (!Owns(scp->carID)) return false;
    Prefs::SetString("CurrentCarID", scp->carID);
    currentCarID = scp->carID;
    return true;
}

void MainGarageManager::DestroyIfThere(const ObjRef& o) {
    if (eng::Object* object = o.Get()) GetWorld().Destroy(object);
}

void MainGarageManager::CameraHomeMove() {
    MoveTo(myCamera, {0, 0, cameraStartZ}, 2, "easeOutCubic", true);
    MoveTo(cameraCenter, {K, 1, K}, 1, "easeOutCubic");
}

void MainGarageManager::TweenCamera(float ry, float pz, float py, float px, float rx) {
    RotateTo(cameraCenter, {rx, ry, K}, 1);
    MoveTo(myCamera, {px, py, pz}, 1, "easeInOutCubic", true);
    cameraRotateAround->reset = true;
    RotateTo(cameraRotatePivot, {0, 0, 0}, 1, "easeInOutCubic", true);
}

void MainGarageManager::ChangeTitle(std::string text) { StartRoutine(ChangeTitleCo(std::move(text))); }

eng::Routine MainGarageManager::ChangeTitleCo(std::string text) {
    RestartTween(ObjRef(mainTitleLabel->OwnerObject()), "TweenAlpha");
    co_await eng::WaitRealSeconds{0.25};
    SetText(mainTitleLabel, text);
}

void MainGarageManager::OpenMessage(std::string message) {
    SetText(messageLabel, message);
    messagePivot->SetLocalScale({0.01f, 0.01f, 0.01f});
    Show(messageParent);
    SetAlpha(messageParent, 1);
    RestartTween(messagePivot, "TweenScale");
}

void MainGarageManager::CloseMessage() { RestartTween(messageParent, "TweenAlpha"); }

void MainGarageManager::DisableMessage() { Hide(messageParent); }

void MainGarageManager::CloseCareerCreatedParent() {
    OpenMessage(
        "  This is your test car to help you start driving. Complete the available challenges and drive to the Car "
        "Shop to buy your first car. Good luck!");
    Hide(newCareerCreatedParent);
}

void MainGarageManager::DisableCareerCreatedParent() { Hide(newCareerCreatedParent); }

void MainGarageManager::LookButton() {
    Show(cameraAroundButton);
    currentMenu = "LookCar";
    SetActiveAllButtons(false);
    MoveTo(mainButtonsPivot, {K, -300, K}, 0.5f, "easeInOutCubic", true);
    PlayAlpha(*mainButtonsParent, 1, 0);
    Show(lookMenuParent);
    MoveTo(cameraAnimPivot, {0, 0.1f, -4.5f}, 1, "easeInOutCubic", true);
}

void MainGarageManager::LeaveLookButton() {
    Hide(cameraAroundButton);
    Hide(lookMenuParent);
    currentMenu = "Garage";
    SetActiveAllButtons(true);
    MoveTo(mainButtonsPivot, {K, 0, K}, 0.5f, "easeInOutCubic", true);
    PlayAlpha(*mainButtonsParent, 0, 1);
    MoveTo(cameraAnimPivot, camAnimStartPosition, 1, "easeInOutCubic", true);
}

void MainGarageManager::ExitGameButton() {
    FadeIn(exitGameConfirmation);
    RestartTween(exitGamePivot, "TweenScale");
}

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
    currentMenu = "Drive";
}

void MainGarageManager::FreeModeButton() {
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
    co_await eng::WaitSeconds{0.3};
    TheManager::flow.sceneNameToLoad = "Freeroam";
    GetWorld().LoadScene("SceneLoader");
}

eng::Routine MainGarageManager::FreezeFrame() {
    // The garage picture stands still under an open panel, at no drawing cost.
    co_await eng::NextFrame{};
    const eng::Vec2 screen = ScreenSize();
    renderTexture = eng::Texture::RenderTarget(int(screen.x), int(screen.y));
    mainCamera->targetTexture = renderTexture;
    ShowTexture(*renderedTextureObject, renderTexture);
    Show(renderedTextureObject);
    co_await eng::NextFrame{};
    mainCamera->SetEnabled(false);
}

void MainGarageManager::DisableBlur() {
    if (freezeCo) StopRoutine(freezeCo);
    mainCamera->targetTexture = nullptr;
    mainCamera->SetEnabled(true);
    Hide(renderedTextureObject);
    blurEffect->SetEnabled(false);
}

float MainGarageManager::ScreenAspect() const {
    const eng::Vec2 screen = ScreenSize();
    return screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
}
