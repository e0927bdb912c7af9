#include "game/flow/SceneFlow.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/StaticTargets.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/MenuPause.h"

using namespace eng;

std::string SceneLoaderManager::sceneNameToLoad;

void SceneLoaderManager::Open(const std::string& sceneName) {
    sceneNameToLoad = sceneName;
    World::Current().LoadScene("SceneLoader");
}

void SceneLoaderManager::Start() {
    World& w = GetWorld();
    w.GetResources().UnloadUnused();
    // A save that has not been through the garage yet has no current car to mirror (a race
    // opened first from the command line); the garage's start-up makes one.
    if (!Prefs::GetString("CurrentCarID").empty()) TheManager::GetCurrentCarValues(true);
    std::string target = sceneNameToLoad;
    if (!w.SceneExists(target)) {
        // A wrong name must not leave the player on an empty loader screen.
        Log::Warning("the scene \"" + target + "\" does not exist; back to " + fallbackScene);
        target = fallbackScene;
    }
    w.LoadScene(target);
}

void SceneOpenerButton::OnClick() {
    Time::SetTimeScale(1);
    SceneLoaderManager::Open(sceneName);
}

void MainMenu::Awake() {
    // The UI needs no separate event system here: the engine's UI system is always there.
    menuPause = GetObject().GetComponentInChildren<MenuPause>(true);
}

void MainMenu::SceneLoad() {
    // Through the toggle, so that it reads off and the next tap pauses again.
    if (auto p = menuPause.Get()) p->OnToggle(false);
    GetWorld().LoadScene(GetWorld().FirstSceneName());
}

void MainMenu::Resume() {
    // Through the toggle, so that it reads off and the next tap pauses again.
    if (auto p = menuPause.Get()) p->OnToggle(false);
}

void MainMenu::Quit() { GetWorld().quitRequested = true; }

void QuitGameButton::OnClick() { World::Current().quitRequested = true; }

CARSHOP_COMPONENT(SceneLoaderManager) {}
CARSHOP_COMPONENT(SceneOpenerButton) {
    t.Field("sceneName", &SceneOpenerButton::sceneName).Method("OnClick", &SceneOpenerButton::OnClick);
}
CARSHOP_COMPONENT(MainMenu) {
    t.Method("SceneLoad", &MainMenu::SceneLoad).Method("Resume", &MainMenu::Resume).Method("Quit", &MainMenu::Quit);
}
CARSHOP_COMPONENT(QuitGameButton) { t.Method("OnClick", &QuitGameButton::OnClick); }

CARSHOP_STATIC_TARGET_NAMED(SceneLoaderManager, "SceneLoader") {
    t.Field("sceneNameToLoad", &SceneLoaderManager::sceneNameToLoad).Method("Open", &SceneLoaderManager::Open);
}
