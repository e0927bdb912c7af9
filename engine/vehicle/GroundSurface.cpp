/*
 * Registers the ground's grip, sound and dust fields by name and finds the surface belonging to a
 * collider.
 */
#include "engine/vehicle/GroundSurface.h"

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace eng {

CARSHOP_COMPONENT(GroundSurface) {
    t.Field("surfaceName", &GroundSurface::surfaceName)
        .Field("grip", &GroundSurface::grip)
        .Field("rollingResistance", &GroundSurface::rollingResistance)
        .Field("offroad", &GroundSurface::offroad)
        .Field("skidClip", &GroundSurface::skidClip)
        .Field("dustMaterial", &GroundSurface::dustMaterial);
}

// Looks on the collider's own object, so the surface must sit beside it; a null or ownerless
// collider counts as plain ground.
GroundSurface* GroundSurface::Of(const Component* collider) {
    if (!collider || !collider->OwnerObject()) return nullptr;
    return collider->GetObject().GetComponent<GroundSurface>();
}

}  // namespace eng
