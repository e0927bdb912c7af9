// The steering sets of the drive.
#include "game/freeroam/MenuController.h"

void MenuController::ApplySensitivities(float, float, float) {}
