#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SkidMarks.h"

namespace eng {
class AudioSource;
class ParticleSystem;
class WheelCollider;
}  // namespace eng

// A race wheel's smoke, skid sound and skid marks. Beside the wheel's collider.
class WheelEffects : public eng::Component {
   public:
    eng::Ref<eng::ParticleSystem> skidSmoke;
    eng::Ref<eng::AudioSource> skidAudio;
    int smokeBurst = 1;  // puffs per physics step at a slip of 1
    float width = 0.3f;  // the tyre's, in metres
    // Marks are laid while the car model asks for smoke, and also from these slips on: the race
    // tyres grip hard, and a bend taken fast leaves its trace before the tyre lets go entirely.
    float markSideSlip = 0.09f;  // radians: about the peak of the race tyres' sideways grip
    float markForwardSlip = 0.5f;

    bool PlayingAudio() const { return playingAudio; }
    bool Skidding() const { return skidding; }
    const eng::SkidTrail& Trail() const { return trail; }
    void EmitTyreSmoke();
    void PlayAudio();
    void StopAudio();
    void EndSkidTrail();

    void LateUpdate() override;
    void OnDisable() override;

   private:
    eng::WheelCollider* Collider() const;
    bool playingAudio = false;
    bool skidding = false;
    float smokeCarry = 0;
    eng::SkidTrail trail;
};
