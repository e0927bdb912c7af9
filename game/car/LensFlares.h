#pragma once
// The car's lens-flare pieces together: the light groups and the two fading flares.
#include "game/car/FrontLens.h"
#include "game/car/LensFlaresArray.h"
#include "game/car/RearLensFlare.h"
