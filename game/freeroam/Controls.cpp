// The steering sets of the drive.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/controls/AccelerometerInputSetter.h"
#include "game/controls/ArrowsControlButton.h"
#include "game/controls/SteeringWheel.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"

// Turns the three stored sensitivity settings into the values the controls use, gathering the
// steering wheels the first time the list is found empty.
void MenuController::ApplySensitivities(float arrows, float steeringWheel, float tilt) {
    // A stored 0 gives 2 and a stored 0.5 gives 3.5. DrivePause::SetArrowSensitivity repeats this
    // formula, so the two must change together.
    TheManager::controls.arrowSensitivity = (arrows * 1.5f + 1) * 2;
    // The wheel set is usually hidden at the start: its wheels are found among inactive objects too.
    if (steeringWheels.empty())
        for (SteeringWheel* w : GetWorld().FindComponents<SteeringWheel>(true)) steeringWheels.emplace_back(w);
    // A larger setting means less turning of the wheel: 0 allows 300, 0.5 about 171.
    for (auto& w : steeringWheels)
        if (SteeringWheel* wheel = w.Get()) wheel->maxAngle = 300 / (steeringWheel * 1.5f + 1);
    // A stored 0 gives 0.8.
    TheManager::controls.tiltSensitivity = tilt * 1.5f + 0.8f;
}

CARSHOP_COMPONENT(MenuController) { t.Field("steeringWheels", &MenuController::steeringWheels); }
