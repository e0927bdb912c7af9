/*
 * Gives one wheel its smoke, its skid sound and its marks on the road. Outside callers switch the
 * skid on with EmitTyreSmoke and off with EndSkidTrail. LateUpdate reads that flag and the wheel's
 * own slip to extend or end the trail.
 */
#include "game/race/WheelEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

CARSHOP_COMPONENT(WheelEffects) {
    t.Field("skidSmoke", &WheelEffects::skidSmoke)
        .Field("skidAudio", &WheelEffects::skidAudio)
        .Field("smokeBurst", &WheelEffects::smokeBurst)
        .Field("width", &WheelEffects::width)
        .Field("markSideSlip", &WheelEffects::markSideSlip)
        .Field("markForwardSlip", &WheelEffects::markForwardSlip)
        .Method("EmitTyreSmoke", &WheelEffects::EmitTyreSmoke)
        .Method("PlayAudio", &WheelEffects::PlayAudio)
        .Method("StopAudio", &WheelEffects::StopAudio)
        .Method("EndSkidTrail", &WheelEffects::EndSkidTrail);
}

WheelCollider* WheelEffects::Collider() const { return GetObject().GetComponent<WheelCollider>(); }

void WheelEffects::EmitTyreSmoke() {
    // Set before the smoke is looked up, so a wheel without a particle system still leaves marks.
    skidding = true;
    ParticleSystem* smoke = skidSmoke.Get();
    if (!smoke) return;
    // Thicker the harder the tyre slides.
    float slip = 1;
    if (WheelCollider* wc = Collider()) slip = std::max(std::fabs(wc->ForwardSlip()), std::fabs(wc->SidewaysSlip()));
    // Fractions of a puff are carried to the next call: at a burst of 1 and a slip of 1.5, one
    // call emits 1 and the next 2.
    smokeCarry += static_cast<float>(smokeBurst) * std::clamp(slip, 0.5f, 3.0f);
    int n = static_cast<int>(smokeCarry);
    smokeCarry -= static_cast<float>(n);
    smoke->Emit(n);
}

void WheelEffects::PlayAudio() {
    if (auto* audio = skidAudio.Get()) audio->Play();
    playingAudio = true;
}

void WheelEffects::StopAudio() {
    if (auto* audio = skidAudio.Get()) audio->Stop();
    playingAudio = false;
}

// Clears only the flag; LateUpdate ends the trail once the slip is also below both limits.
void WheelEffects::EndSkidTrail() { skidding = false; }

void WheelEffects::LateUpdate() {
    WheelCollider* wc = Collider();
    if (!wc) return;
    WheelHit hit;
    if (!wc->GetGroundHit(&hit)) {
        SkidMarks::End(trail);
        return;
    }
    // Each slip is measured against its own limit, so 1 means marks begin; the floor avoids
    // dividing by zero.
    float side = std::fabs(hit.sidewaysSlip) / std::max(markSideSlip, 1e-3f);
    float spin = std::fabs(hit.forwardSlip) / std::max(markForwardSlip, 1e-3f);
    float slide = std::max(side, spin);
    if (!skidding && slide < 1) {
        SkidMarks::End(trail);
        return;
    }
    // While time stands still the trail stays open but gains no points.
    if (Time::DeltaTime() <= 0) return;
    // Faint where the tyre only starts to go, full once it slides well past.
    float intensity = skidding ? 1.0f : Clamp01(0.35f + (slide - 1) * 0.65f);
    SkidMarks::Of(GetWorld()).Extend(trail, hit.point, hit.normal, width, intensity);
}

void WheelEffects::OnDisable() { SkidMarks::End(trail); }
