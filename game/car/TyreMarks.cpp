/*
 * Reads one wheel's ground contact and skid amount late in each frame, then extends or ends its
 * rubber trail and sets its smoke rate. The trail is kept between frames, so a continuing slide
 * adds to the same mark.
 */
#include "game/car/TyreMarks.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/GroundSurface.h"
#include "engine/vehicle/VehicleWheel.h"

using namespace eng;

CARSHOP_COMPONENT(TyreMarks) {
    t.Field("wheel", &TyreMarks::wheel)
        .Field("width", &TyreMarks::width)
        .Field("markFrom", &TyreMarks::markFrom)
        .Field("smokeRate", &TyreMarks::smokeRate);
}

void TyreMarks::LateUpdate() {
    VehicleWheel* w = wheel.Get();
    if (!w) w = GetObject().GetComponent<VehicleWheel>();
    WheelCollider* wc = w ? w->Collider() : nullptr;
    if (!wc) return;
    WheelHit hit;
    bool down = wc->GetGroundHit(&hit);
    GroundSurface* surface = down ? GroundSurface::Of(hit.collider.Get()) : nullptr;
    // Dirt throws dust instead of taking rubber.
    bool onRoad = down && !(surface && surface->offroad);
    float skid = w->SkidAmount();
    // With no time passing, a slide neither extends nor ends its trail, so it can carry on
    // afterwards. A skid of 0.5 gives strength 0.7.
    if (onRoad && skid > markFrom && Time::DeltaTime() > 0)
        // Even a light slide leaves a mark that can be seen; a hard one, a black one.
        SkidMarks::Of(GetWorld()).Extend(trail, hit.point, hit.normal, width, 0.4f + 0.6f * skid);
    else if (!onRoad || skid <= markFrom)
        SkidMarks::End(trail);
    // Smoke follows the skid on every surface and has no markFrom threshold.
    if (ParticleSystem* smoke = w->skidSmoke.Get()) smoke->rateOverTime = smokeRate * skid;
}

void TyreMarks::OnDisable() { SkidMarks::End(trail); }
