/*
 * Puts static game state back to its starting values, by calling the classes that have a reset of
 * their own and by assigning the other statics directly. Such state outlives a world, so what one
 * run leaves behind would otherwise leak into the next.
 */
#include "game/core/ResetGameState.h"

#include "game/car/FrontLens.h"
#include "game/car/RearLensFlare.h"
#include "game/controls/AccelerometerInputSetter.h"
#include "game/controls/ArrowsControlButton.h"
#include "game/controls/GasButton.h"
#include "game/controls/NOSButton.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/MenuPause.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/MainGarageManager.h"
#include "game/host/RewardedAdTimer.h"

void ResetGameStateForTests() {
    TheManager::ResetForTests();
    LanguageManager::ResetForTests();
    RewardedAdTimer::ResetForTests();
    GasButton::ResetForTests();
    NOSButton::ResetForTests();
    ArrowsControlButton::ResetForTests();
    AccelerometerInputSetter::ResetForTests();
    MainGarageManager::hourSet = false;
    SceneLoaderManager::sceneNameToLoad.clear();
    SceneLoaderManager::detourMessage.clear();
    // The remembered values start at 1, not 0.
    MenuPause::rememberedTimeScale = 1;
    MenuPause::rememberedVolume = 1;
    FrontLens::pivot = {};
    RearLensFlare::pivot = {};
}
