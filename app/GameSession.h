#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace eng {
class World;
class SettingsStore;
}  // namespace eng

namespace carshop {

// One run of the game: the save, the world and its first scene. The headless runner and the
// desktop player both start the game through it, so they behave the same up to the first frame.
class GameSession {
   public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Publishes the launch options, seeds the draws, opens the save and loads the first scene.
    // False with `error` set (a message for the player) when the game cannot start.
    bool Start(const Options& options, std::string* error);
    // Called once the save is open, before the first scene starts (a recording takes the save's state here).
    std::function<void(eng::SettingsStore&)> onSaveOpened;

    eng::World& World() { return *world; }
    eng::SettingsStore& Store() { return *store; }
    // Set when the save could not be read and a fresh one started in its place: tell the player.
    const std::string& SaveNotice() const { return saveNotice; }

    // One frame of `dt` real seconds; the world commits the frame's saved-game writes.
    void Frame(float dt);

    // Ends the run: the world goes first (its objects may still write the save), then the save
    // commits. Returns "" when every write is on disk, else a message for the player saying how
    // much progress was not saved; the run should then end with status 1.
    std::string Finish();

   private:
    // Declared first: the world's objects may write the save while they are destroyed.
    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<eng::World> world;
    std::string saveNotice;
};

}  // namespace carshop
