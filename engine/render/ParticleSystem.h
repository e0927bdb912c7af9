#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace eng {

// Simple billboards: smoke, nitro flames, sparks, dust. Simulated here so tests can read it;
// the backend draws the live particles.
class ParticleSystem : public DrawnComponent {
   public:
    ParticleSystem() : DrawnComponent(DrawnKind::Particles) {}
    bool playOnAwake = true;
    bool looping = true;
    bool emissionEnabled = true;
    float rateOverTime = 20;  // per second while emitting
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.3f;
    float endSizeMultiplier = 2;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    Vec3 velocityMultiplier{1, 1, 1};  // scales the emitted velocity per axis (local space)
    Vec3 direction{0, 1, 0};           // local emission direction
    float spread = 15;                 // cone half-angle in degrees
    float gravity = 0;
    bool worldSpace = true;
    int maxParticles = 200;
    std::shared_ptr<Material> material;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
    };

    void Play();
    void Stop();  // stops emitting; live particles fade out
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }

    void Awake() override;
    void Update() override;

   private:
    bool playing = false;
    float emitCarry = 0;
    std::vector<Particle> particles;
    Random random{7};
};

}  // namespace eng
