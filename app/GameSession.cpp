/*
 * Runs one game from launch to exit: it opens the save, loads the first scene, steps the world and
 * reports progress that could not be written. Start comes first, then Frame for each frame, then
 * Finish. The world works on the store through a plain pointer, so the store must outlive it. The
 * launch choices also go into a process-wide record that scripts can read.
 */
#include "app/GameSession.h"

#include "engine/core/CommandLineOptions.h"
#include "engine/core/World.h"
#include "engine/data/StaticTargets.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/Ghost.h"

namespace {
struct SessionRecord {
    // Only raises a flag: the current frame completes, and RunDesktop's loop stops before the
    // next.
    static void Quit() {
        if (eng::World* w = eng::World::CurrentPtr()) w->quitRequested = true;
    }
};
}  // namespace

// Scripts and tools see the launch choices and can end the run:
// {"expect": {"field": "CommandLineOptions.language", "equals": "zh"}}, {"call": "Session.Quit"}.
CARSHOP_STATIC_TARGET_NAMED(LaunchRecord, "CommandLineOptions") {
    auto& o = eng::CommandLineOptions::Current();
    t.Field("language", &o.language).Field("scene", &o.scene).Field("headless", &o.headless).Field("seeded", &o.seeded);
}
CARSHOP_STATIC_TARGET_NAMED(SessionRecord, "Session") { t.Method("Quit", &SessionRecord::Quit); }

namespace carshop {

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

bool GameSession::Start(const Options& options, std::string* error) {
    auto& launch = eng::CommandLineOptions::Current();
    launch.language = options.language;
    launch.scene = options.scene;
    launch.headless = options.headless;
    launch.seeded = options.seeded;
    launch.seed = options.seed;
    // Comes before the scene loads, so random draws made during loading follow the seed too.
    if (options.seeded) eng::SeedGlobalRandom(options.seed);
    LanguageManager::SetLaunchLanguage(options.language);

    // A start that cannot happen should not leave a new save behind: look for the scene first.
    world = std::make_unique<eng::World>();
    if (!world->SceneExists(options.scene)) {
        *error = "there is no scene \"" + options.scene + "\" (looked in " + world->dataDirectory + "/Scenes)";
        return false;
    }

    std::string openError;
    store = eng::SettingsStore::OpenFile(options.savePath, &saveNotice, &openError);
    if (!store) {
        *error = "the save " + options.savePath + " cannot be opened: " + openError;
        return false;
    }
    world->SetStore(store.get());
    // The record is static; losses from an earlier session in this process would otherwise show up
    // in Finish.
    GhostRun::lost = {};
    GhostRun::ClearLeftovers();
    // Runs before the scene loads, so the listener sees the save before the scene can change it.
    if (onSaveOpened) onSaveOpened(*store);
    std::string reason;
    auto previous = world->onSceneLoadFailed;
    world->onSceneLoadFailed = [&reason](const std::string&, const std::string& why) { reason = why; };
    bool loaded = world->LoadSceneNow(options.scene);
    // The temporary handler refers to the local `reason`, so it must be gone before this function
    // returns, on failure too.
    world->onSceneLoadFailed = previous;
    if (!loaded) {
        *error = "the scene \"" + options.scene + "\" cannot start: " + reason;
        return false;
    }
    return true;
}

std::string GameSession::Finish() {
    // The world goes first, so anything written during its teardown is still flushed.
    world.reset();
    // Without a store, as when Start failed early, there is nothing to report.
    if (!store) return "";
    store->Flush();
    std::string message;
    if (store->Failing()) {
        size_t writes = store->UnsavedWrites(), keys = store->UnsavedKeys();
        message = std::to_string(writes) + (writes == 1 ? " change" : " changes") + " to " + std::to_string(keys) +
                  (keys == 1 ? " entry" : " entries") + " of the saved game could not be written to " + store->Path() +
                  " and are lost (" + store->LastError() +
                  "). The save holds the game as it was at its last successful write.";
    }
    // A best run is progress too: one that never reached the disk is reported as the save's are.
    if (const GhostWritesLost& lost = GhostRun::lost; lost.writes > 0) {
        // The caller prefixes only the first line.
        if (!message.empty()) message += "\ncarshop: ";
        message += std::to_string(lost.writes) + (lost.writes == 1 ? " ghost" : " ghosts") +
                   " of the time trials could not be written to " + lost.folder + " and " +
                   (lost.writes == 1 ? "is" : "are") + " lost (" + lost.reason + ").";
    }
    store.reset();
    return message;
}

void GameSession::Frame(float dt) {
    // Input must be up to date before this call, and the step must read the edges before they are
    // cleared.
    world->Step(dt);
    // The devices' went-down and went-up edges last one frame.
    eng::Input::EndFrame();
}

}  // namespace carshop
