#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace eng {
class Template;
class AudioClip;
}  // namespace eng

// Puts a template's copy under itself when created: details shared by many scene objects.
class InstantiatorAwake : public eng::Component {
   public:
    std::shared_ptr<eng::Template> template_;
    void Awake() override;
};

// Makes its menu once; a menu already made (carried over) is kept.
class Menu : public eng::Component {
   public:
    std::shared_ptr<eng::Template> menuTemplate;
    eng::Ref<eng::Object> instMenuUI;
    void Awake() override;
};

// Exhaust smoke on the driven car; the showroom scenes stay clean.
class ExhaustParticleSpawner : public eng::Component {
   public:
    std::shared_ptr<eng::Template> exhaustParticle;
    void SpawnParticle();
};

// Background music: an intro once, then the loop without a gap.
class MusicPlayer : public eng::Component {
   public:
    std::shared_ptr<eng::AudioClip> intro;
    std::shared_ptr<eng::AudioClip> loop;
    void Start() override;
    void playLoop();
};

// A one-off puff of the particle system beside it (explosions, smashed boxes).
class ParticleBurst : public eng::Component {
   public:
    int count = 20;
    void Start() override;
};

// Puts an exhaust spawner at each pipe of the driven car and lets it start its smoke: the
// drive scenes carry one, so every car smokes without its template knowing.
class ExhaustFitter : public eng::Component {
   public:
    std::shared_ptr<eng::Template> exhaustParticle;
    std::vector<eng::Vec3> pipes;  // in the chassis' own space
    void Start() override;
};
