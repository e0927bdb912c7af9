/*
 * Start readies the drive in order: the manager's mode flags, the saved sound, unit and graphics
 * settings, then the car, and last the driver, camera hand-over and info line that rely on it. A
 * save without a current car stops after the settings, with the scene's camera still in use.
 * BackToGarage leaves through the loader scene.
 */
#include "game/flow/FreeroamPreview.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/KeyboardCarDriver.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/ui/Label.h"
#include "game/core/TheManager.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"

using namespace eng;

void FreeroamPreview::Start() {
    TheManager::currentScene = "Gameplay";
    TheManager::menu = false;
    TheManager::driftMode = false;
    TheManager::driftExtremeMode = false;

    // The settings the garage wrote, read afresh at every start.
    AudioListener::SetVolume(Prefs::GetFloat("AudioVolume"));
    AudioListener::SetPaused(false);
    bool miles = Prefs::GetString("DistanceUnit") == "Mile";
    // Factor from kilometres to miles: 100 km/h reads as about 62 MPH.
    TheManager::mileMultiplier = miles ? 0.621371f : 1.0f;
    TheManager::currentDistanceUnit = miles ? "MI" : "KM";
    TheManager::currentSpeedUnit = miles ? "MPH" : "KPH";
    int graphics = TheManager::currentGraphicsLevel();
    // Level 0 alone drops the shadows; it also gets the shortest view, 250 against 350 at level 1
    // and 400 otherwise.
    if (Light* s = sun.Get()) s->shadows = graphics == 0 ? ShadowKind::None : ShadowKind::Soft;
    if (Camera* c = sceneCamera.Get()) c->farClip = graphics == 0 ? 250.0f : (graphics == 1 ? 350.0f : 400.0f);

    // Started here on a save the garage never set up: there is no car to build yet.
    if (Prefs::GetString("CurrentCarID").empty()) {
        Log::Warning("no current car in this save: start in the garage first");
        return;
    }
    // Has to precede the reads of carObject and vehicleCamera below.
    TheManager::CreateCarForGamePlay(carPosition.Get());
    // Until the touch controls exist the keyboard drives (arrows or WASD, space, shift).
    if (Object* car = TheManager::carObject.Get()) {
        auto* driver = car->AddComponent<KeyboardCarDriver>();
        driver->cameraRig = TheManager::vehicleCamera.Get();
    }
    // The car brings its own chase camera; the scene's stands down.
    if (TheManager::vehicleCamera)
        if (Camera* c = sceneCamera.Get()) c->SetEnabled(false);

    if (Label* l = infoLabel.Get()) {
        bool zh = LanguageManager::IsChinese();
        static const char* steeringEn[] = {"ARROWS", "STEERING WHEEL", "TILT"};
        static const char* steeringZh[] = {"方向键", "方向盘", "重力感应"};
        int type = Prefs::GetInt("CurrentControllerType");
        // Keeps the index inside the three-entry name tables: a stored 3 or -1 shows the first
        // name.
        if (type < 0 || type > 2) type = 0;
        // The leading std::string makes the chain join text; two bare literals cannot be added.
        l->text = std::string(zh ? "车辆 " : "CAR ") + TheManager::currentCarID + "   " + (zh ? "操控: " : "STEERING: ") +
                  (zh ? steeringZh[type] : steeringEn[type]) + "   " + (zh ? "单位: " : "UNITS: ") + TheManager::currentSpeedUnit;
    }
}

void FreeroamPreview::BackToGarage() {
    // The time scale is global, so a 0 left by a pause would follow the player into the garage.
    Time::SetTimeScale(1);
    SceneLoaderManager::Open("MainGarage");
}

CARSHOP_COMPONENT(FreeroamPreview) {
    t.Field("carPosition", &FreeroamPreview::carPosition)
        .Field("sun", &FreeroamPreview::sun)
        .Field("sceneCamera", &FreeroamPreview::sceneCamera)
        .Field("infoLabel", &FreeroamPreview::infoLabel)
        .Method("BackToGarage", &FreeroamPreview::BackToGarage);
}
