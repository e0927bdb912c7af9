/*
 * Creates objects and sounds when their owners wake or start: shared details, the menu, exhaust
 * smoke, particle puffs and music. For the exhaust, ExhaustFitter makes one child of the chassis
 * per pipe position, gives it an ExhaustParticleSpawner and calls SpawnParticle on it, which adds
 * the smoke unless the active scene is one of three showrooms. Both read the driven car from
 * TheManager::rig, so a car must be there for smoke to appear.
 */
#include "game/props/Spawners.h"

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(InstantiatorAwake) { t.Field("template", &InstantiatorAwake::template_); }
CARSHOP_COMPONENT(Menu) { t.Field("menuTemplate", &Menu::menuTemplate).Field("instMenuUI", &Menu::instMenuUI); }
CARSHOP_COMPONENT(ExhaustParticleSpawner) {
    t.Field("exhaustParticle", &ExhaustParticleSpawner::exhaustParticle)
        .Method("SpawnParticle", &ExhaustParticleSpawner::SpawnParticle);
}
CARSHOP_COMPONENT(ExhaustFitter) {
    t.Field("exhaustParticle", &ExhaustFitter::exhaustParticle).Field("pipes", &ExhaustFitter::pipes);
}
CARSHOP_COMPONENT(ParticleBurst) { t.Field("count", &ParticleBurst::count); }
CARSHOP_COMPONENT(MusicPlayer) {
    t.Field("intro", &MusicPlayer::intro).Field("loop", &MusicPlayer::loop).Method("playLoop", &MusicPlayer::playLoop);
}

void InstantiatorAwake::Awake() {
    if (!template_) return;
    eng::Object& self = GetObject();
    GetWorld().Instantiate(*template_->Root(), self.Position(), self.Rotation(), &self);
}

void Menu::Awake() {
    if (instMenuUI.Get()) return;
    instMenuUI = GetWorld().Instantiate(*eng::Need(menuTemplate, "menu template").Root());
}

void ExhaustParticleSpawner::SpawnParticle() {
    const std::string& scene = GetWorld().ActiveSceneName();
    if (scene == "TuningShop" || scene == "CarShop" || scene == "MainGarage") return;
    eng::Object& particle = *eng::Need(exhaustParticle, "exhaust particle template").Root();
    eng::Object& chassis = *TheManager::rig.vehicleController->chassis;
    eng::Object& self = GetObject();
    eng::Object* smoke = GetWorld().Instantiate(particle, self.Position(), self.Rotation());
    // Parented to the chassis rather than to this object, so the smoke belongs to the car itself.
    smoke->SetParent(&chassis);
}

void MusicPlayer::Start() {
    eng::AudioSource& source = eng::Need(GetObject().GetComponent<eng::AudioSource>(), "sound source for the music");
    if (intro) {
        source.clip = intro;
        source.loop = false;
        source.Play();
        // The hand-over comes 0.02 s before the intro ends, since a later call would leave a
        // silence: an intro of 10 s switches at 9.98 s.
        Invoke("playLoop", intro->Length() - 0.02f);
    } else {
        source.clip = loop;
        source.loop = true;
        source.Play();
    }
}

void MusicPlayer::playLoop() {
    eng::AudioSource& source = eng::Need(GetObject().GetComponent<eng::AudioSource>(), "sound source for the music");
    source.clip = loop;
    source.Play();
    // Start turned looping off for the intro, so it has to be turned on again here or the music
    // would end after one pass.
    source.loop = true;
}

void ParticleBurst::Start() {
    // Start, not creation: the smash effect sets the system's velocity right after creating it.
    eng::Need(GetObject().GetComponent<eng::ParticleSystem>(), "particle system for the burst").Emit(count);
}

void ExhaustFitter::Start() {
    // A drive scene that fell back to the garage has no car to fit.
    eng::VehicleController* car = TheManager::rig.vehicleController.Get();
    // SpawnParticle below reads the same car, so this return covers it as well.
    if (!car) return;
    eng::Object& chassis = *car->chassis;
    for (size_t k = 0; k < pipes.size(); ++k) {
        eng::Object* pipe = GetWorld().CreateObject("ExhaustPipe" + std::to_string(k), &chassis);
        pipe->SetLocalPosition(pipes[k]);
        pipe->SetLocalRotation(eng::Quat::Identity());
        auto* spawner = pipe->AddComponent<ExhaustParticleSpawner>();
        spawner->exhaustParticle = exhaustParticle;
        // Comes last: SpawnParticle uses the pipe's pose and the template at once, so both must be
        // set by now.
        spawner->SpawnParticle();
    }
}
