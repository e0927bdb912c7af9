#include "game/freeroam/TimerObject.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/freeroam/MenuController.h"

std::string TimerObject::Format(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int wholeSeconds = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    // Hundredths to the nearest, not truncated: 65.5 s reads 01:05:50.
    const int hundredths = static_cast<int>(std::lround(std::fmod(seconds * 100.0f, 100.0f)));
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, wholeSeconds, hundredths);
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
        controller.currentTimerLabel->SetText("00:00:00");
        controller.FailedEvent();
        GetObject().SetActive(false);
    }
}

CARSHOP_COMPONENT(TimerObject) { t.Field("time", &TimerObject::time).Field("mc", &TimerObject::mc); }
