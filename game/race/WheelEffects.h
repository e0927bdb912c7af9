/*
 * Declares the component that gives one wheel its smoke and skid sound, with effects switched by
 * calls from outside.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class ParticleSystem;
}  // namespace eng

// A race wheel's smoke and skid sound.
class WheelEffects : public eng::Component {
   public:
    eng::Ref<eng::ParticleSystem> skidSmoke;
    eng::Ref<eng::AudioSource> skidAudio;
    int smokeBurst = 1;

    // Tells whether PlayAudio was called since the last StopAudio.
    bool PlayingAudio() const { return playingAudio; }
    void EmitTyreSmoke();
    void PlayAudio();
    void StopAudio();
    void EndSkidTrail();

   private:
    bool playingAudio = false;
    bool skidding = false;
};
