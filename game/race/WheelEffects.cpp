/*
 * Emits tyre smoke and starts or stops the skid sound of one wheel on request. The smoke and audio
 * references may each be empty, in which case that effect is skipped.
 */
#include "game/race/WheelEffects.h"

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

CARSHOP_COMPONENT(WheelEffects) {
    t.Field("skidSmoke", &WheelEffects::skidSmoke)
        .Field("skidAudio", &WheelEffects::skidAudio)
        .Field("smokeBurst", &WheelEffects::smokeBurst)
        .Method("EmitTyreSmoke", &WheelEffects::EmitTyreSmoke)
        .Method("PlayAudio", &WheelEffects::PlayAudio)
        .Method("StopAudio", &WheelEffects::StopAudio)
        .Method("EndSkidTrail", &WheelEffects::EndSkidTrail);
}

void WheelEffects::EmitTyreSmoke() {
    skidding = true;
    if (auto* smoke = skidSmoke.Get()) smoke->Emit(smokeBurst);
}

void WheelEffects::PlayAudio() {
    if (auto* audio = skidAudio.Get()) audio->Play();
    // Set even without an audio source, and cleared only by StopAudio, so it records the last
    // request and not whether sound is still heard.
    playingAudio = true;
}

void WheelEffects::StopAudio() {
    if (auto* audio = skidAudio.Get()) audio->Stop();
    playingAudio = false;
}

void WheelEffects::EndSkidTrail() { skidding = false; }
