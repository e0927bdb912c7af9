// Drift, jump and cash-bonus scoring of the drive.
#include "game/freeroam/MenuController.h"

void MenuController::JumpWatch() {}

void MenuController::DriftWatch() {}

void MenuController::CashBonusArea() {}
