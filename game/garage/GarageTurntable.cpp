/*
 * Turns its object about the y axis by elapsed time; the default 6 makes one turn a minute.
 */
#include "game/garage/GarageTurntable.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"

CARSHOP_COMPONENT(GarageTurntable) { t.Field("degreesPerSecond", &GarageTurntable::degreesPerSecond); }

void GarageTurntable::Update() { GetObject().Rotate(eng::Vec3{0, degreesPerSecond * eng::Time::DeltaTime(), 0}); }
