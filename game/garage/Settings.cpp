// Garage settings: distance units and their labels, graphics quality, the settings panel's entry.
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/AdvertisingSystem.h"

void MainGarageManager::OpenSettings() {
    AdvertisingSystem::ADShowNative();
    SetAlpha(settingsParent, 0);
    blurEffect->blurSize = 6;
    blurEffect->SetEnabled(true);
    freezeCo = StartRoutine(FreezeFrame());
    Hide(carsMenuParent);
    Hide(driveParent);
    Show(settingsParent);
    RestartTween(settingsParent, "TweenAlpha");
    Hide(topLeftButtonsParent);
    Show(backButtonObject);
    currentAltMenu = "SettingsMenu";
}

void MainGarageManager::UseKM() {
    mileMultiplier = 1;
    SetButtonColor(*kmButton, activeButtonColor);
    SetButtonColor(*mileButton, deactiveButtonColor);
    Prefs::SetString(TheManager::currentPlayerName + "DistanceUnit", "KM");
    TheManager::currentDistanceUnit = "KM";
    for (auto& label : KMLabels)
        if (label) SetText(label, "KM");
    for (auto& label : KMHLabels)
        if (label) SetText(label, "KMH");
    UpdateMainLabels();
    UpdateKMLabels();
}

void MainGarageManager::UseMile() {
    mileMultiplier = 0.621371f;
    SetButtonColor(*kmButton, deactiveButtonColor);
    SetButtonColor(*mileButton, activeButtonColor);
    // Saved as "Mile", shown as "MI".
    Prefs::SetString(TheManager::currentPlayerName + "DistanceUnit", "Mile");
    TheManager::currentDistanceUnit = "MI";
    for (auto& label : KMLabels)
        if (label) SetText(label, "MI");
    for (auto& label : KMHLabels)
        if (label) SetText(label, "MPH");
    UpdateMainLabels();
    UpdateKMLabels();
}

void MainGarageManager::UpdateKMLabels() {
    // The map tiles' labels exist once the map list was built.
    for (auto& label : mapKMLabels)
        if (label) SetText(label, TheManager::currentDistanceUnit);
    for (auto& label : KMLabels)
        if (label) SetText(label, TheManager::currentDistanceUnit);
}

void MainGarageManager::SetGraphicsQuality() {
    // Ambient occlusion only goes off here; it comes back with the next garage scene.
    if (TheManager::currentGraphicsLevel() <= 1)
        if (auto* occlusion = myCamera->GetComponent<eng::AmbientOcclusionEffect>()) occlusion->SetEnabled(false);
}

void MainGarageManager::DisableEnyingAsk() {
    blurEffect->SetEnabled(false);
    Hide(askForEnyingParent);
}

void MainGarageManager::SetOptionButtons(const std::vector<ButtonRef>& buttons, int chosen) {
    for (size_t i = 0; i < buttons.size(); ++i)
        SetButtonColor(*buttons[i], int(i) == chosen ? activeButtonColor : deactiveButtonColor);
}
