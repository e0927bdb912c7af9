#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace carshop {

// What a script needs from the player that runs it.
struct ScriptHost {
    // Runs one frame; returns its length in seconds.
    std::function<float()> frame;
    // Writes the last frame as PNG; empty when there is no window (screenshots are then skipped).
    std::function<bool(const std::string& file, std::string* error)> screenshot;
};

// A scenario: a JSON list of steps run in order against the running game, each step's effects
// visible to the next (see `carshop --help` for the verbs). The steps start, and a load step
// ends, once the scene has run its first frame, so its start-up is done. Every step is checked when the script
// is read, so a typo stops it before anything runs. Steps are numbered from 1 in messages.
class ScenarioScript {
   public:
    ScenarioScript();
    ~ScenarioScript();
    ScenarioScript(const ScenarioScript&) = delete;
    ScenarioScript& operator=(const ScenarioScript&) = delete;

    // False with `error` naming the step and the problem when the script is malformed.
    bool Load(const std::string& file, std::string* error);
    bool Parse(const std::string& text, const std::string& label, std::string* error);

    // Runs the scene's first frame, then every step. False with `failure` (the step, what was expected, what was found)
    // at the first step that fails; the steps after it do not run.
    bool Run(eng::World& world, const ScriptHost& host, std::string* failure);

    // Screenshot steps are refused with one line instead of writing their file: for a script
    // that came with someone else's replay, whose paths may name any file on this machine.
    void RefuseWrites() { refuseWrites = true; }

    size_t StepCount() const;
    const std::string& Label() const { return label; }

    struct Step;

   private:
    std::vector<std::unique_ptr<Step>> steps;
    std::string label;
    bool refuseWrites = false;
    // Engine error lines since the script was made, for the message of a failed "errors" step.
    std::vector<std::string> errorLines;
    int logSink = 0;
};

}  // namespace carshop
