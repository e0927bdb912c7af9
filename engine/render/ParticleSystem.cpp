/*
 * Simulates particles on the CPU: Update ages and moves the live ones, drops the expired, then
 * turns the emission rate into a whole number for Emit to append. Play and Stop only switch that
 * steady emission, so a direct Emit call works while stopped. The count stays within maxParticles
 * for either path.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using namespace eng;

CARSHOP_COMPONENT(ParticleSystem) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("velocityMultiplier", &ParticleSystem::velocityMultiplier)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("material", &ParticleSystem::material)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);
}

namespace eng {

void ParticleSystem::Awake() {
    if (playOnAwake) playing = true;
}

void ParticleSystem::Play() { playing = true; }
void ParticleSystem::Stop() { playing = false; }
// Leaves the playing flag alone, so a playing system starts filling again at its next Update.
void ParticleSystem::Clear() {
    particles.clear();
    emitCarry = 0;
}

void ParticleSystem::Emit(int count) {
    Object& o = GetObject();
    Quat rot = o.Rotation();
    Vec3 axis = direction.Normalized();
    // Turns the up axis onto the emission axis; a direction without length falls back to straight
    // up.
    Quat around = Quat::FromToRotation(Vec3::Up(), axis.SqrLength() > 0 ? axis : Vec3::Up());
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        // A direction inside the cone around `direction`.
        float yaw = random.Range(0.0f, 360.0f), tilt = random.Range(0.0f, spread);
        // Read from the right: up is tilted by at most spread degrees, spun about up by yaw, then
        // carried onto the emission axis.
        Vec3 local = around * (Quat::AngleAxis(yaw, Vec3::Up()) * (Quat::AngleAxis(tilt, Vec3::Right()) * Vec3::Up()));
        // Scaled before the object's rotation is applied, so the multiplier works along local
        // axes.
        Vec3 v = Scale(local * startSpeed, velocityMultiplier);
        Particle p;
        p.position = worldSpace ? o.Position() : Vec3{};
        p.velocity = worldSpace ? rot * v : v;
        p.age = 0;
        // Lifetimes vary by a fifth either way, so 1 second becomes 0.8 to 1.2. The floor keeps
        // the division by lifetime in Update away from zero.
        p.lifetime = std::max(0.01f, startLifetime * random.Range(0.8f, 1.2f));
        p.size = startSize;
        particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = Time::DeltaTime();
    for (auto& p : particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Computed from startSize afresh, not from the last size, so it doesn't compound: 0.3 with
        // a multiplier of 2 is 0.45 at half life.
        p.size = startSize * Lerp(1.0f, endSizeMultiplier, t);
    }
    particles.erase(
        std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles.end());
    if (playing && emissionEnabled && rateOverTime > 0) {
        // The fraction is carried over so low rates still emit: 20 per second at 0.016 s adds 0.32
        // a frame, giving one particle on the fourth frame with 0.28 kept. Particles refused by
        // the cap are not carried.
        emitCarry += rateOverTime * dt;
        int n = static_cast<int>(emitCarry);
        emitCarry -= n;
        Emit(n);
    }
}

}  // namespace eng
