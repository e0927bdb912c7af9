#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/core/TheManager.h"

// The loader scene's one component: frees what the last scene left, re-mirrors the current car
// from the save and opens the scene asked for.
class SceneLoaderManager : public eng::Component {
   public:
    // The scene to open next is class-wide: TheManager::flow.sceneNameToLoad.
    // Where a scene that cannot be opened sends the player instead.
    static constexpr const char* fallbackScene = "MainGarage";

    void Start() override;
    // A load that did not happen by the next frame failed: on to the garage, or nowhere more.
    void Update() override;
    // Every scene change goes through the loader.
    static void Open(const std::string& sceneName);

   private:
    std::string target;
    int framesWaited = 0;
    bool givenUp = false;
};

// A button that opens a scene through the loader.
class SceneOpenerButton : public eng::Component {
   public:
    std::string sceneName;
    void OnClick();
};

class MenuPause;

// The in-scene pause-menu helper.
class MainMenu : public eng::Component {
   public:
    void Awake() override;
    void SceneLoad();
    void Resume();
    void Quit();

   private:
    eng::Ref<MenuPause> menuPause;
};

class QuitGameButton : public eng::Component {
   public:
    void OnClick();
};
