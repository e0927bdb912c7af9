/*
 * Opens and closes the pause menu and drives a car's engine sound. Pause and Resume are mirror
 * images over the clock, the audio listener, the panel and the button, and both ways out of the
 * race go through Resume first. The sound part starts one loop and then reshapes it each frame
 * from the car's readings.
 */
#include "game/race/RaceMenu.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/flow/SceneFlow.h"
#include "game/race/CarEngine.h"

using namespace eng;

CARSHOP_COMPONENT(RaceMenu) {
    t.Field("pausePanel", &RaceMenu::pausePanel)
        .Field("pauseButton", &RaceMenu::pauseButton)
        .Field("paused", &RaceMenu::paused)
        .Method("Pause", &RaceMenu::Pause)
        .Method("Resume", &RaceMenu::Resume)
        .Method("Restart", &RaceMenu::Restart)
        .Method("Garage", &RaceMenu::Garage);
}

CARSHOP_COMPONENT(RaceEngineSound) {
    t.Field("car", &RaceEngineSound::car)
        .Field("source", &RaceEngineSound::source)
        .Field("idlePitch", &RaceEngineSound::idlePitch)
        .Field("topPitch", &RaceEngineSound::topPitch)
        .Field("topRpm", &RaceEngineSound::topRpm)
        .Field("idleVolume", &RaceEngineSound::idleVolume)
        .Field("fullVolume", &RaceEngineSound::fullVolume);
}

void RaceMenu::OnDisable() {
    // A menu that goes away while open must not leave the clock stopped.
    if (paused) Time::SetTimeScale(1);
    paused = false;
}

void RaceMenu::Pause() {
    paused = true;
    Time::SetTimeScale(0);
    AudioListener::SetPaused(true);
    if (Object* p = pausePanel.Get()) p->SetActive(true);
    if (Object* b = pauseButton.Get()) b->SetActive(false);
}

void RaceMenu::Resume() {
    paused = false;
    Time::SetTimeScale(1);
    AudioListener::SetPaused(false);
    if (Object* p = pausePanel.Get()) p->SetActive(false);
    if (Object* b = pauseButton.Get()) b->SetActive(true);
}

void RaceMenu::Restart() {
    // Resuming first restarts the clock and the audio, so the reloaded race does not begin paused.
    Resume();
    GetWorld().LoadScene(GetWorld().ActiveSceneName());
}

void RaceMenu::Garage() {
    Resume();
    SceneLoaderManager::Open("MainGarage");
}

void RaceEngineSound::Start() {
    if (AudioSource* s = source.Get()) {
        s->loop = true;
        s->Play();
    }
}

void RaceEngineSound::Update() {
    AudioSource* s = source.Get();
    CarEngine* c = car.Get();
    if (!s || !c) return;
    // Revolutions become a 0 to 1 share of topRpm, which must not be zero. With the defaults, 3000
    // rpm gives 0.5 and a pitch of 1.225.
    float revs = Clamp01(std::fabs(c->GetCurrentRPM()) / topRpm);
    s->pitch = Lerp(idlePitch, topPitch, revs);
    // The magnitude counts, so a negative throttle is as loud as a positive one.
    s->volume = Lerp(idleVolume, fullVolume, Clamp01(std::fabs(c->_controllerThrottle)));
}
