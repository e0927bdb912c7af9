#include "game/flow/SceneFlow.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/StaticTargets.h"
#include "game/car/CarPerformance.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/MenuPause.h"

using namespace eng;

void SceneLoaderManager::Open(const std::string& sceneName) {
    // Whatever was paused or frozen when the player left, the next scene starts on a running clock:
    // the garage's own routines wait in game time.
    Time::SetTimeScale(1);
    TheManager::flow.sceneNameToLoad = sceneName;
    World::Current().LoadScene("SceneLoader");
}

void SceneLoaderManager::Start() {
    World& w = GetWorld();
    w.GetResources().UnloadUnused();
    // A save that has not been through the garage yet has no current car to mirror (a race
    // opened first from the command line); the garage's start-up makes one. A current car that
    // cannot be mirrored (no template) is the garage's to mend: the loader goes on regardless.
    if (!Prefs::GetString("CurrentCarID").empty())
        Guard(this, "GetCurrentCarValues", [] { CarPerformance::GetCurrentCarValues(true); });
    target = TheManager::flow.sceneNameToLoad;
    if (!w.SceneExists(target)) {
        // A wrong name must not leave the player on an empty loader screen.
        Log::Warning("the scene \"" + target + "\" does not exist; back to " + fallbackScene);
        target = fallbackScene;
    }
    framesWaited = 0;
    w.LoadScene(target);
}

void SceneLoaderManager::Update() {
    // The load runs at the end of the frame that asked for it; still here later means it failed
    // (the file could not be read), and the engine has said why.
    if (givenUp || ++framesWaited < 2) return;
    if (target == fallbackScene) {
        Log::Error(std::string("the loader cannot open ") + fallbackScene + " either: nowhere left to go");
        givenUp = true;
        return;
    }
    Log::Warning("the scene \"" + target + "\" could not be opened; back to " + fallbackScene);
    TheManager::flow.detourMessage = "THE MAP COULD NOT BE OPENED";
    target = fallbackScene;
    framesWaited = 0;
    GetWorld().LoadScene(target);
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
    t.Field("sceneNameToLoad", &TheManager::flow.sceneNameToLoad).Method("Open", &SceneLoaderManager::Open);
}
