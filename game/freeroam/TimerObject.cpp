/*
 * Counts a challenge's remaining time down each frame, writes it to the menu controller's timer
 * label and, at zero, hands the failure to the challenge flow before switching its own object off.
 */
#include "game/freeroam/TimerObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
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

// Works in whole hundredths, with negative input held at zero: 83.456 s becomes 8346, which splits
// into 1 minute, 23 seconds and 46, so 01:23:46. Minutes are not wrapped into hours; 6000 s reads
// 100:00:00.
std::string TimerObject::Format(float seconds) {
    // Rounded to the nearest hundredth before it is split, so 59.999 s reads 01:00:00 rather than
    // showing a hundredths field of 100.
    const long long hundredthsTotal = std::max(0LL, std::llround(double(seconds) * 100.0));
    const long long minutes = hundredthsTotal / 6000;
    const long long wholeSeconds = (hundredthsTotal / 100) % 60;
    const long long hundredths = hundredthsTotal % 100;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", minutes, wholeSeconds, hundredths);
    return text;
}

void TimerObject::Update() {
    MenuController& controller = *mc;
    if (time > 0) {
        time -= eng::Time::DeltaTime();
        controller.currentTimerLabel->SetText(Format(time));
    }
    // Reported once: the object goes inactive with the failure.
    if (time <= 0) {
        // A separate test rather than an else, so the frame that crosses zero also reports the
        // failure. A timer switched on with time still at 0 fails on its first update.
        controller.currentTimerLabel->SetText("00:00:00");
        controller.challengeFlow->FailedEvent();
        GetObject().SetActive(false);
    }
}

CARSHOP_COMPONENT(TimerObject) { t.Field("time", &TimerObject::time).Field("mc", &TimerObject::mc); }
