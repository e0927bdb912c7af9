/*
 * Keeps one wheel's grip, skid effects and models in step with its physics collider. The
 * collider's authored set-up is stored once, and later grip and friction changes start from that
 * copy, so it must be taken before anything alters the collider. Each Update sets grip from the
 * ground, tyre and load, then turns slip into one smoothed skid value that drives the sound and
 * smoke. LateUpdate then places the wheel model and caliper at the collider's pose.
 */
#include "engine/vehicle/VehicleWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/GroundSurface.h"
#include "engine/vehicle/VehicleController.h"

namespace eng {

// Reflection looks members up by these strings, so a renamed member should keep its string unless
// the users of that name change too.
CARSHOP_COMPONENT(VehicleWheel) {
    t.Field("wheelCollider", &VehicleWheel::wheelCollider)
        .Field("wheelModel", &VehicleWheel::wheelModel)
        .Field("caliper", &VehicleWheel::caliper)
        .Field("left", &VehicleWheel::left)
        .Field("alignCaliper", &VehicleWheel::alignCaliper)
        .Field("skidAudio", &VehicleWheel::skidAudio)
        .Field("skidSmoke", &VehicleWheel::skidSmoke)
        .Field("rimSparks", &VehicleWheel::rimSparks)
        .Field("skidThreshold", &VehicleWheel::skidThreshold)
        .Method("RefreshWheelFriction", &VehicleWheel::RefreshWheelFriction);
}

WheelCollider* VehicleWheel::Collider() const {
    // An assigned reference wins over a collider on the same object; with no owner object the
    // result is null instead of a failed lookup.
    if (WheelCollider* w = wheelCollider.Get()) return w;
    return OwnerObject() ? GetObject().GetComponent<WheelCollider>() : nullptr;
}

VehicleController* VehicleWheel::Controller() const {
    return GetObject().GetComponentInParent<VehicleController>(true);
}

void VehicleWheel::Awake() {
    // Storing the found collider matters because RefreshWheelFriction uses the field directly, not
    // Collider().
    if (!wheelCollider) wheelCollider = GetObject().GetComponent<WheelCollider>();
}

void VehicleWheel::Start() { TakeDefaults(); }

void VehicleWheel::TakeDefaults() {
    // Only the first successful call stores anything; a later one could mistake drift curves for
    // the authored ones. Without a collider the flag stays false, so another call can try again.
    if (defaultsTaken) return;
    WheelCollider* wc = Collider();
    if (!wc) return;
    defaultForwardFriction = wc->forwardFriction;
    defaultSidewaysFriction = wc->sidewaysFriction;
    defaultForceAppPointDistance = wc->forceAppPointDistance;
    defaultGrip = wc->gripMultiplier;
    defaultRollingResistance = wc->rollingResistance;
    defaultsTaken = true;
}

void VehicleWheel::RefreshWheelFriction() {
    TakeDefaults();
    WheelCollider& wc = *wheelCollider;
    VehicleController* vc = Controller();
    if (vc && vc->driftMode) {
        // A lower or higher peak slip here also shifts where Update starts a skid, as it measures
        // slip against the current curves.
        wc.forwardFriction = {0.25f, 1.0f, 0.8f, 0.5f, wc.forwardFriction.stiffness};
        wc.sidewaysFriction = {0.4f, 1.0f, 0.5f, 0.75f, wc.sidewaysFriction.stiffness};
        wc.forceAppPointDistance = Clamp(wc.forceAppPointDistance, 0.1f, 1.0f);
    } else {
        wc.forwardFriction = defaultForwardFriction;
        wc.sidewaysFriction = defaultSidewaysFriction;
        wc.forceAppPointDistance = defaultForceAppPointDistance;
    }
}

void VehicleWheel::Update() {
    WheelCollider* wc = Collider();
    if (!wc) return;
    VehicleController* vc = Controller();
    WheelHit hit;
    bool down = wc->GetGroundHit(&hit);
    GroundSurface* surface = down ? GroundSurface::Of(hit.collider.Get()) : nullptr;
    // Until the defaults are taken, defaultGrip holds only its initial value and would overwrite
    // the authored grip.
    if (vc && vc->Enabled() && defaultsTaken) {
        // The ground under the wheel and the tyre set its grip for the next step; a tyre carrying
        // more of a heavy car grips a little less for each kilogram, as real rubber does.
        constexpr float kReferenceLoad = 200;  // kg on one wheel
        // With a sensitivity of 0.1, a wheel carrying 300 kg gets 1 - 0.1 * 100 / 200 = 0.95.
        float load = 1 - vc->loadSensitivity * (wc->sprungMass - kReferenceLoad) / kReferenceLoad;
        float tyre = std::max(vc->tyreGrip, 0.0f) * Clamp(load, 0.7f, 1.2f);
        // Worked out from the stored default each frame, so the factors do not pile up on the
        // previous result.
        wc->gripMultiplier = (surface ? defaultGrip * surface->grip : defaultGrip) * tyre;
        wc->rollingResistance = surface ? surface->rollingResistance : defaultRollingResistance;
    }

    // Skid: slip beyond the curves' peaks, combined as the tyre sees it.
    float target = 0;
    if (down) {
        // Each slip is divided by its curve's peak, so 1.2 forward and 0.9 sideways combine to
        // 1.5; less 1 and a threshold of 0.25, the target is 0.25.
        float sx = hit.forwardSlip / std::max(wc->forwardFriction.extremumSlip, 1e-3f);
        float sy = hit.sidewaysSlip / std::max(wc->sidewaysFriction.extremumSlip, 1e-3f);
        float over = std::sqrt(sx * sx + sy * sy) - 1 - skidThreshold;
        target = Clamp01(over);
    }
    float dt = GetWorld().Clock().deltaTime;
    // Eases towards the target, 20% of the gap at a dt of 0.02, so a brief hop fades the skid
    // instead of cutting it.
    skid += (target - skid) * std::min(1.0f, dt * 10);

    bool burned = vc && vc->burnedTires;
    bool offroad = surface && surface->offroad;
    if (AudioSource* a = skidAudio.Get()) {
        // Bare rims come first, then the surface's own clip, then the controller's general one.
        std::shared_ptr<AudioClip> clip;
        if (burned && vc->rimSparkleClip)
            clip = vc->rimSparkleClip;
        else if (surface && surface->skidClip)
            clip = surface->skidClip;
        else if (vc)
            clip = vc->skidClip;
        if (a->clip != clip) {
            // Stopping first lets the play check below start the new clip.
            a->Stop();
            a->clip = clip;
        }
        a->volume = skid;
        if (skid > 0.05f && a->clip && a->IsActiveAndEnabled()) {
            a->loop = true;
            if (!a->IsPlaying()) a->Play();
        } else if (a->IsPlaying()) {
            a->Stop();
        }
    }
    if (ParticleSystem* p = skidSmoke.Get()) {
        // Smoke needs a much stronger skid than sound, 0.3 against 0.05, and does not appear
        // off-road.
        p->emissionEnabled = skid > 0.3f && !offroad;
        if (p->emissionEnabled && !p->IsPlaying()) p->Play();
    }
    if (ParticleSystem* p = rimSparks.Get()) {
        p->emissionEnabled = burned;
        if (burned && !p->IsPlaying()) p->Play();
    }
}

void VehicleWheel::LateUpdate() { PlaceModels(); }

void VehicleWheel::PlaceModels() {
    WheelCollider* wc = Collider();
    if (!wc) return;
    Vec3 p;
    Quat r;
    wc->GetWorldPose(&p, &r);
    if (Object* m = wheelModel.Get()) m->SetPositionAndRotation(p, r);
    if (Object* c = caliper.Get(); c && alignCaliper) {
        // The caliper turns with the steering but not with the spin.
        Quat steer = wc->GetObject().Rotation() * Quat::AngleAxis(wc->steerAngle, Vec3::Up());
        c->SetPositionAndRotation(p, steer);
    }
}

void VehicleWheel::OnDisable() {
    // No Update runs while disabled, so the looping sound is stopped here, and the skid builds
    // from zero on return.
    skid = 0;
    if (AudioSource* a = skidAudio.Get()) a->Stop();
}

}  // namespace eng
