// What VehicleController sounds and looks like: engine sound, off-road sound and dust, and the
// body that dents in crashes and comes back on repair.
#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/GroundSurface.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"

namespace eng {

// Sets engine pitch and volume from engine speed and an eased throttle. The easing runs even
// without an audio source, so the value is current if one is assigned later. At a deltaTime of
// 0.02 it closes 12% of the gap, and the cap of 1 stops a long frame from overshooting.
void VehicleController::UpdateSounds() {
    smoothedThrottle += (throttle - smoothedThrottle) * std::min(1.0f, GetWorld().Clock().deltaTime * 6);
    AudioSource* src = engineSoundSource.Get();
    if (!src) return;
    // With limits of 1000 and 7000, an engine speed of 4000 gives 0.5. The floor of 1 keeps equal
    // limits from dividing by zero.
    float rpm = Clamp01((engineRPM - minEngineRPM) / std::max(maxEngineRPM - minEngineRPM, 1.0f));
    src->pitch = Lerp(minEngineSoundPitch, maxEngineSoundPitch, rpm);
    // Throttle weighs a little more than engine speed: full throttle at half revs gives 0.55 +
    // 0.225 = 0.775 of the way from the minimum to the maximum volume.
    src->volume = Lerp(minEngineSoundVolume, maxEngineSoundVolume, Clamp01(0.55f * smoothedThrottle + 0.45f * rpm));
    if (src->clip && src->IsActiveAndEnabled() && !src->IsPlaying()) {
        src->loop = true;
        src->Play();
    }
}

void VehicleController::UpdateOffroad() {
    int offroad = 0;
    std::shared_ptr<Material> dust;
    for (VehicleWheel* w : Wheels()) {
        WheelHit hit;
        if (!w || !w->Collider() || !w->Collider()->GetGroundHit(&hit)) continue;
        if (GroundSurface* s = GroundSurface::Of(hit.collider.Get()); s && s->offroad) {
            ++offroad;
            // When wheels touch different dusty surfaces, the last one in the list decides the
            // material.
            if (s->dustMaterial) dust = s->dustMaterial;
        }
    }
    // A single wheel off the road does not count; two must touch off-road ground.
    onOffroad = offroad >= 2;
    bool moving = onOffroad && speed > 5;

    if (ParticleSystem* ps = defaultOffroadParticleSystem.Get()) {
        if (moving) {
            if (Object* o = defaultOffroadParticleObject.Get(); o && !o->ActiveSelf()) o->SetActive(true);
            ps->material = dust ? dust : defaultOffroadParticleMaterial;
            ps->rateOverTime = 10 + speed * 0.6f;
            ps->emissionEnabled = true;
            if (!ps->IsPlaying()) ps->Play();
        } else {
            // Only emission is switched off; the object stays active, ready for the next off-road
            // stretch.
            ps->emissionEnabled = false;
        }
    }
    if (AudioSource* a = offroadAudioSource.Get()) {
        if (moving) {
            // The car build leaves this object inactive, so it has to be woken before the sound
            // can play.
            if (!a->GetObject().ActiveSelf()) a->GetObject().SetActive(true);
            // Full volume comes at speed 80, while the pitch climbs from 0.8 and levels off at 1.6
            // from speed 160.
            a->volume = Clamp01(speed / 80);
            a->pitch = 0.8f + std::min(speed, 160.0f) / 200;
            if (a->clip && a->IsActiveAndEnabled() && !a->IsPlaying()) {
                a->loop = true;
                a->Play();
            }
        } else if (a->IsPlaying()) {
            a->Stop();
        }
    }
}

// ---------------- damage ----------------

void VehicleController::CollectDeformables() {
    // Deform collects only while this is false, so renderers added after the first dent are not
    // picked up.
    deformablesCollected = true;
    Object* root = chassis.Get() ? chassis.Get() : &GetObject();
    std::vector<Object*> wheelModels;
    for (VehicleWheel* w : Wheels())
        if (w && w->wheelModel) wheelModels.push_back(w->wheelModel.Get());
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->mesh || r->mesh->vertices.empty()) continue;
        bool onWheel = false;
        for (Object* m : wheelModels)
            if (&r->GetObject() == m || r->GetObject().IsChildOf(m)) onWheel = true;
        if (onWheel) continue;
        // Its own copy: meshes are shared between cars.
        auto copy = std::make_shared<Mesh>(*r->mesh);
        r->mesh = copy;
        Deformable d;
        d.renderer = r;
        d.mesh = copy;
        // Rest positions share the vertex index with the live mesh, and both Deform and
        // UpdateRepair rely on that pairing.
        for (auto& v : copy->vertices) d.original.push_back(v.position);
        deformables.push_back(std::move(d));
    }
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
    Rigidbody* rb = body.Get();
    if (!useDamage || !rb) return;
    // Impulse over mass is a change of velocity: 12000 on a 1200 kg car gives 10, which with a
    // multiplier of 1 means a depth of 0.2 before the cap.
    float change = collision.impulse.Length() / std::max(rb->mass, 1.0f);
    if (change < damageThreshold || collision.contacts.empty()) return;
    float depth = std::min(maximumDamage, change * 0.02f * damageMultiplier);
    // Up to four contacts share twice the depth, so 0.2 over four contacts gives 0.1 each.
    size_t n = std::min<size_t>(collision.contacts.size(), 4);
    for (size_t i = 0; i < n; ++i)
        Deform(collision.contacts[i].point, collision.contacts[i].normal, depth / float(n) * 2);
}

void VehicleController::Deform(Vec3 point, Vec3 direction, float depth) {
    if (!deformablesCollected) CollectDeformables();
    for (auto& d : deformables) {
        MeshRenderer* r = d.renderer.Get();
        // If the renderer has been given another mesh, the stored rest positions no longer belong
        // to it.
        if (!r || r->mesh != d.mesh) continue;
        Object& o = r->GetObject();
        Vec3 scale = o.LossyScale();
        // Vertices move in mesh units; dents are measured in metres.
        auto unscale = [&](Vec3 w) {
            // An axis scaled to almost nothing yields 0 instead of a huge or infinite value.
            auto f = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : 0.0f; };
            return Vec3{f(w.x, scale.x), f(w.y, scale.y), f(w.z, scale.z)};
        };
        Vec3 push = unscale(o.InverseTransformDirection(direction));
        bool changed = false;
        for (size_t i = 0; i < d.mesh->vertices.size(); ++i) {
            Vec3& v = d.mesh->vertices[i].position;
            float dist = Distance(o.TransformPoint(v), point);
            // This exit also keeps a radius of 0 from reaching the division below.
            if (dist >= damageRadius) continue;
            // The push fades linearly, so a vertex at half the radius moves half the depth. The
            // offset is measured from rest, not from the last dent, so repeated hits cannot carry
            // a vertex past maximumDamage.
            Vec3 offset = Scale(v + push * (depth * (1 - dist / damageRadius)) - d.original[i], scale);
            if (offset.Length() > maximumDamage) offset = offset.Normalized() * maximumDamage;
            v = d.original[i] + unscale(offset);
            changed = true;
        }
        if (changed) {
            d.mesh->RecalculateNormals();
            d.mesh->version++;
            damaged = true;
        }
    }
}

void VehicleController::UpdateRepair(float dt) {
    if (!repairNow) return;
    if (!damaged) {
        repairNow = false;
        return;
    }
    float k = Clamp01(repairSpeed * std::max(dt, 0.0f));
    // Stays true only when every vertex was already close enough to snap, so the repair ends one
    // pass after the last real movement.
    bool whole = true;
    for (auto& d : deformables) {
        if (!d.renderer || d.renderer->mesh != d.mesh) continue;
        for (size_t i = 0; i < d.mesh->vertices.size(); ++i) {
            Vec3& v = d.mesh->vertices[i].position;
            Vec3 gap = d.original[i] - v;
            // The limit is on the squared length, so vertices within 0.001 mesh units snap exactly
            // to rest.
            if (gap.SqrLength() < 1e-6f)
                v = d.original[i];
            else {
                // Each pass closes at least 5% of the gap, so the repair still finishes when
                // repairSpeed is 0.
                v += gap * std::max(k, 0.05f);
                whole = false;
            }
        }
        d.mesh->RecalculateNormals();
        d.mesh->version++;
    }
    if (whole) {
        damaged = false;
        repairNow = false;
    }
}

}  // namespace eng
