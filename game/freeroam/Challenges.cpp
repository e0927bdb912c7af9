// The challenge flow: offers, bets, runs and their results.
#include "engine/core/Reflection.h"
#include "game/freeroam/MenuController.h"

void MenuController::FailedEvent() {}

void MenuController::WrongWayWatch() {}

CARSHOP_COMPONENT(MenuController) { t.Method("FailedEvent", &MenuController::FailedEvent); }
