// The gameplay views of the drive.
#include "engine/core/Reflection.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/core/TheManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"

// Name and number describe the same view and are set together, "TPS" with 0; a change to one alone
// would leave them disagreeing. The camera is used without a test, so it must exist before this is
// called.
void MenuController::UseTPSCamera() {
    TheManager::vehicleCamera->UseChaseMode();
    currentCameraMode = "TPS";
    currentCameraModeNumber = 0;
}

void MenuController::DisableRenderTexture() { freeroam::Hide(renderTexturePanel); }

CARSHOP_COMPONENT(MenuController) {
    t.Field("currentCameraMode", &MenuController::currentCameraMode)
        .Field("currentCameraModeNumber", &MenuController::currentCameraModeNumber)
        .Method("UseTPSCamera", &MenuController::UseTPSCamera)
        .Method("DisableRenderTexture", &MenuController::DisableRenderTexture);
}
