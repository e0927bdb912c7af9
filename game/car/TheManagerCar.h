#pragma once
// The car operations now live in TheManager itself; this name remains for code not yet moved over.
#include "game/core/TheManager.h"
using TheManagerCar = TheManager;
