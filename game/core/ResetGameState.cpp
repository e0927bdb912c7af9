/*
 * Forwards to TheManager, where one assignment restores all the groups together.
 */
#include "game/core/ResetGameState.h"

#include "game/core/TheManager.h"

void ResetGameStateForTests() { TheManager::ResetForTests(); }
